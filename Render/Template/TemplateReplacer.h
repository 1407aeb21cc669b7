#pragma once

#include <string>
#include <vector>

namespace KYVideoEngine::Core {

class RenderManager;
struct ReplaceableData;

// The replace configuration of a template's render root: reads the
// replaceable records from the configuration's replace text and carries
// them out on the root's graph. The root makes one with itself and deletes
// it with itself.
class TemplateReplacer {
public:
    explicit TemplateReplacer(RenderManager* root);
    ~TemplateReplacer();
    TemplateReplacer(const TemplateReplacer&) = delete;
    TemplateReplacer& operator=(const TemplateReplacer&) = delete;

    std::vector<ReplaceableData> parseReplaceConfig();
    void applyReplaceables(const std::vector<ReplaceableData>& records);
    void applySourceConfig(const std::string& json);

    RenderManager* root() const { return mRoot; }

private:
    RenderManager* mRoot;
};

}  // namespace KYVideoEngine::Core
