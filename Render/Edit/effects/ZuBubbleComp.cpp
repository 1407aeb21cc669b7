#include "Render/Edit/effects/ZuBubbleComp.h"

#include <vector>

#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/text/TextSourceProvider.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Below this a composition has no length to wrap into.
constexpr double kShortestLength = 1e-6;

}  // namespace

ZuBubbleComp::ZuBubbleComp(RenderComp* owner, std::string name) : RenderComp(owner, std::move(name)) {}

bool ZuBubbleComp::setCurrentTime(const TimeUnit& time) {
    const double length = durationSeconds();
    const double wrapped = length > kShortestLength ? timeMod(time.seconds(), length, true) : 0.0;
    const bool moved = RenderComp::setCurrentTime(TimeUnit(wrapped, frameRate()));
    followWords(currentTime());
    return moved;
}

bool ZuBubbleComp::showsWords(RenderLayer* layer) const {
    auto* av = dynamic_cast<RenderAVLayer*>(layer);
    return av && mWordsSource && av->source() == mWordsSource;
}

void ZuBubbleComp::followWords(const TimeUnit& time) {
    float opacity = 1.0f;
    const std::vector<RenderLayer*> all = layers();
    if (mFollowsWords && mWords) {
        // The words are drawn after the plate under them: their source is
        // brought to this frame now, and its drawing later finds it ready.
        for (RenderLayer* layer : all) {
            if (layer->isActiveAt(time) && showsWords(layer)) layer->update(time);
        }
        opacity = mWords->wordsOpacity();
    }
    for (RenderLayer* layer : all) {
        if (!showsWords(layer)) layer->setOpacityScale(opacity);
    }
}

}  // namespace KYEdit
