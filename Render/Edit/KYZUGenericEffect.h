#pragma once

#include <map>
#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUVariant.h"

namespace KYEdit {

// A parameterised image effect without a package (colour adjustment, chroma
// key, Gaussian blur, face beauty, multiple colour key, track matte), set
// through named attributes.
class KYEDIT_EXPORT KYZUGenericEffect : public virtual KYZUBaseEffect {
public:
    KYZUGenericEffect() = default;
    KYZUGenericEffect(const KYZUGenericEffect&) : KYZUBaseEffect() {}
    KYZUGenericEffect(KYZUGenericEffect&&) : KYZUBaseEffect() {}
    ~KYZUGenericEffect() override = default;

    // 0 colour adjustment to 5 track matte.
    virtual int genericType() = 0;
    virtual void resetAttributes() = 0;
    // False for a name the kind does not have.
    virtual bool setAttribute(const std::string& name, KYZUVariant value) = 0;
    virtual bool setFloatAttribute(const std::string& name, float value) = 0;
    // Colour text: '#' and 3, 4, 6 or 8 hexadecimal digits.
    virtual bool setColorAttribute(const std::string& name, std::string colour) = 0;
    virtual bool attribute(const std::string& name, KYZUVariant& out) = 0;
    // Every attribute by name.
    virtual const std::map<std::string, KYZUVariant>& attributes() = 0;
};

}  // namespace KYEdit
