/*
 * Works out what a media path holds and fills the record with its kind, size and length. The
 * constructor stores the path first, since the probes read it from the record, then treats it as
 * sequence text or as a file; probeFile picks the video, GIF or image probe by the detected image
 * type. A probe that fails returns early and leaves the size unset, which isValid checks along
 * with the kind.
 */
#include "Render/Edit/packages/KYMediaFilePackage.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/FileUtils.h"
#include "Render/Core/JsonReader.h"
#include "Render/Media/FFErrorText.h"
#include "Render/Media/GifSourceProvider.h"
#include "Render/Media/ImageLoader.h"
#include "Render/Media/UnreadMediaCheck.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/VideoSourceProvider.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The members of one "list" element of sequence text.
void readSequenceItem(const rapidjson::Value& element, VideoSequenceData& sequence) {
    // Skips an element that is not an object. An object lacking both members is still added, with
    // the defaults of VideoData.
    if (!element.IsObject()) return;
    VideoData item;
    for (const auto& member : element.GetObject()) {
        if (jsonNameIs(member.name, "duration") && member.value.IsNumber()) {
            item.mDuration = member.value.GetDouble();
        } else if (jsonNameIs(member.name, "path")) {
            readJsonString(member.value, item.mPath);
        }
    }
    sequence.mItems.push_back(std::move(item));
}

// The whole degrees of a stored rotation, taken within one turn first.
int wholeDegrees(double rotation) {
    // NaN and infinity have no angle, and lround has no defined result for them.
    if (!std::isfinite(rotation)) return 0;
    // Reducing first keeps the rounded number small enough for int: 725.0 becomes 5, and -450.0
    // becomes -90. The sign is kept for rotationQuadrant to handle.
    return static_cast<int>(std::lround(std::fmod(rotation, 360.0)));
}

}  // namespace

bool KYMediaFilePackage::isSequenceText(const std::string& text) {
    // Either brace is enough, so a file whose name ends in '}' is also taken as text.
    return !text.empty() && (text.front() == '{' || text.back() == '}');
}

KYMediaFilePackage::KYMediaFilePackage(const std::string& path) : KYPackage(KYZUResourceTypeMediaFile) {
    data().mPath = path;
    if (isSequenceText(path)) {
        probeSequence();
    } else {
        probeFile();
    }
}

KYMediaFilePackage::KYMediaFilePackage(const std::string& path, KYZUVideoSequenceDelegate* delegate)
    : KYPackage(KYZUResourceTypeMediaFile) {
    data().mPath = path;
    data().mDelegate = delegate;
    // Goes straight to the sequence probe: with a delegate the text is not tested for braces.
    probeSequence();
}

// Defined here because the header only forward-declares VideoSequenceData, and unique_ptr needs
// the full type to delete it.
KYMediaFilePackage::~KYMediaFilePackage() = default;

bool KYMediaFilePackage::isValid() const {
    const KYZUResourceData& record = data();
    return record.mFileType != KYZUFileTypeNone && record.mWidth != 0 && record.mHeight != 0;
}

int KYMediaFilePackage::rotationQuadrant(int degrees) {
    // The remainder of a negative number is negative in C++, so a turn is added and the remainder
    // taken again: -90 becomes 270, which is quadrant 3.
    const int r = ((degrees % 360) + 360) % 360;
    // The bounds are uneven by a degree: 45 gives 0 and 46 gives 1, 135 gives 1 and 136 gives 2,
    // 225 gives 2 and 226 gives 3, 315 gives 3 and 316 gives 0.
    if (r < 46 || r > 315) return 0;
    if (r <= 135) return 1;
    if (r > 225) return 3;
    return 2;
}

VideoSequenceData* KYMediaFilePackage::parseSequence() {
    if (mSequenceParsed) return mSequence.get();
    // Set before parsing, so a text that fails is not parsed again and later calls return null at
    // once.
    mSequenceParsed = true;
    rapidjson::Document document;
    if (!parseJsonDocument(document, data().mPath) || !document.IsObject()) return nullptr;
    auto sequence = std::make_unique<VideoSequenceData>();
    // Members may come in any order and unknown names are skipped. A "list" that appears twice
    // adds its items to the same sequence.
    for (const auto& member : document.GetObject()) {
        const rapidjson::Value& value = member.value;
        if (jsonNameIs(member.name, "width")) {
            readJsonInt(value, sequence->mWidth);
        } else if (jsonNameIs(member.name, "height")) {
            readJsonInt(value, sequence->mHeight);
        } else if (jsonNameIs(member.name, "fps") && value.IsNumber()) {
            sequence->mFps = value.GetDouble();
        } else if (jsonNameIs(member.name, "rotate")) {
            readJsonInt(value, sequence->mRotate);
        } else if (jsonNameIs(member.name, "list") && value.IsArray()) {
            for (const auto& element : value.GetArray()) readSequenceItem(element, *sequence);
        }
    }
    mSequence = std::move(sequence);
    // The package keeps ownership; the pointer is good only as long as the package lives.
    return mSequence.get();
}

void KYMediaFilePackage::probeSequence() {
    KYZUResourceData& record = data();
    // Set before parsing, so unreadable text is still marked as a sequence; it is the missing size
    // that makes such a package invalid.
    record.mFileType = KYZUFileTypeSequence;
    VideoSequenceData* sequence = parseSequence();
    if (!sequence || !sequence->resolveFormat()) return;
    record.mWidth = sequence->mWidth;
    record.mHeight = sequence->mHeight;
    record.mDuration = sequence->totalDuration();
}

void KYMediaFilePackage::probeFile() {
    const std::string& path = data().mPath;
    if (!isRegularFile(path)) {
        logWarn("Media file %s cannot be read: %s", path.c_str(), fileReadProblem(path).c_str());
        return;
    }
    // Set before the refusal check and the probes, so a file that exists but cannot be used still
    // has a name.
    data().mDescription = fileBaseName(path, true);
    // Pictures no reader of the engine reads are refused in one line.
    if (UnreadMediaCheck::refuses(path)) return;
    const int kind = ImageLoader::instance()->imageType(path);
    if (kind == ImageLoader::kNotImage) {
        probeVideo(path);
    } else if (kind == ImageLoader::kGif) {
        probeGif(path);
    } else {
        probeImage(path);
    }
}

void KYMediaFilePackage::probeVideo(const std::string& path) {
    VideoSourceProvider provider(path);
    VideoSourceMetadata& metadata = *provider.metadata();
    if (!metadata.isValid()) return;
    KYZUResourceData& record = data();
    // Set only once the metadata is valid, so a file that is neither an image nor a readable video
    // keeps no kind.
    record.mFileType = KYZUFileTypeVideo;
    const int quadrant = rotationQuadrant(wholeDegrees(metadata.mRotation));
    // The record holds the size as shown: 1920 x 1080 with a rotation of 90 falls in quadrant 1
    // and is stored as 1080 x 1920. A rotation of 180 is quadrant 2 and swaps nothing.
    const bool sideways = quadrant == 1 || quadrant == 3;
    record.mWidth = sideways ? metadata.mHeight : metadata.mWidth;
    record.mHeight = sideways ? metadata.mWidth : metadata.mHeight;
    record.mDuration = metadata.duration();
}

void KYMediaFilePackage::probeGif(const std::string& path) {
    GifSourceProvider provider(path, true);
    VideoSourceMetadata& metadata = *provider.metadata();
    if (!metadata.isValid()) return;
    KYZUResourceData& record = data();
    record.mFileType = KYZUFileTypeGif;
    // Taken as stored; unlike a video's, the size is not adjusted for rotation.
    record.mWidth = metadata.mWidth;
    record.mHeight = metadata.mHeight;
    record.mDuration = metadata.duration();
}

void KYMediaFilePackage::probeImage(const std::string& path) {
    int width = 0;
    int height = 0;
    if (!ImageLoader::instance()->readSize(path, width, height)) return;
    KYZUResourceData& record = data();
    record.mWidth = width;
    record.mHeight = height;
    // A still image has no length of its own, so each one gets this fixed number of seconds.
    record.mDuration = 3.0;
    record.mFileType = KYZUFileTypeImage;
}

}  // namespace KYEdit
