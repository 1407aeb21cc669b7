/*
 * Parses dotted version texts into numbers and compares them field by field. The constructor
 * stores the text and runs parse, which cuts it at the dots and hands the pieces to storeField. A
 * numeric field that is absent or refused stays 0, so "2.2" compares equal to "2.2.0". The free
 * comparison and validity functions build temporary Version objects for the same work.
 */
#include "Render/Core/Version.h"

#include <limits>

namespace KYVideoEngine::Core {
namespace {

// Decimal digits only, at most INT32_MAX (larger numbers are refused so that
// every stored field also reads back as a signed 32-bit number).
bool parseNumber(const std::string& field, uint32_t* out) {
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so value stays far below the uint64_t limit however long the
        // field is.
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

int32_t compareField(uint32_t a, uint32_t b) {
    // Compared rather than subtracted, since an unsigned difference would wrap.
    return a > b ? 1 : (a < b ? -1 : 0);
}

}  // namespace

Version::Version(const std::string& text) : mText(text) {
    parse();
}

bool Version::storeField(int index, const std::string& field) {
    // Refuses the gap in "1..2"; major keeps its 1 and the version stays invalid.
    if (field.empty()) return false;
    switch (index) {
        case 1:
            return parseNumber(field, &mMajor);
        case 2:
            return parseNumber(field, &mMinor);
        case 3:
            return parseNumber(field, &mPatch);
        case 4:
            mBuild = field;
            return true;
        default:
            return true;  // fields past the fourth are dropped
    }
}

void Version::parse() {
    int fields = 0;
    size_t position = 0;
    for (size_t dot = mText.find('.'); dot != std::string::npos; dot = mText.find('.', position)) {
        if (!storeField(++fields, mText.substr(position, dot - position))) return;
        position = dot + 1;
    }
    // The piece after the last dot; empty after a trailing dot, which is fine.
    const std::string last = mText.substr(position);
    // Once four fields are counted the rest is dropped: "1.2.3.rc.1" keeps build "rc" and ignores
    // the last "1".
    if (!last.empty() && fields < 4) {
        if (!storeField(++fields, last)) return;
    }
    // "1." has one field and is invalid; "1.2." has two and is valid.
    mValid = fields >= 2;
}

int32_t Version::compare(const Version& other, bool includePatch) const {
    if (int32_t c = compareField(mMajor, other.mMajor)) return c;
    if (int32_t c = compareField(mMinor, other.mMinor)) return c;
    if (!includePatch) return 0;
    return compareField(mPatch, other.mPatch);
}

int32_t Version::compareToEngineVersion(bool includePatch) const {
    // Built on the first call and reused, so the engine's text is parsed once.
    static const Version engine(engineVersionString());
    return compare(engine, includePatch);
}

int32_t compareVersion(const std::string& a, const std::string& b, bool includePatch) {
    return Version(a).compare(Version(b), includePatch);
}

bool isValidVersion(const std::string& text) {
    return Version(text).isValid();
}

std::string makeVersionString(uint32_t major, uint32_t minor, uint32_t patch, const std::string& build) {
    return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch) + '.' + build;
}

std::string engineVersionString() {
    return makeVersionString(kEngineVersionMajor, kEngineVersionMinor, kEngineVersionPatch,
                             kEngineVersionBuild);
}

}  // namespace KYVideoEngine::Core
