/*
 * Turns the text of a template description into comps, layers and assets that can be looked up by
 * name or key, and counts the media slots a dynamic template offers. The constructor drives it
 * all: parse() reads the type first, since that decides between the dynamic reading and
 * readPlain(), and only a dynamic template goes on to a timeline. Comps and assets are owned
 * through unique pointers; the lookup maps and the layers' owner links are plain pointers into
 * them, valid while the object lives. Slot collection comes last in parsing because it follows
 * links between assets, sources and comps that may stand anywhere in the text.
 */
#include "Render/Template/ConfigUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
namespace {

// Both 30 and 29.97 are taken. A string, or an integer beyond 32 bits such as 3000000000, fits
// neither case and leaves the rate as it was.
void readFps(const rapidjson::Value& value, float& out) {
    if (value.IsInt()) {
        out = static_cast<float>(value.GetInt());
    } else if (value.IsDouble()) {
        readJsonFloat(value, out);
    }
}

// Elements 0 and 1 of a "size" array, each taken when it is an integer.
void readSize(const rapidjson::Value& value, int64_t& width, int64_t& height) {
    if (!value.IsArray()) return;
    if (value.Size() > 0 && value[0].IsInt64()) width = value[0].GetInt64();
    if (value.Size() > 1 && value[1].IsInt64()) height = value[1].GetInt64();
}

// A frame count: negative values mean nothing and leave the default.
template <typename T>
void readFrames(const rapidjson::Value& value, T& out) {
    // The sign test also keeps a negative number from wrapping to a huge count when T is unsigned,
    // as it is for mDurationFrames. A number written 12.0 is not an integer to rapidjson and is
    // ignored.
    if (value.IsInt64() && value.GetInt64() >= 0) out = static_cast<T>(value.GetInt64());
}

// Only the first elements up to the minimum are checked, so a longer array passes whatever follows
// them. Callers may then use GetDouble() on those elements, which rapidjson allows on numbers
// only.
bool isArrayOfNumbers(const rapidjson::Value& value, rapidjson::SizeType minimum) {
    if (!value.IsArray() || value.Size() < minimum) return false;
    for (rapidjson::SizeType i = 0; i < minimum; ++i) {
        if (!value[i].IsNumber()) return false;
    }
    return true;
}

// The layer must be a JSON object; readComp() checks that. The owner pointer stays good when the
// comp is later moved into a map or list, because only its unique pointer moves, not the comp
// itself.
std::unique_ptr<ConfigUtils::LayerData> readLayer(const rapidjson::Value& layer,
                                                  const ConfigUtils::CompData* owner) {
    auto data = std::make_unique<ConfigUtils::LayerData>();
    data->mOwner = owner;
    for (const auto& member : layer.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "type")) {
            if (value.IsInt()) data->mType = value.GetInt();
        } else if (jsonNameIs(name, "uuid")) {
            readJsonString(value, data->mUuid);
        } else if (jsonNameIs(name, "ui_key")) {
            readJsonString(value, data->mUiKey);
        } else if (jsonNameIs(name, "source")) {
            readJsonString(value, data->mSource);
        } else if (jsonNameIs(name, "enabled")) {
            if (value.IsBool()) data->mEnabled = value.GetBool();
        } else if (jsonNameIs(name, "range")) {
            if (!isArrayOfNumbers(value, 3)) continue;
            data->mStart = roundToInt32(value[0].GetDouble());
            data->mIn = roundToInt32(value[1].GetDouble());
            // The length is added to the in point already rounded, and the sum is rounded once
            // more: [10, 5.4, 20.3] gives start 10, in 5 and out 25, where the unrounded in point
            // would have led to 26.
            data->mOut = roundToInt32(value[2].GetDouble() + data->mIn);
        }
    }
    return data;
}

}  // namespace

ConfigUtils::ConfigUtils(const std::string& configJson, const std::vector<ZuReplaceableAssetInfo>& media,
                         bool spreadVideos)
    : mSpreadVideos(spreadVideos) {
    rapidjson::Document document;
    // Leaves mValid false and the members at their defaults, so the getters still answer.
    if (!parseJsonDocument(document, configJson) || !document.IsObject()) return;
    parse(document);
    if (mValid && (mType & 0x2) != 0) buildTimeline(media);
}

ConfigUtils::~ConfigUtils() = default;

float ConfigUtils::durationSeconds() const {
    // A template without a usable "fps" still has rate 0. Otherwise 300 frames at 25 give 12
    // seconds.
    if (mFps == 0.0f) return 0.0f;
    return static_cast<float>(mDurationFrames) / mFps;
}

const ConfigUtils::CompData* ConfigUtils::findComp(const std::string& name) const {
    const auto found = mComps.find(name);
    return found == mComps.end() ? nullptr : found->second.get();
}

const ConfigUtils::CompData* ConfigUtils::findSource(const std::string& name) const {
    const auto found = mSources.find(name);
    return found == mSources.end() ? nullptr : found->second.get();
}

const ConfigUtils::Asset* ConfigUtils::findAsset(const std::string& key) const {
    const auto found = mAssets.find(key);
    return found == mAssets.end() ? nullptr : found->second;
}

const ConfigUtils::Asset* ConfigUtils::findCompAsset(const std::string& key) const {
    const auto found = mCompAssets.find(key);
    return found == mCompAssets.end() ? nullptr : found->second;
}

// Returns a copy of the list, empty for an unknown key, but the layers in it still belong to this
// object.
std::vector<const ConfigUtils::LayerData*> ConfigUtils::layersBySource(const std::string& key) const {
    const auto found = mLayersBySource.find(key);
    return found == mLayersBySource.end() ? std::vector<const LayerData*>() : found->second;
}

void ConfigUtils::parse(const rapidjson::Value& root) {
    for (const auto& member : root.GetObject()) {
        if (jsonNameIs(member.name, "type")) {
            if (member.value.IsInt()) mType = member.value.GetInt();
        } else if (jsonNameIs(member.name, "uuid")) {
            readJsonString(member.value, mUuid);
        } else if (jsonNameIs(member.name, "mod_type")) {
            if (member.value.IsInt()) mModType = member.value.GetInt();
        }
    }
    if ((mType & 0x2) != 0) {
        // The offsets get a pass of their own, because readTopLevelComp() looks them up while it
        // builds the entrance, the exit and the segments, which may come earlier in the text.
        for (const auto& member : root.GetObject()) {
            if (jsonNameIs(member.name, "offsets")) readOffsets(member.value);
        }
        for (const auto& member : root.GetObject()) readDynamicMember(member.name, member.value);
        // Slots are counted for top-level comps only; nested comps add theirs to the comp that
        // shows them.
        if (mEntrance) collectSlots(*mEntrance);
        if (mExit) collectSlots(*mExit);
        for (auto& segment : mSegments) collectSlots(*segment);
    } else {
        readPlain(root);
    }
    mValid = true;
}

// A bare integer is a time: -10 means time -10 with style 0, while an object can set both. Any
// other value stores a zero offset. The key is the comp's name, and the first of two equal keys
// stays.
void ConfigUtils::readOffsets(const rapidjson::Value& offsets) {
    if (!offsets.IsObject()) return;
    for (const auto& member : offsets.GetObject()) {
        Offset offset;
        if (member.value.IsInt()) {
            offset.mTime = member.value.GetInt();
        } else if (member.value.IsObject()) {
            for (const auto& field : member.value.GetObject()) {
                if (jsonNameIs(field.name, "time") && field.value.IsInt())
                    offset.mTime = field.value.GetInt();
                if (jsonNameIs(field.name, "style") && field.value.IsInt())
                    offset.mStyle = field.value.GetInt();
            }
        }
        mOffsets.emplace(std::string(member.name.GetString(), member.name.GetStringLength()), offset);
    }
}

void ConfigUtils::readDynamicMember(const rapidjson::Value& name, const rapidjson::Value& value) {
    if (jsonNameIs(name, "size")) {
        readSize(value, mWidth, mHeight);
    } else if (jsonNameIs(name, "description")) {
        readJsonString(value, mDescription);
    } else if (jsonNameIs(name, "fps")) {
        readFps(value, mFps);
    } else if (jsonNameIs(name, "version")) {
        readJsonString(value, mVersion);
    } else if (jsonNameIs(name, "ui_version")) {
        readJsonString(value, mUiVersion);
    } else if (jsonNameIs(name, "entrance") || jsonNameIs(name, "exit")) {
        auto& slot = jsonNameIs(name, "entrance") ? mEntrance : mExit;
        if (slot || !value.IsObject()) return;  // the first one counts, as for every named part
        slot = readTopLevelComp(value);
        registerLayers(*slot);
    } else if (jsonNameIs(name, "sources") || jsonNameIs(name, "others")) {
        if (!value.IsArray()) return;
        // Two maps, so a source and a nested comp may share a name without pushing each other out.
        auto& into = jsonNameIs(name, "sources") ? mSources : mComps;
        for (const auto& comp : value.GetArray()) {
            if (comp.IsObject()) keepComp(into, readComp(comp));
        }
    } else if (jsonNameIs(name, "segments")) {
        if (!value.IsArray()) return;
        for (const auto& comp : value.GetArray()) {
            if (!comp.IsObject()) continue;
            // Segments form a list, not a map: their order is the playing order, and two of the
            // same name both stay. Growth of the list moves only the unique pointers, so the
            // registered layers stay put.
            mSegments.push_back(readTopLevelComp(comp));
            registerLayers(*mSegments.back());
        }
    } else if (jsonNameIs(name, "assets")) {
        readAssets(value);
    }
}

void ConfigUtils::readPlain(const rapidjson::Value& root) {
    // The first pass has to finish before the comps are read, since each comp is compared with
    // mMainCompName and falls back on mFps.
    for (const auto& member : root.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "main")) {
            readJsonString(value, mMainCompName);
        } else if (jsonNameIs(name, "description")) {
            readJsonString(value, mDescription);
        } else if (jsonNameIs(name, "fps")) {
            readFps(value, mFps);
        } else if (jsonNameIs(name, "duration")) {
            readFrames(value, mDurationFrames);
        } else if (jsonNameIs(name, "version")) {
            readJsonString(value, mVersion);
        } else if (jsonNameIs(name, "ui_version")) {
            readJsonString(value, mUiVersion);
        }
    }
    bool mainFound = false;
    for (const auto& member : root.GetObject()) {
        if (!jsonNameIs(member.name, "comps") || !member.value.IsArray()) continue;
        for (const auto& comp : member.value.GetArray()) {
            if (!comp.IsObject()) continue;
            auto data = readComp(comp);
            if (!mainFound && data->mName == mMainCompName) {
                mainFound = true;
                data->mTopLevel = true;
                for (const auto& field : comp.GetObject()) {
                    if (jsonNameIs(field.name, "size")) readSize(field.value, mWidth, mHeight);
                    // The main comp's duration overrides the root's: 300 at the root and 250 in
                    // the comp gives 250, while a negative one in the comp leaves 300.
                    if (jsonNameIs(field.name, "duration")) readFrames(field.value, mDurationFrames);
                }
            }
            keepComp(mComps, std::move(data));
        }
    }
    for (const auto& member : root.GetObject()) {
        if (jsonNameIs(member.name, "assets")) readAssets(member.value);
    }
}

void ConfigUtils::readAssets(const rapidjson::Value& assets) {
    if (!assets.IsArray()) return;
    for (const auto& entry : assets.GetArray()) {
        auto asset = std::make_unique<Asset>();
        bool isComposition = false;
        if (entry.IsObject()) {
            for (const auto& member : entry.GetObject()) {
                if (jsonNameIs(member.name, "key")) readJsonString(member.value, asset->mKey);
                if (jsonNameIs(member.name, "name")) readJsonString(member.value, asset->mName);
                if (jsonNameIs(member.name, "ui") && member.value.IsObject()) asset->mUi = true;
                if (jsonNameIs(member.name, "type") && member.value.IsInt())
                    isComposition = member.value.GetInt() == 3;
            }
        }
        // The first asset of a key wins in each map separately. If a key comes first with type 1
        // and again with type 3, findAsset() returns the first and findCompAsset() the second. The
        // list owns both, so neither pointer dangles.
        mAssets.emplace(asset->mKey, asset.get());
        if (isComposition) mCompAssets.emplace(asset->mKey, asset.get());
        mAssetList.push_back(std::move(asset));
    }
}

std::unique_ptr<ConfigUtils::CompData> ConfigUtils::readComp(const rapidjson::Value& comp) const {
    auto data = std::make_unique<CompData>();
    bool hasFps = false;
    for (const auto& member : comp.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "name")) {
            readJsonString(value, data->mName);
        } else if (jsonNameIs(name, "duration")) {
            readFrames(value, data->mDuration);
        } else if (jsonNameIs(name, "fps")) {
            if (!value.IsNumber()) continue;
            // A comp's own rate is rounded to a whole number, 29.97 to 30, whereas the template's
            // rate is taken over below unrounded.
            data->mFps = std::round(value.GetDouble());
            hasFps = true;
        } else if (jsonNameIs(name, "layers")) {
            if (!value.IsArray()) continue;
            for (const auto& layer : value.GetArray()) {
                if (layer.IsObject()) data->mLayers.push_back(readLayer(layer, data.get()));
            }
        }
    }
    // The template's rate as read so far: a root "fps" later in the text
    // does not reach the comp.
    if (!hasFps) data->mFps = mFps;
    return data;
}

std::unique_ptr<ConfigUtils::CompData> ConfigUtils::readTopLevelComp(const rapidjson::Value& comp) const {
    auto data = readComp(comp);
    data->mTopLevel = true;
    // A comp without an entry in "offsets" keeps style 0 and shift 0.
    const auto offset = mOffsets.find(data->mName);
    if (offset != mOffsets.end()) {
        data->mStyle = offset->second.mStyle;
        data->mOffset = offset->second.mTime;
    }
    return data;
}

void ConfigUtils::keepComp(std::map<std::string, std::unique_ptr<CompData>>& into,
                           std::unique_ptr<CompData> comp) {
    const auto [entry, inserted] = into.emplace(comp->mName, std::move(comp));
    // A second comp of the same name is not inserted and is destroyed with its layers. Registering
    // them anyway would leave dangling pointers in mLayersBySource.
    if (inserted) registerLayers(*entry->second);
}

// The comp must already be held by its final owner, as the map keeps bare pointers to its layers.
void ConfigUtils::registerLayers(const CompData& comp) {
    for (const auto& layer : comp.mLayers) mLayersBySource[layer->mSource].push_back(layer.get());
}

// A slot is the key of a composition asset through which the comp shows a
// "sources" comp, directly or through nested comps, depth first. Each comp
// is walked once per collection, which also ends comps that nest each other;
// the walk keeps its own stack, so deep nesting costs no call depth.
void ConfigUtils::collectSlots(CompData& comp) const {
    // Slots are listed in the order they are first met. If the layers show source asset A, a
    // nested comp that shows source asset B, then A again and C, the result is A, B, C: three
    // media, with the repeated A counted once.
    std::vector<std::string>& slots = comp.mSourceKeys;
    std::unordered_set<const CompData*> visited{&comp};
    std::vector<std::pair<const CompData*, size_t>> stack{{&comp, 0}};
    while (!stack.empty()) {
        auto& [current, index] = stack.back();
        if (index >= current->mLayers.size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before anything is pushed, so the walk resumes after this layer when
        // a nested comp is done. It also matters because emplace_back() below may reallocate the
        // stack and invalidate current and index; neither may be used after it.
        const LayerData& layer = *current->mLayers[index++];
        if ((layer.mType & 0x1) == 0) continue;
        const Asset* asset = findCompAsset(layer.mSource);
        if (!asset) continue;
        // Sources are tried first, so a name found in both maps counts as a slot and the nested
        // comp of that name is not entered.
        if (findSource(asset->mName)) {
            if (std::find(slots.begin(), slots.end(), layer.mSource) == slots.end())
                slots.push_back(layer.mSource);
        } else if (const CompData* nested = findComp(asset->mName)) {
            if (visited.insert(nested).second) stack.emplace_back(nested, 0);
        }
    }
}

}  // namespace KYVideoEngine::Core
