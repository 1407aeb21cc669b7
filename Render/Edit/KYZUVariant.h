#pragma once

#include <cstdint>
#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUColor.h"
#include "Render/Edit/KYZUVec2.h"
#include "Render/Edit/KYZUVec3.h"
#include "Render/Edit/KYZUVec4.h"

namespace KYVideoEngine::Core {
class Variant;
}

namespace KYEdit {

// The tagged value of the edit interface: resource fields, keyframe values
// and effect attributes pass through it. It wraps one engine Variant, whose
// kinds, conversions and comparisons it shares: null (flag 0), bool (1),
// float (2), double (4), int (8), unsigned (16), int64 (32), uint64 (64),
// string (128), 2-, 3- and 4-vectors (256, 512, 1024), colour (4096) and
// affine matrix (8192). A getter of another kind answers that kind's
// default value (0, false, "", zeros).
//
// Its JSON text form is {"type":flag,"value":...}. Reading it back keeps
// the kind, except that every integer kind comes back as int64 and a double
// as a float.
class KYEDIT_EXPORT KYZUVariant {
public:
    KYZUVariant();
    KYZUVariant(bool value);
    KYZUVariant(float value);
    KYZUVariant(double value);
    KYZUVariant(int value);
    KYZUVariant(unsigned int value);
    KYZUVariant(int64_t value);
    KYZUVariant(uint64_t value);
    KYZUVariant(const char* value);
    KYZUVariant(const std::string& value);
    KYZUVariant(const KYZUVec2& value);
    KYZUVariant(const KYZUVec3& value);
    KYZUVariant(const KYZUVec4& value);
    KYZUVariant(const KYZUColor& value);
    KYZUVariant(const KYZUAffine& value);
    KYZUVariant(const KYZUVariant& other);
    ~KYZUVariant();

    KYZUVariant& operator=(const KYZUVariant& other);
    // Same kind and equal value (floats within 1e-6); a null value equals
    // nothing, not even another null.
    bool operator==(const KYZUVariant& other) const;
    bool operator!=(const KYZUVariant& other) const;

    bool isNull() const;
    bool isBool() const;
    bool isFloat() const;
    bool isDouble() const;
    bool isInt() const;
    bool isUInt() const;
    bool isInt64() const;
    bool isUInt64() const;
    bool isString() const;
    bool isVec2() const;
    bool isVec3() const;
    bool isVec4() const;
    bool isColor() const;
    bool isAffine() const;
    // Bool and every number kind.
    bool isNumber() const;
    // The four integer kinds.
    bool isInteger() const;

    // Any kind that isNumber accepts, converted as the engine converts.
    bool getBool() const;
    int getInt() const;
    unsigned int getUInt() const;
    int64_t getInt64() const;
    uint64_t getUInt64() const;
    float getFloat() const;
    double getDouble() const;

    std::string getString() const;
    KYZUVec2 getVec2() const;
    KYZUVec3 getVec3() const;
    KYZUVec4 getVec4() const;
    KYZUColor getColor() const;
    KYZUAffine getAffine() const;

    // Compact JSON: {"type":flag,"value":...}; a string ends at its first
    // NUL, integers are written as int64, floating values in their shortest
    // exact form.
    std::string toJsonString() const;
    // Takes kind and value from such a text; a text that does not describe
    // a value leaves the variant as it was.
    void setFromJsonString(const std::string& json);

    // The wrapped engine value.
    const KYVideoEngine::Core::Variant& value() const { return *mValue; }

private:
    KYVideoEngine::Core::Variant* mValue;
};

}  // namespace KYEdit
