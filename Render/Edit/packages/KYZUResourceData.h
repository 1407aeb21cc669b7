#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUVariant.h"

namespace KYEdit {

class KYZUVideoSequenceDelegate;

// The record behind a resource: everything a package probed about its
// material, and the resource's extra fields.
struct KYZUResourceData {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Seconds.
    double mDuration = 0.0;
    int32_t mFileType = KYZUFileTypeNone;
    // A file or package folder, or sequence JSON text.
    std::string mPath;
    // The "uuid" of a package configuration.
    std::string mPackageUuid;
    // A package's "description", or the file name of a media or audio file.
    std::string mDescription;
    int32_t mResourceType = KYZUResourceTypeNone;
    uint32_t mTextureId = 0;
    bool mFlip = true;
    double mSampleRate = 0.0;
    uint32_t mChannels = 0;
    std::string mCompositeId;
    // Not owned.
    KYZUVideoSequenceDelegate* mDelegate = nullptr;
    std::map<std::string, KYZUVariant> mFields;
};

}  // namespace KYEdit
