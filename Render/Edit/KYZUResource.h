#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUVariant.h"

namespace KYEdit {

class KYPackage;
class KYZUComposite;
class KYZUVideoSequenceDelegate;
struct KYZUResourceData;

// The kind of material a resource describes, and the package kind behind it.
enum KYZUResourceType : int32_t {
    KYZUResourceTypeNone = 0,
    KYZUResourceTypeTexture = 1,
    KYZUResourceTypeComposite = 2,
    KYZUResourceTypeAudioFile = 3,
    KYZUResourceTypeMediaFile = 4,
    KYZUResourceTypeSticker = 5,
    KYZUResourceTypeTextStyle = 6,
    KYZUResourceTypeTextBubble = 7,
    KYZUResourceTypeTextAnimation = 8,
    KYZUResourceTypeFilter = 9,
    KYZUResourceTypeTransition = 10,
    KYZUResourceTypeAnimation = 11,
    KYZUResourceTypeVideoEffect = 12,
    KYZUResourceTypeTrackAnimation = 13,
};

// The kind of file found behind a resource.
enum KYZUFileType : int32_t {
    KYZUFileTypeNone = 0,
    // A package folder whose config.json was read.
    KYZUFileTypePackage = 1,
    KYZUFileTypeAudio = 2,
    KYZUFileTypeVideo = 3,
    KYZUFileTypeImage = 4,
    KYZUFileTypeGif = 5,
    // An image or video sequence given as JSON text.
    KYZUFileTypeSequence = 6,
};

// A description of one piece of material: a media or audio file, a GL
// texture the host owns, a child composite, or a package folder. Validity is
// decided once, when it is made, by probing the file or folder; a resource
// that cannot be used is invalid and holds what could be read. A plain value:
// copies never share their record. Extra fields of free form travel with it.
class KYEDIT_EXPORT KYZUResource {
public:
    // Invalid; the texture flip flag is true.
    KYZUResource();
    // Probes the path: a media file (type 4), an audio file (type 3) or a
    // package folder (types 5 to 13, valid when its config.json names the
    // type's "mod_type"). Type 2 gives an invalid, empty resource; types 0, 1
    // and unknown types an invalid one.
    KYZUResource(KYZUResourceType type, const std::string& path);
    // A child composite of the project; valid for an engine composite.
    explicit KYZUResource(KYZUComposite* composite);
    // A texture that the host owns and keeps alive: always valid, 3.0 s.
    KYZUResource(unsigned textureId, int width, int height, bool flip);
    // A media file whose path is sequence JSON text and whose items the
    // delegate prepares; the delegate is not owned.
    KYZUResource(const std::string& path, KYZUVideoSequenceDelegate* delegate);
    KYZUResource(const KYZUResource& other);
    // Copies first, then frees the old record.
    KYZUResource& operator=(const KYZUResource& other);
    ~KYZUResource();

    bool isValid() const;
    KYZUResourceType resourceType() const;
    KYZUFileType fileType() const;
    int width() const;
    int height() const;
    // Seconds.
    double duration() const;
    double sampleRate() const;
    unsigned channels() const;
    unsigned textureId() const;
    bool flip() const;
    std::string resourcePath() const;
    std::string packageUUid() const;
    std::string description() const;
    std::string compositeId() const;
    KYZUVideoSequenceDelegate* videoSequenceDelegate() const;

    // Inserts or replaces the field.
    void setField(const std::string& key, const KYZUVariant& value);
    // A copy of the field; a null variant when there is none.
    KYZUVariant getField(const std::string& key) const;
    void removeField(const std::string& key);
    void clearFields();
    // The fields themselves, ordered by key.
    std::map<std::string, KYZUVariant>& fields();
    const std::map<std::string, KYZUVariant>& fields() const;

private:
    friend class KYPackage;

    bool mValid = false;
    KYZUResourceData* mData;
};

}  // namespace KYEdit
