/*
 * Gives each resource a heap record of its own and answers from it. The constructors that take a
 * path, composite, texture or sequence make a short-lived package, copy its record and validity,
 * and let it go. The getters then read the record and touch no file. Copies are deep, so fields
 * changed in one resource do not show in another, though both point at the same delegate.
 */
#include "Render/Edit/KYZUResource.h"

#include <memory>

#include "Render/Edit/packages/KYCompositePackage.h"
#include "Render/Edit/packages/KYConfigBasedPackage.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTexturePackage.h"
#include "Render/Edit/packages/KYZUResourceData.h"
#include "Render/Edit/project/KYCompositeImpl.h"

namespace KYEdit {

namespace {

// A file kind is valid when its package is; a package folder when its
// configuration names the type's "mod_type". The texture, composite and
// unknown types are never valid when made from a path.
bool probedResourceIsValid(int type, KYPackage& package) {
    if (type == KYZUResourceTypeAudioFile || type == KYZUResourceTypeMediaFile) return package.isValid();
    // Relies on the folder types being numbered in one run from sticker to track animation.
    if (type < KYZUResourceTypeSticker || type > KYZUResourceTypeTrackAnimation) return false;
    auto* folder = dynamic_cast<KYConfigBasedPackage*>(&package);
    // probe makes a plain KYConfigBasedPackage, without the isValid override of the specific
    // classes, so the kind is asked for directly.
    return folder && folder->isOfItsKind();
}

}  // namespace

KYZUResource::KYZUResource() : mData(new KYZUResourceData) {}

KYZUResource::KYZUResource(KYZUResourceType type, const std::string& path) : mData(new KYZUResourceData) {
    const std::unique_ptr<KYPackage> package(KYPackage::probe(type, path));
    // The composite type gets no package: the record keeps its defaults, even for the type, and
    // the resource stays invalid.
    if (!package) return;
    *mData = package->data();
    // The record has been taken over by now whatever the verdict, so an invalid resource still
    // shows what its probe filled in.
    mValid = probedResourceIsValid(type, *package);
}

KYZUResource::KYZUResource(KYZUComposite* composite) : mData(new KYZUResourceData) {
    const KYCompositePackage package(dynamic_cast<KYCompositeImpl*>(composite));
    *mData = package.data();
    mValid = package.isValid();
}

KYZUResource::KYZUResource(unsigned textureId, int width, int height, bool flip)
    : mData(new KYZUResourceData) {
    const KYTexturePackage package(textureId, width, height, flip);
    *mData = package.data();
    mValid = package.isValid();
}

KYZUResource::KYZUResource(const std::string& path, KYZUVideoSequenceDelegate* delegate)
    : mData(new KYZUResourceData) {
    const KYMediaFilePackage package(path, delegate);
    *mData = package.data();
    mValid = package.isValid();
}

KYZUResource::KYZUResource(const KYZUResource& other)
    : mValid(other.mValid), mData(new KYZUResourceData(*other.mData)) {}

KYZUResource& KYZUResource::operator=(const KYZUResource& other) {
    // Copied before the old record is deleted: self-assignment would otherwise read freed memory,
    // and a copy that throws leaves this resource as it was.
    KYZUResourceData* copy = new KYZUResourceData(*other.mData);
    delete mData;
    mData = copy;
    mValid = other.mValid;
    return *this;
}

KYZUResource::~KYZUResource() {
    delete mData;
}

bool KYZUResource::isValid() const {
    return mValid;
}
KYZUResourceType KYZUResource::resourceType() const {
    return static_cast<KYZUResourceType>(mData->mResourceType);
}
KYZUFileType KYZUResource::fileType() const {
    return static_cast<KYZUFileType>(mData->mFileType);
}
int KYZUResource::width() const {
    return mData->mWidth;
}
int KYZUResource::height() const {
    return mData->mHeight;
}
double KYZUResource::duration() const {
    return mData->mDuration;
}
double KYZUResource::sampleRate() const {
    return mData->mSampleRate;
}
unsigned KYZUResource::channels() const {
    return mData->mChannels;
}
unsigned KYZUResource::textureId() const {
    return mData->mTextureId;
}
bool KYZUResource::flip() const {
    return mData->mFlip;
}
std::string KYZUResource::resourcePath() const {
    return mData->mPath;
}
std::string KYZUResource::packageUUid() const {
    return mData->mPackageUuid;
}
std::string KYZUResource::description() const {
    return mData->mDescription;
}
std::string KYZUResource::compositeId() const {
    return mData->mCompositeId;
}
KYZUVideoSequenceDelegate* KYZUResource::videoSequenceDelegate() const {
    return mData->mDelegate;
}

void KYZUResource::setField(const std::string& key, const KYZUVariant& value) {
    auto found = mData->mFields.find(key);
    if (found == mData->mFields.end()) {
        // emplace would leave a key that is already there unchanged, hence the separate assignment
        // below.
        mData->mFields.emplace(key, value);
    } else {
        found->second = value;
    }
}

KYZUVariant KYZUResource::getField(const std::string& key) const {
    const auto found = mData->mFields.find(key);
    // A missing key gives a default variant, so the result alone does not tell an absent field
    // from one that holds such a value.
    return found == mData->mFields.end() ? KYZUVariant() : found->second;
}

void KYZUResource::removeField(const std::string& key) {
    mData->mFields.erase(key);
}

void KYZUResource::clearFields() {
    mData->mFields.clear();
}

std::map<std::string, KYZUVariant>& KYZUResource::fields() {
    // Refers into the current record: assigning to this resource deletes that record and leaves
    // the reference dangling.
    return mData->mFields;
}

const std::map<std::string, KYZUVariant>& KYZUResource::fields() const {
    return mData->mFields;
}

}  // namespace KYEdit
