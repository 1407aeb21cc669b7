#include "editor/helper/PictureStore.h"

#include <algorithm>
#include <tuple>

namespace KYZUVideoEngine::Cutbench {

bool PictureStore::Key::operator<(const Key& other) const {
    return std::tie(table, zoom, path) < std::tie(other.table, other.zoom, other.path);
}

qint64 PictureStore::bytesOf(const QPixmap& picture) {
    if (picture.isNull()) return 0;
    return qint64(picture.width()) * picture.height() * std::max(1, picture.depth()) / 8;
}

const PictureStore::Entry* PictureStore::find(const Key& key) {
    const auto found = mEntries.find(key);
    if (found == mEntries.end()) return nullptr;
    Stored& stored = found->second;
    if (stored.use != mUseOrder.end()) mUseOrder.splice(mUseOrder.end(), mUseOrder, stored.use);
    return &stored.entry;
}

void PictureStore::insert(const Key& key, const Entry& entry, qint64 budgetBytes) {
    if (mEntries.count(key)) return;
    Stored stored{entry, bytesOf(entry.picture), mUseOrder.end()};
    if (stored.bytes > 0) stored.use = mUseOrder.insert(mUseOrder.end(), key);
    mHeldBytes += stored.bytes;
    mEntries.emplace(key, std::move(stored));
    evictWithin(budgetBytes);
}

void PictureStore::remove(const Key& key) {
    const auto found = mEntries.find(key);
    if (found == mEntries.end()) return;
    if (found->second.use != mUseOrder.end()) mUseOrder.erase(found->second.use);
    mHeldBytes -= found->second.bytes;
    mEntries.erase(found);
}

void PictureStore::evictWithin(qint64 budgetBytes) {
    while (mHeldBytes > budgetBytes && !mUseOrder.empty()) {
        const Key oldest = mUseOrder.front();
        remove(oldest);
    }
}

}  // namespace KYZUVideoEngine::Cutbench
