#pragma once

#include <cstdint>
#include <string>

#include "Render/Edit/KYEditExport.h"

namespace KYEdit {

// A preview scale is a percentage; 100 is full size.
enum KYZUPreviewScale : int32_t {
    KYZUPreviewScale100 = 100,
};

struct KYZUOptionsData;

// What a host sets before it creates an edit manager: the project's size and
// frame rate, whether the engine mixes audio, the default font file, the
// preview scale and the decoded-frame cache. A plain value: every copy owns
// its own record, and no setter checks its argument.
class KYEDIT_EXPORT KYZUOptions {
public:
    // Defaults: 30 fps, audio on, no default font, scale 100, the cache off
    // with a budget of 300 megabytes.
    KYZUOptions(int width, int height);
    KYZUOptions(int width, int height, int fps);
    KYZUOptions(const KYZUOptions& other);
    // Copies first, then frees the old record: assigning to itself is harmless.
    KYZUOptions& operator=(const KYZUOptions& other);
    ~KYZUOptions();

    int fps() const;
    // scaled false, or a preview scale of exactly 100: the stored value.
    // Otherwise the stored value times the scale over 100, computed in float,
    // lifted by 0.001 and rounded down (1921 at 50 gives 960).
    int width(bool scaled) const;
    int height(bool scaled) const;
    KYZUPreviewScale previewScale() const;
    std::string defaultFont() const;
    bool audioManagerEnabled() const;
    bool sourceManagerEnabled() const;
    // Megabytes.
    int sourceManagerCacheSize() const;

    void setFps(int fps);
    void setSize(int width, int height);
    void setPreviewScale(KYZUPreviewScale scale);
    void setDefaultFontFile(const std::string& path);
    void setEnableAudio(bool enabled);
    void setEnableSourceManager(bool enabled);
    void setSourceManagerCacheSize(int megabytes);

private:
    KYZUOptionsData* mData;
};

}  // namespace KYEdit
