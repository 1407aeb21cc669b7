#pragma once

#include <memory>
#include <string>

#include "Render/Edit/packages/KYPackage.h"

namespace KYVideoEngine::Core {
class Config;
}

namespace KYEdit {

// A package folder whose config.json (plain or scrambled) describes it:
// its "mod_type" tells the package kind, and the template summary gives the
// size, length, "description" and "uuid". The folder's template
// configuration is read on first use and kept.
class KYConfigBasedPackage : public KYPackage {
public:
    KYConfigBasedPackage(int resourceType, const std::string& folder);
    ~KYConfigBasedPackage() override;

    // The configuration was read.
    bool isValid() const override;
    // Its "mod_type", 0 until read or when absent.
    int configType() const { return mConfigType; }
    // The folder's template configuration, made on first call; owned here.
    KYVideoEngine::Core::Config* config();
    std::string templateJson();

    // The "mod_type" a package of the resource type must have; -1 for a
    // type that is not a package kind.
    static int modTypeFor(int resourceType);
    // The configuration was read and its "mod_type" is the one of the
    // package's resource type.
    bool isOfItsKind() const;
    // The text of folder/config.json, plain or scrambled; false when it
    // cannot be read.
    static bool readConfigText(const std::string& folder, std::string& text);
    // The same for a file named by its path.
    static bool readPackageFile(const std::string& path, std::string& text);

private:
    int mConfigType = 0;
    std::unique_ptr<KYVideoEngine::Core::Config> mConfig;
};

}  // namespace KYEdit
