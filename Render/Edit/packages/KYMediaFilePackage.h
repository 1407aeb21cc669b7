#pragma once

#include <memory>
#include <string>

#include "Render/Edit/packages/KYPackage.h"

namespace KYVideoEngine::Core {
struct VideoSequenceData;
}

namespace KYEdit {

class KYZUVideoSequenceDelegate;

// A media file probed by its content: a video (its size swapped for a
// rotation of a quarter or three quarters turn), a GIF, or a still image
// (3.0 s long); or an image or video sequence given as JSON text instead of
// a path (a text that begins with '{' or ends with '}', or any text when a
// delegate prepares the items). Valid with a kind and a size that is not 0.
class KYMediaFilePackage : public KYPackage {
public:
    explicit KYMediaFilePackage(const std::string& path);
    KYMediaFilePackage(const std::string& path, KYZUVideoSequenceDelegate* delegate);
    ~KYMediaFilePackage() override;

    bool isValid() const override;
    const std::string& path() const { return data().mPath; }
    // The sequence read from the path text on first call, then kept; null
    // when the text is not a JSON object.
    KYVideoEngine::Core::VideoSequenceData* parseSequence();

    // 0 for less than 46 degrees or more than 315, 1 up to 135, 3 above 225,
    // else 2 (after the angle is taken into 0 to 359).
    static int rotationQuadrant(int degrees);
    // Whether a media path is sequence JSON text rather than a file: it
    // begins with '{' or ends with '}'.
    static bool isSequenceText(const std::string& text);

private:
    void probeSequence();
    void probeFile();
    void probeVideo(const std::string& path);
    void probeGif(const std::string& path);
    void probeImage(const std::string& path);

    std::unique_ptr<KYVideoEngine::Core::VideoSequenceData> mSequence;
    bool mSequenceParsed = false;
};

}  // namespace KYEdit
