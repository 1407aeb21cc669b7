#pragma once

#include <map>

#include <QObject>
#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// The fonts that text clips may use: eight Chinese faces, each with the
// name offered to the user (four carry a style word), the family name the
// font database lists it under and the file that holds it. It answers
// which names to offer (the installed faces), which file belongs to a name
// or a name to a file, and the default font file that new text clips and
// the engine get: the "simfang.ttf" face's, or, where no font folder holds
// that file, WenQuanYi Micro Hei's "wqy-microhei.ttc", so that Chinese
// text draws; empty when neither is there. A font folder is searched with
// its subfolders (Linux packages install each face in a folder of its
// own). Filled once, never changed: any thread may read it.
class FontDataCache : public QObject {
public:
    // Made on the first call from the font database's families and the
    // system's font folders; never destroyed.
    static FontDataCache* instance();
    // The table over these installed families and font folders.
    FontDataCache(const QStringList& installedFamilies, const QStringList& fontFolders);

    // The offered names of the installed faces, in the font database's order.
    QStringList familyNames() const;
    // The full path of the face's file in the first font folder holding it;
    // empty for a name outside the table or a file in no folder.
    QString fontFileForFamily(const QString& name) const;
    // The offered name of a font file name (no folder); empty otherwise.
    QString familyForFontFile(const QString& file) const;
    // The family the font database lists an offered name under.
    QString systemFamilyOf(const QString& name) const;
    QString defaultFontFile() const;

private:
    QString findFontFile(const QString& fileName) const;

    std::map<QString, QString> mNames;
    std::map<QString, QString> mFiles;
    std::map<QString, QString> mReverse;
    QStringList mOffered;
    QStringList mFolders;
};

}  // namespace KYZUVideoEngine::Cutbench
