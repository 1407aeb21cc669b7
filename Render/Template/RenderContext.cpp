/*
 * Loads a template into a root and answers which composition shows which of the user's media.
 * Construction runs in a fixed order: managers, compositions from the template's JSON, assets,
 * setup of each composition, the timeline for a dynamic template, and last the setup of the root
 * itself. The loading steps share mLoadedComps, which makeComp fills and loadTemplate walks, while
 * the lookups read mUsedComps and mSourceComps. Each frame, the managers' pending work is done
 * before anything is drawn.
 */
#include "Render/Template/RenderContext.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicEntranceComp.h"
#include "Render/Template/DynamicExitComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/ReplaceConfigApplier.h"

namespace KYVideoEngine::Core {
namespace {

// Bit 1 of the configuration's "attr": depth-peeled transparency.
constexpr int kAttrOIT = 0x1;

// The "name" of an object element, or empty.
std::string elementName(const rapidjson::Value& element) {
    return element.IsObject() ? jsonStringMember(element, "name") : std::string();
}

}  // namespace

RenderContext::RenderContext(Config* config, bool flip, int targetTexture, int targetFbo)
    : RenderManager(config, flip, targetTexture, targetFbo) {
    createManagers();
    loadTemplate();
}

RenderContext::RenderContext(Config* config, VideoSequenceDelegate* delegate, bool flip, int targetTexture,
                             int targetFbo)
    : RenderManager(config, delegate, flip, targetTexture, targetFbo) {
    // The managers are made before loading, and runManagerPasses uses them without a null check,
    // so they must exist for as long as frames are rendered.
    createManagers();
    startSourceManager();
    loadTemplate();
    initialize();
}

RenderContext::~RenderContext() {
    deleteManagers();
    // Clearing the composition lists drops only pointers; no composition is deleted by it.
    mConstructResults.clear();
    mLoadedComps.clear();
    mUsedComps.clear();
    mSegments.clear();
    mSourceComps.clear();
}

// ---- loading ----

template <class Comp, class... Args>
Comp* RenderContext::makeComp(const std::string& name, Args... args) {
    // The lookup right after construction relies on the composition registering itself under its
    // name while being constructed. If the name was taken, the lookup finds the earlier holder,
    // and the new object is deleted and null returned, so callers must test the result before
    // loading into it.
    auto* comp = new Comp(this, name, args...);
    if (findComp(name) != comp) {
        delete comp;
        return nullptr;
    }
    mLoadedComps.push_back(comp);
    return comp;
}

// Without a valid configuration and a template folder nothing is loaded, yet the root's own
// setup() still runs.
void RenderContext::loadTemplate() {
    Config* cfg = config();
    if (cfg && cfg->isValid() && !cfg->templateFolder().empty()) {
        if ((cfg->type() & Config::kTypeDynamic) != 0) {
            loadDynamicTemplate();
        } else {
            loadPlainTemplate();
        }
        // Assets are loaded once all compositions exist and before any of them is set up. The
        // transparency mode is likewise set on each composition ahead of its setup().
        loadAssets(cfg);
        const bool oit = (cfg->attr() & kAttrOIT) != 0;
        for (RenderComp* comp : mLoadedComps) {
            comp->setOITEnabled(oit);
            comp->setup();
        }
        setOITEnabled(oit);
        // The timeline comes after the loaded compositions are set up and before the root's
        // setup(), so the root is set up with the placed layers already in it.
        if (isValid() && (cfg->type() & Config::kTypeDynamic) != 0) buildTimeline(cfg->userMedia());
    }
    setup();
}

void RenderContext::loadPlainTemplate() {
    rapidjson::Document document;
    if (!parseJsonDocument(document, config()->templateJson()) || !document.IsObject()) return;
    forEachNamedElement(document, "comps", [&](const std::string& name, const rapidjson::Value& element) {
        // The main composition is loaded into this root instead of a composition of its own. It is
        // therefore not in mLoadedComps and gets its setup from the last line of loadTemplate.
        if (name == config()->mainCompName()) {
            load(element, config());
        } else {
            if (auto* comp = makeComp<RenderComp>(name)) comp->load(element, config());
        }
    });
}

void RenderContext::loadDynamicTemplate() {
    rapidjson::Document document;
    if (!parseJsonDocument(document, config()->templateJson()) || !document.IsObject()) return;
    // No element is loaded into the root itself on this path, so its size is taken from the
    // configuration. The offsets are read after the parts because they find their compositions by
    // name.
    setSize(config()->width(), config()->height());
    loadDynamicParts(document);
    const auto offsets = document.FindMember("offsets");
    if (offsets != document.MemberEnd()) readOffsets(offsets->value);
}

void RenderContext::loadDynamicParts(const rapidjson::Value& document) {
    Config* cfg = config();
    // The order of the groups decides name clashes: the first to register a name keeps it, so a
    // segment named like an earlier source is skipped. It is also the order in which loadTemplate
    // later sets the compositions up.
    forEachNamedElement(document, "sources", [&](const std::string& name, const rapidjson::Value& element) {
        auto* comp = makeComp<DynamicSourceComp>(name);
        if (!comp) return;
        comp->load(element, cfg);
        comp->setStyle(cfg->expand());
        mSourceComps.push_back(comp);
    });
    forEachNamedElement(document, "others", [&](const std::string& name, const rapidjson::Value& element) {
        if (auto* comp = makeComp<RenderComp>(name)) comp->load(element, cfg);
    });
    // Gives null for a part that is absent, is no object or has no name, which leaves the matching
    // member pointer null.
    const auto part = [&](const char* key) -> const rapidjson::Value* {
        const auto member = document.FindMember(key);
        if (member == document.MemberEnd() || elementName(member->value).empty()) return nullptr;
        return &member->value;
    };
    if (const rapidjson::Value* value = part("entrance")) {
        mEntrance = makeComp<DynamicEntranceComp>(elementName(*value));
        if (mEntrance) mEntrance->load(*value, cfg);
    }
    if (const rapidjson::Value* value = part("exit")) {
        mExit = makeComp<DynamicExitComp>(elementName(*value));
        if (mExit) mExit->load(*value, cfg);
    }
    if (const rapidjson::Value* value = part("foreground")) {
        mForeground = makeComp<DynamicComp>(elementName(*value), DynamicComp::kTypeForeground);
        if (mForeground) mForeground->load(*value, cfg);
    }
    if (const rapidjson::Value* value = part("background")) {
        mBackground = makeComp<DynamicComp>(elementName(*value), DynamicComp::kTypeBackground);
        if (mBackground) mBackground->load(*value, cfg);
    }
    forEachNamedElement(document, "segments", [&](const std::string& name, const rapidjson::Value& element) {
        auto* segment = makeComp<DynamicSegmentComp>(name);
        if (!segment) return;
        segment->load(element, cfg);
        mSegments.push_back(segment);
    });
}

void RenderContext::readOffsets(const rapidjson::Value& offsets) {
    if (!offsets.IsObject()) return;
    for (const auto& member : offsets.GetObject()) {
        RenderComp* comp = findComp(std::string(member.name.GetString(), member.name.GetStringLength()));
        // Entries naming an unknown composition, or one that is not dynamic, are skipped.
        auto* dynamic = comp && comp->isDynamic() ? dynamic_cast<DynamicComp*>(comp) : nullptr;
        if (!dynamic) continue;
        int32_t value = 0;
        // Two forms are accepted: a bare integer such as 12 sets just the offset, while {"time":
        // 12, "style": 1} sets the offset and the style. Fields that are not integers are passed
        // over.
        if (readJsonInt(member.value, value)) {
            dynamic->setOffset(value);
            continue;
        }
        if (!member.value.IsObject()) continue;
        for (const auto& field : member.value.GetObject()) {
            if (!readJsonInt(field.value, value)) continue;
            if (jsonNameIs(field.name, "time")) dynamic->setOffset(value);
            if (jsonNameIs(field.name, "style")) dynamic->setDynamicStyle(value);
        }
    }
}

// ---- per frame and lookups ----

void RenderContext::renderFrame(GLTexture input) {
    // Deferred removals must happen here, before drawing starts, so that no layer disappears while
    // the frame is using it.
    if (isValid()) runManagerPasses();
    RenderManager::renderFrame(input);
}

// The pointer leads into the vector's own storage, so it is valid only while mConstructResults is
// neither resized nor cleared.
DynamicConstructResult* RenderContext::replaceableAsset(size_t index) {
    return index < mConstructResults.size() ? &mConstructResults[index] : nullptr;
}

void RenderContext::applyReplaceConfig(TextImageCallback callback) {
    Config* cfg = config();
    if (cfg && (cfg->type() & Config::kTypeDynamic) != 0) {
        applyRenderContextReplaceConfig(this, cfg->replaceJson(), std::move(callback));
    } else {
        RenderManager::applyReplaceConfig(std::move(callback));
    }
}

RenderComp* RenderContext::sourceCompNamed(const std::string& name) const {
    for (DynamicSourceComp* comp : mSourceComps) {
        if (comp->name() == name) return comp;
    }
    return nullptr;
}

RenderComp* RenderContext::usedCompShowing(const std::string& path) const {
    if (path.empty()) return nullptr;
    for (RenderComp* comp : mUsedComps) {
        // Used compositions that are not segments are passed over by the failed cast.
        auto* segment = dynamic_cast<DynamicSegmentComp*>(comp);
        if (segment && segment->findSourceCompByPath(path)) return comp;
    }
    return nullptr;
}

RenderComp* RenderContext::sourceCompShowing(const std::string& path) const {
    // Casting null gives null, so a path that nobody shows falls through to the null result.
    auto* segment = dynamic_cast<DynamicSegmentComp*>(usedCompShowing(path));
    return segment ? segment->findSourceCompByPath(path) : nullptr;
}

void RenderContext::usedCompsShowing(const std::string& path, std::vector<RenderComp*>& out) const {
    if (path.empty()) return;
    for (RenderComp* comp : mUsedComps) {
        auto* segment = dynamic_cast<DynamicSegmentComp*>(comp);
        if (!segment) continue;
        std::vector<DynamicSourceComp*> showing;
        segment->findSourceCompsByPath(path, showing);
        // Adds the same composition once per match: a segment with two sources showing the path is
        // appended twice. Results go after whatever out already holds.
        out.insert(out.end(), showing.size(), comp);
    }
}

// Walks the used compositions with a running count of slots, each covering the indices from sum up
// to sum + slots. With slot counts 1, 3 and 2 the ranges are 0, 1 to 3 and 4 to 5, so index 4
// gives the third. A composition that is not a segment counts no slots and can never match. An
// index past the user's media is refused first, even if a slot exists for it.
RenderComp* RenderContext::usedCompForMedia(int index) const {
    const Config* cfg = config();
    if (index < 0 || !cfg || static_cast<size_t>(index) >= cfg->userMedia().size()) return nullptr;
    size_t sum = 0;
    for (RenderComp* comp : mUsedComps) {
        auto* segment = dynamic_cast<DynamicSegmentComp*>(comp);
        const size_t slots = segment ? segment->sourceCount() : 0;
        if (static_cast<size_t>(index) >= sum && static_cast<size_t>(index) < sum + slots) return comp;
        sum += slots;
    }
    return nullptr;
}

// Each call must be paired with unbindOutputTarget(), which pops what is pushed here. Both do
// nothing on an invalid root, so the pair stays balanced as long as validity does not change in
// between.
void RenderContext::bindOutputTarget() {
    if (!isValid()) return;
    FullScreenRenderPass* output = backgroundPass();
    // The background pass decides only when it has an outside target; otherwise, or when there is
    // no such pass, the root's own destination is used.
    GLRenderDestination* target =
        output && output->hasExternalTarget() ? output->destination() : destination();
    frameBufferManager()->push(target);
}

void RenderContext::unbindOutputTarget() {
    if (!isValid()) return;
    frameBufferManager()->pop(false);
}

}  // namespace KYVideoEngine::Core
