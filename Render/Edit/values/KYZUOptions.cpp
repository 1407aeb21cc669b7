/*
 * Keeps the settings in a heap-allocated KYZUOptionsData that each options object owns alone:
 * copies duplicate it and the destructor frees it. Setters store values as given, without range
 * checks. Only width and height compute anything, applying the preview scale when asked for the
 * scaled size.
 */
#include "Render/Edit/KYZUOptions.h"

#include <cmath>
#include <cstdint>

#include "Render/Core/TimeFunctions.h"

namespace KYEdit {

// The defaults cover whatever a constructor is not given, such as 30 frames per second for the one
// taking only a size.
struct KYZUOptionsData {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mFps = 30;
    bool mAudioEnabled = true;
    std::string mDefaultFont;
    int32_t mPreviewScale = KYZUPreviewScale100;
    bool mSourceManagerEnabled = false;
    int32_t mSourceManagerCacheSize = 300;
};

namespace {

// The product is taken in 64 bits and the result held to the int range (a
// 32-bit product of a large size would overflow); within range the result is
// the one of a 32-bit product.
int scaledSize(int32_t size, int32_t scale) {
    const int64_t product = static_cast<int64_t>(size) * scale;
    const float percent = static_cast<float>(product) / 100.0f;
    // The 0.001 keeps a quotient that float rounding left just under a whole number from losing a
    // pixel; real fractions still round down. A size of 1081 at scale 50 gives 54050, then 540.5,
    // then 540.
    return KYVideoEngine::Core::saturateToInt32(std::floor(static_cast<double>(percent) + 0.001));
}

}  // namespace

KYZUOptions::KYZUOptions(int width, int height) : mData(new KYZUOptionsData) {
    mData->mWidth = width;
    mData->mHeight = height;
}

KYZUOptions::KYZUOptions(int width, int height, int fps) : KYZUOptions(width, height) {
    mData->mFps = fps;
}

KYZUOptions::KYZUOptions(const KYZUOptions& other) : mData(new KYZUOptionsData(*other.mData)) {}

KYZUOptions& KYZUOptions::operator=(const KYZUOptions& other) {
    // Copying before deleting lets an object be assigned to itself, and leaves it unchanged if the
    // allocation throws.
    KYZUOptionsData* copy = new KYZUOptionsData(*other.mData);
    delete mData;
    mData = copy;
    return *this;
}

KYZUOptions::~KYZUOptions() {
    delete mData;
}

int KYZUOptions::fps() const {
    return mData->mFps;
}

int KYZUOptions::width(bool scaled) const {
    // At 100 the stored size is returned as it is, without the trip through float, which cannot
    // hold every large product exactly.
    if (!scaled || mData->mPreviewScale == 100) return mData->mWidth;
    return scaledSize(mData->mWidth, mData->mPreviewScale);
}

int KYZUOptions::height(bool scaled) const {
    if (!scaled || mData->mPreviewScale == 100) return mData->mHeight;
    return scaledSize(mData->mHeight, mData->mPreviewScale);
}

KYZUPreviewScale KYZUOptions::previewScale() const {
    return static_cast<KYZUPreviewScale>(mData->mPreviewScale);
}

std::string KYZUOptions::defaultFont() const {
    return mData->mDefaultFont;
}

bool KYZUOptions::audioManagerEnabled() const {
    return mData->mAudioEnabled;
}

bool KYZUOptions::sourceManagerEnabled() const {
    return mData->mSourceManagerEnabled;
}

int KYZUOptions::sourceManagerCacheSize() const {
    return mData->mSourceManagerCacheSize;
}

void KYZUOptions::setFps(int fps) {
    mData->mFps = fps;
}

void KYZUOptions::setSize(int width, int height) {
    mData->mWidth = width;
    mData->mHeight = height;
}

void KYZUOptions::setPreviewScale(KYZUPreviewScale scale) {
    mData->mPreviewScale = scale;
}

void KYZUOptions::setDefaultFontFile(const std::string& path) {
    mData->mDefaultFont = path;
}

void KYZUOptions::setEnableAudio(bool enabled) {
    mData->mAudioEnabled = enabled;
}

void KYZUOptions::setEnableSourceManager(bool enabled) {
    mData->mSourceManagerEnabled = enabled;
}

void KYZUOptions::setSourceManagerCacheSize(int megabytes) {
    mData->mSourceManagerCacheSize = megabytes;
}

}  // namespace KYEdit
