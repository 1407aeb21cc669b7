#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

class Config;
class RenderAVLayer;
class RenderComp;
class RenderManager;

// The filter templates laid over everything a template-player root renders:
// each filter (a template whose type has bit 0x4) is one full-frame layer of
// the root in the filter group, showing the template's main composition in
// a loop. Filters are named by their configuration's main composition name.
// Removals are deferred to the root's next frame (clear(false)), so nothing
// the frame being drawn uses goes away during it. All calls run on the
// rendering thread; the manager has no lock of its own.
class FilterManager {
public:
    explicit FilterManager(RenderManager* root);
    ~FilterManager();
    FilterManager(const FilterManager&) = delete;
    FilterManager& operator=(const FilterManager&) = delete;

    // Adds the filter, or places an existing one again and moves it to the
    // front of the filter group; its name, or "" for a null or non-filter
    // configuration. The configuration stays the caller's and must outlive
    // the filter.
    std::string addFilter(Config* config, float x, float y);
    // Queued for the next clear(false).
    void removeFilter(const std::string& name);
    void removeAllFilters();
    void setFilterEnabled(const std::string& name, bool enabled);
    // At the centre of the output plus (x, y).
    void setFilterOffset(const std::string& name, float x, float y);
    // direction 0 slides sideways, 1 up or down, by a fraction of the output
    // size; other directions do nothing.
    void setFilterSlide(const std::string& name, int direction, float fraction);
    // Whether an enabled filter overlaps the output.
    bool isAnyFilterVisible();
    // all: removes every filter; otherwise carries out the queued removals.
    void clear(bool all);
    // Builds the filter's compositions and sources in the root; the main
    // composition, or null when the description has none.
    RenderComp* loadFilterComps(Config* config);

    // The filter's layer in the root, or null.
    RenderAVLayer* filterLayer(const std::string& name) const;
    size_t filterCount() const { return mFilters.size(); }

private:
    struct Filter {
        RenderAVLayer* layer = nullptr;
        Config* config = nullptr;
    };

    void place(const Filter& filter, float x, float y);
    void destroyFilter(const std::string& name);
    const Filter* find(const std::string& name) const;

    std::map<std::string, Filter> mFilters;
    std::map<std::string, std::vector<RenderComp*>> mComps;
    std::map<std::string, std::vector<std::string>> mSourceKeys;
    std::deque<std::string> mPendingRemovals;
    RenderManager* mRoot;
};

}  // namespace KYVideoEngine::Core
