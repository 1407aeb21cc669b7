// Adding a filter again brings its layer to the front of the filter group,
// where a new filter goes to the back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/FilterManager.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;

// The three configurations share one description, and the returned names tell their filters apart.
TEST(FilterOrder, AddingAgainMovesTheLayerToTheFrontOfTheGroup) {
    kytest::PlayerTemplates tpl;
    FilterManager filters(&tpl.root());
    const std::string asset = R"({"type": 4, "key": "tint", "name": "#FF0000", "size": [320, 180]})";
    const std::string layer = R"({"type": 1, "uuid": "tint", "source": "tint", "range": [0, 0, 125]})";
    std::vector<std::string> names;
    std::vector<Config*> configs;
    for (int i = 0; i < 3; ++i) {
        configs.push_back(&tpl.load(kytest::oneCompTemplate(4, 320, 180, 125, layer, asset)));
        names.push_back(filters.addFilter(configs.back(), 0, 0));
    }
    // Walks the filter group in layer order and translates each layer back to its filter's name by
    // comparing pointers. It captures by reference and reads the root afresh, so each call shows
    // the current order; a layer that belongs to none of the names would be left out.
    auto order = [&] {
        const std::vector<int> range = tpl.root().groupRange(LayerGroupType::Filter);
        const std::vector<RenderLayer*> all = tpl.root().layers();
        std::vector<std::string> shown;
        for (int i = range[0]; i < range[1]; ++i) {
            for (const std::string& name : names) {
                if (filters.filterLayer(name) == all[static_cast<size_t>(i)]) shown.push_back(name);
            }
        }
        return shown;
    };
    EXPECT_EQ(order(), names) << "new filters join the back";

    // Only the filter added again moves; the others keep their relative order. From 0, 1, 2 this
    // gives 2, 0, 1, and adding filter 1 again then gives 1, 2, 0.
    EXPECT_EQ(filters.addFilter(configs[2], 10, 0), names[2]);
    EXPECT_EQ(order(), (std::vector<std::string>{names[2], names[0], names[1]}));
    EXPECT_EQ(filters.addFilter(configs[1], 0, 0), names[1]);
    EXPECT_EQ(order(), (std::vector<std::string>{names[1], names[2], names[0]}));
    // Moving must not leave a second layer behind.
    EXPECT_EQ(tpl.root().layerCount(), 3u);
}
