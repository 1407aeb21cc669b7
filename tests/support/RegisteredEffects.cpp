/*
 * Pairs effect names with JSON settings and builds the layers those settings refer to. The two
 * functions belong together: several entries name a layer "other", and ZU_Super_Frame also names
 * "table", and these are the very names that addRegisteredEffectLayers gives its layers. A test
 * that uses such an entry therefore adds the layers to its fixture as well, and a layer renamed in
 * one place must be renamed in the other.
 */
#include "tests/support/RegisteredEffects.h"

#include "tests/support/EffectFixture.h"

namespace kytest {

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference and see the same entries in the same order on each call.
const std::vector<RegisteredEffect>& registeredEffects() {
    // Each entry holds a name and its JSON, and some add a third string, which is the name of an
    // entry further up. The JSON comes in two forms: a plain "data" value, array or object, or a
    // "name" equal to the entry's own with a list of numbered parameters. In that list a value is
    // a number, a pair such as [16,16] or a layer name. Positions fit a small picture: the corner
    // pin data, read in pairs, is (0, 0), (32, 0), (0, 32) and (32, 32). Line breaks inside the
    // raw strings fall between JSON tokens, where they count as spaces.
    static const std::vector<RegisteredEffect> effects = {
        {"ZU_Multi_Color_Adjust", R"({})"},
        {"ZU_Look_Up_Image", R"({"data":{"layer":0,"type":1,"intensity":100}})"},
        {"ZU_Contrast", R"({"data":[1.2,5]})"},
        {"ZU_Gamma", R"({"data":1.5})"},
        {"ZU_Hue_And_Saturation", R"({"data":[30,0.8]})"},
        {"ZU_Color_Channel_Adjustment", R"({"data":[0.2,0,-0.2,1]})"},
        {"ZU_Level_Adjustment", R"({})"},
        {"ADBE Tint", R"({"data":[0,0,0,1,1,1,1,1,0.5]})"},
        {"ADBE Tritone", R"({"data":[0,0,0,1,0.5,0.5,0.5,1,1,1,1,1,0.5]})"},
        {"ZU_Vignette", R"({"data":[16,16,0,0,0,1,30,60]})"},
        {"ADBE Remove Color Matting", R"({"data":[0,0,0,1]})"},
        {"ZU_Super_Mosaic", R"({"data":[1,4,1,0,1,0,0,0,1,30,2,45,1]})"},
        {"ZU_Super_Glitch", R"({"data":[2,1]})"},
        {"CC Radial Blur",
         R"({"name":"CC Radial Blur","data":[{"param_index":1,"type":5,"frames":1,"value":1},
        {"param_index":2,"type":5,"frames":1,"value":50},{"param_index":4,"type":3,"frames":1,"value":[16,16]}]})"},
        {"ZU_Shape_Echo", R"({"name":"ZU_Shape_Echo","data":[{"param_index":2,"type":5,"frames":1,"value":8},
        {"param_index":4,"type":3,"frames":1,"value":[16,16]}]})"},
        {"ZU_Half_Tone", R"({"name":"ZU_Half_Tone","data":[{"param_index":1,"type":5,"frames":1,"value":6},
        {"param_index":8,"type":5,"frames":1,"value":100}]})"},
        {"ZU_Lego", R"({"name":"ZU_Lego","data":[{"param_index":1,"type":5,"frames":1,"value":8}]})"},
        {"ZU_Money_Filter",
         R"({"name":"ZU_Money_Filter","data":[{"param_index":3,"type":5,"frames":1,"value":50}]})"},
        {"ZU_Fill", R"({"name":"ZU_Fill","data":[{"param_index":1,"type":5,"frames":1,"value":2},
        {"param_index":10,"type":5,"frames":1,"value":4},{"param_index":11,"type":5,"frames":1,"value":1},
        {"param_index":4,"type":3,"frames":1,"value":[32,0]},{"param_index":20,"type":5,"frames":1,"value":100}]})"},
        {"ZU_Gaussian_Blur", R"({"data":4})"},
        {"ADBE Gaussian Blur", R"({"data":20})", "ZU_Gaussian_Blur"},
        {"ADBE Gaussian Blur 2", R"({"data":2})", "ZU_Gaussian_Blur"},
        {"ADBE Fast Blur", R"({"data":9})", "ZU_Gaussian_Blur"},
        {"ADBE Box Blur2", R"({"data":0})", "ZU_Gaussian_Blur"},
        {"ZU_Chroma_Key",
         R"({"name":"ZU_Chroma_Key","data":[{"param_index":5,"type":5,"frames":1,"value":2},)"
         R"({"param_index":6,"type":5,"frames":1,"value":3}]})"},
        {"ZU_Face_Touch",
         R"({"name":"ZU_Face_Touch","data":[{"param_index":1,"type":5,"frames":1,"value":5}]})"},
        {"ZU_Bilateral_Blur", R"({"data":5})"},
        {"ZU_Super_Frame", R"({"data":[6,"table","other",4,4,4,4,2,1,1,1,1,1]})"},
        {"ZU_Transition_Kit", R"({"name":"ZU_Transition_Kit","data":[
        {"param_index":1,"type":9,"frames":1,"value":"other"},
        {"param_index":3,"type":5,"frames":1,"value":50},
        {"param_index":23,"type":5,"frames":1,"value":20}]})"},
        {"ZU_Displacement_Map", R"({"name":"ZU_Displacement_Map","data":[
        {"param_index":2,"type":5,"frames":1,"value":2},
        {"param_index":16,"type":9,"frames":1,"value":"other"},
        {"param_index":25,"type":5,"frames":1,"value":10}]})"},
        {"ZU_Super_Pattern", R"({"name":"ZU_Super_Pattern","data":[
        {"param_index":1,"type":10,"frames":1,"value":4},
        {"param_index":2,"type":10,"frames":1,"value":4},
        {"param_index":3,"type":10,"frames":1,"value":11},
        {"param_index":5,"type":9,"frames":1,"value":"other"}]})"},
        {"ZU_Simple_Cylinder", R"({"name":"ZU_Simple_Cylinder","data":[
        {"param_index":1,"type":9,"frames":1,"value":"other"},
        {"param_index":2,"type":5,"frames":1,"value":10},
        {"param_index":3,"type":5,"frames":1,"value":12},
        {"param_index":4,"type":5,"frames":1,"value":8},
        {"param_index":5,"type":5,"frames":1,"value":2},
        {"param_index":7,"type":5,"frames":1,"value":100}]})"},
        {"ZU_Simple_Box", R"({"name":"ZU_Simple_Box","data":[
        {"param_index":3,"type":5,"frames":1,"value":1},
        {"param_index":4,"type":9,"frames":1,"value":"other"},
        {"param_index":5,"type":5,"frames":1,"value":50}]})"},
        {"ZU_Corner_Pin", R"({"data":[0,0,32,0,0,32,32,32]})"},
        {"ADBE Corner Pin", R"({"data":[0,0,32,0,0,32,32,32]})", "ZU_Corner_Pin"},
        {"CC Power Pin", R"({"data":[0,0,32,0,0,32,32,32]})", "ZU_Corner_Pin"},
        {"ZU_Bezier_Warp",
         R"({"data":{"corner":[0,0,0,0,32,0,32,0,32,0,32,32,32,32,32,32,0,32,0,32,0,32,0,0]}})"},
        {"ADBE BEZMESH",
         R"({"data":{"corner":[0,0,0,0,32,0,32,0,32,0,32,32,32,32,32,32,0,32,0,32,0,32,0,0]}})",
         "ZU_Bezier_Warp"},
        {"ADBE Tile", R"({"data":[16,16,50,50,100,100,1,90,1]})"},
        {"ZU_Channel_Shift", R"({"data":[1,30,4,100,90,110,10,0,-10]})"},
        {"VIDEOCOPILOT VCReflect", R"({"data":[0,16,0,100,0.5,0,1,1,1,1,100,1,0,0,0,1]})"},
        {"ADBE Motion Blur", R"({"data":[90,0.4]})"},
        {"ADBE Venetian Blinds", R"({"data":[50,30,8,0]})"},
        {"ZU_Face_ReShape", R"({})"},
        {"ZU_Face_Landmark_Display", R"({})"},
        {"ZU_EdgeChokerEffect", R"({})"},
    };
    return effects;
}

// Owner and other get the same picture, so an effect that mixes the two layers finds equal content
// in both. The names are fixed, so a second call on one fixture would ask for the same three
// again.
RegisteredEffectLayers addRegisteredEffectLayers(EffectFixture& fixture, const RgbaImage& picture) {
    RegisteredEffectLayers layers;
    layers.owner = fixture.addPictureLayer("owner", picture);
    layers.other = fixture.addPictureLayer("other", picture);
    // This layer is reached only by its name in the JSON and is not handed back. It is opaque, has
    // a single colour and keeps its size of 512 x 512 whatever the size of the picture, so the
    // picture passed in has no influence on it.
    fixture.addPictureLayer("table", solidPicture(512, 512, {10, 20, 30, 255}));
    return layers;
}

}  // namespace kytest
