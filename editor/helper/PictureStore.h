#pragma once

#include <list>
#include <map>

#include <QPixmap>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The picture tables of the image cache under one byte budget: every entry
// is a pixmap under (table, zoom level, path), with the factor by which it
// was read smaller than its source. Pictures are let go least recently used
// first once their bytes pass the budget; a null picture costs nothing and
// is never let go, so a file that gave none is not tried again. Not locked:
// the cache uses it on the GUI thread only.
class PictureStore {
public:
    enum class Table { BlurredImage, Thumbnail, BlurredThumbnail, FirstFrame, Strip, Waveform };

    struct Key {
        Table table;
        int zoom;
        QString path;
        bool operator<(const Key& other) const;
    };

    struct Entry {
        QPixmap picture;
        // The picture's size over its source's (1 when read whole).
        double scale = 1.0;
    };

    // The entry, now the most recently used; null when there is none.
    const Entry* find(const Key& key);
    // Stores the entry unless the key has one, then lets pictures go until
    // the held bytes are within budgetBytes (the new one too, when it alone
    // is larger).
    void insert(const Key& key, const Entry& entry, qint64 budgetBytes);
    void remove(const Key& key);

    qint64 heldBytes() const { return mHeldBytes; }
    // The bytes a picture holds.
    static qint64 bytesOf(const QPixmap& picture);

private:
    struct Stored {
        Entry entry;
        qint64 bytes = 0;
        // Its place in the use order; end() for a null picture.
        std::list<Key>::iterator use;
    };

    void evictWithin(qint64 budgetBytes);

    std::map<Key, Stored> mEntries;
    // Least recently used first.
    std::list<Key> mUseOrder;
    qint64 mHeldBytes = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
