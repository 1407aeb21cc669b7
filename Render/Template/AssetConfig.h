#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// One entry of a template's "assets" array: what the render root needs to
// create the entry's source, and the entry's own JSON text. A plain value.
struct AssetConfig {
    // Asset kinds of "type".
    static constexpr int32_t kMedia = 1;
    static constexpr int32_t kComposition = 3;
    static constexpr int32_t kSolid = 4;
    static constexpr int32_t kText = 6;

    // "size": [width, height].
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // "num": the number of files of an image sequence.
    int32_t mNum = 0;
    // "fps".
    double mFps = 0.0;
    // "key": the source key (prefixed by the template's Config).
    std::string mKey;
    // "name": a file under "assets/", a composition name or colour text, by kind.
    std::string mName;
    // "text_anim": a text-animation file under "datas/".
    std::string mTextAnim;
    // The whole entry as compact JSON, written after it was read.
    std::string mJson;
    std::string mUiKey;
    std::string mUiExtra;
    // The entry has a "ui" object: a slot the user may fill.
    bool mHasUi = false;
    int32_t mType = 0;
    // "preset": file paths that stand in for name.
    std::vector<std::string> mPreset;
    // User media replaced mName; never read from a document.
    bool mReplaced = false;

    AssetConfig() = default;
    // Reads an element of "assets"; a value that is no object leaves every
    // default and an empty mJson.
    explicit AssetConfig(const rapidjson::Value& entry);
};

}  // namespace KYVideoEngine::Core
