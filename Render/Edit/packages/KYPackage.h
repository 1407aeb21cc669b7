#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYZUResourceData.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYEditManagerInternal;

// The engine object behind a resource: it probes its file or folder once,
// in its constructor, fills the record that the resource shows, and keeps
// what a track or an effect needs of its material afterwards. Probing never
// throws: what could not be read stays at its default and makes the package
// invalid.
class KYPackage {
public:
    // An invalid package whose record carries the resource type.
    explicit KYPackage(int resourceType);
    virtual ~KYPackage();
    KYPackage(const KYPackage&) = delete;
    KYPackage& operator=(const KYPackage&) = delete;

    virtual bool isValid() const;

    KYZUResourceData& data() { return *mResource.mData; }
    const KYZUResourceData& data() const { return *mResource.mData; }
    // The embedded resource; its validity is the probe's (a package made by
    // create or probe). A getter: it writes nothing, so readers on several
    // threads never race.
    KYZUResource& resource();

    // A new package for the resource, owned by the caller, probed afresh
    // from the resource's values (its extra fields are not copied); null for
    // an invalid resource or a type outside 1 to 13. A composite resource
    // looks its composite up among the owner's children. A media file that
    // the resource read and that cannot be read now keeps the resource's
    // record.
    static KYPackage* create(const KYZUResource& resource, KYEditManagerInternal* owner);
    // The package that a resource constructor probes a path with, owned by
    // the caller; null for the composite type, which has no path.
    static KYPackage* probe(int resourceType, const std::string& path);

    // The resource object of the package's record: "type", "w", "h", then
    // "comp" (composite), "tex" and "flip" (texture) or "path", then "ext"
    // with every extra field as its variant's JSON text. A null package
    // writes the object of an empty record.
    static void toJson(const KYPackage* package, KYJsonWriter& writer);
    static void toJson(const KYZUResource& resource, KYJsonWriter& writer);
    // Reads a resource object back. Always usable: what cannot be rebuilt
    // becomes a texture resource over texture 0 of the stored size, with
    // the warning "Resource unavailable: type:%d, will replace with
    // texture 0", except a file that the owner keeps while it reads its
    // project again (KYEditManagerInternal::keptFileResource) and a media
    // file that cannot be opened (awayMediaFile).
    static KYZUResource resourceFromJson(const rapidjson::Value& object, KYEditManagerInternal* owner);

protected:
    KYZUResource mResource;

private:
    static KYPackage* made(const KYZUResource& resource, KYEditManagerInternal* owner);
    // Settles the resource's validity of a package just made.
    static KYPackage* probed(KYPackage* package);
    // The media file package just made, given the resource's record (its
    // extra fields aside) when its file, read before, cannot be read now.
    static KYPackage* keepingRecord(KYPackage* package, const KYZUResource& resource);
    // A stored media file that cannot be opened (moved away, on a drive
    // that went, its permission taken) as the record its track keeps, as a
    // resize keeps a file read before: the stored path and size, its kind
    // told by the file's suffix and a length of 0 (a still's 3.0 s), for
    // the track to take what it spans. Invalid for any other resource, and
    // for a file that opens (and is no media).
    static KYZUResource awayMediaFile(const rapidjson::Value& object, int32_t type, int32_t width,
                                      int32_t height);
};

}  // namespace KYEdit
