/*
 * Passes each call of the video-sequence source straight to the host's delegate; with a null host
 * prepareItem answers false, so no path is prepared, and the other two calls do nothing.
 */
#include "Render/Edit/tracks/KYVideoSequenceDelegate.h"

#include "Render/Edit/KYZUVideoSequenceDelegate.h"

namespace KYEdit {

KYVideoSequenceDelegate::KYVideoSequenceDelegate(KYZUVideoSequenceDelegate* host) : mHost(host) {}

KYVideoSequenceDelegate::~KYVideoSequenceDelegate() = default;

bool KYVideoSequenceDelegate::prepareItem(std::string& path, double offset) {
    return mHost && mHost->preparePath(path, offset);
}

void KYVideoSequenceDelegate::releaseItem(const std::string& path) {
    if (mHost) mHost->releasePath(path);
}

void KYVideoSequenceDelegate::close() {
    if (mHost) mHost->finished();
}

}  // namespace KYEdit
