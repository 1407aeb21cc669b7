#pragma once

#include "Render/Edit/packages/KYPackage.h"

namespace KYEdit {

// A GL texture that the host owns: always valid, 3.0 s long.
class KYTexturePackage : public KYPackage {
public:
    KYTexturePackage(unsigned textureId, int width, int height, bool flip);

    bool isValid() const override;
    unsigned textureId() const { return data().mTextureId; }
    bool flip() const { return data().mFlip; }
};

}  // namespace KYEdit
