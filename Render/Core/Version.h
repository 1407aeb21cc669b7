#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The engine's own version: 2.2.7, build "release".
inline constexpr uint32_t kEngineVersionMajor = 2;
inline constexpr uint32_t kEngineVersionMinor = 2;
inline constexpr uint32_t kEngineVersionPatch = 7;
inline constexpr const char* kEngineVersionBuild = "release";

// A dotted version text "major.minor[.patch[.build]]" as documents carry it.
// At least two fields make it valid; a trailing dot is accepted, fields past
// the fourth are dropped. Fields parsed before a malformed one keep their
// values, so an invalid text can still be compared.
class Version {
public:
    explicit Version(const std::string& text);

    bool isValid() const { return mValid; }
    uint32_t major() const { return mMajor; }
    uint32_t minor() const { return mMinor; }
    uint32_t patch() const { return mPatch; }
    const std::string& build() const { return mBuild; }
    const std::string& text() const { return mText; }

    // 1 when this version is greater than other, -1 when smaller, 0 when
    // equal in major, minor and, with includePatch, patch. The build never
    // takes part.
    int32_t compare(const Version& other, bool includePatch) const;
    // The same comparison against the engine's version 2.2.7.
    int32_t compareToEngineVersion(bool includePatch) const;

private:
    void parse();
    // Checks and stores field number index (1 major, 2 minor, 3 patch,
    // 4 build); false when the field is malformed.
    bool storeField(int index, const std::string& field);

    bool mValid = false;
    uint32_t mMajor = 0;
    uint32_t mMinor = 0;
    uint32_t mPatch = 0;
    std::string mBuild;
    std::string mText;
};

// Version(a).compare(Version(b), includePatch); validity is not consulted.
int32_t compareVersion(const std::string& a, const std::string& b, bool includePatch);
bool isValidVersion(const std::string& text);
// "major.minor.patch.build"; an empty build still leaves the last dot ("1.2.3.").
std::string makeVersionString(uint32_t major, uint32_t minor, uint32_t patch, const std::string& build);
// "2.2.7.release".
std::string engineVersionString();

}  // namespace KYVideoEngine::Core
