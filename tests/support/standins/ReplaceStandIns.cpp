// Replace-configuration members that the template subsystem calls before
// their owners build them: the text half of slot replacement (the text
// subsystem). Text slots change nothing and draw no image here.
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/SlotText.h"

namespace KYVideoEngine::Core {

void applyTextStyle(AVSource* /*textSource*/, const TextReplaceAttr& /*record*/, RenderAVLayer* /*layer*/) {}

std::string renderTextImage(rapidjson::Document& /*assetJson*/, const TextReplaceAttr& /*record*/,
                            const TextImageCallback& /*callback*/) {
    return {};
}

}  // namespace KYVideoEngine::Core
