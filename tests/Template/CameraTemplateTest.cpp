/*
 * Tests showing a camera inside templates through a CameraTemplateManager that works on the root
 * composition of a set of test templates. A camera provider has to be set first; a chosen template
 * then waits until the next update, which puts its composition in place and points its camera
 * layers to the live source. The tests cover the mapping of time through loop settings, the order
 * and cleanup of layers, the scaling modes with a blurred copy, the skin effect and the chroma
 * keys. Fake cameras of two sizes make the expected scales easy to work out.
 */
#include <gtest/gtest.h>

#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/CameraChromaKey.h"
#include "Render/Template/CameraMainComp.h"
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/Config.h"
#include "tests/support/FakeCamera.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;

namespace {

// Templates loaded with this type are accepted by setTemplate; one loaded with type 1 is refused.
constexpr int kCameraType = 0x100;

// The camera stand-in slot of a template and the layer that shows it.
const char* const kCamAsset = R"({"type": 4, "key": "cam", "name": "#808080", "size": [64, 48]})";
// The source must match the key of the asset above, and camera_Key in withKey carries the same
// name. These links tie the template's layer to the camera.
const char* const kCamLayer = R"({"type": 1, "uuid": "cam", "source": "cam", "range": [0, 0, 100]})";

// Shared setup: templates of 400 x 200, a 640 x 480 camera, a wide 1280 x 360 one and the manager
// under test. No provider is set at the start, so each test chooses its own.
class CameraTemplateTest : public ::testing::Test {
protected:
    // A 400 x 200 camera template of `frames` frames; camera is the "camera"
    // object, or empty for none.
    Config& cameraTemplate(const std::string& camera, int frames = 100) {
        const std::string extra = camera.empty() ? std::string() : R"(, "camera": )" + camera;
        return tpl.load(kytest::oneCompTemplate(kCameraType, 400, 200, frames, kCamLayer, kCamAsset, extra));
    }
    static std::string withKey(const std::string& members) {
        return R"({"camera_Key": "cam")" + (members.empty() ? std::string() : ", " + members) + "}";
    }
    // Shows the template at the next update.
    RenderComp* show(Config& config) {
        // Needs a provider to be set already, or the template is refused. The update is part of
        // the helper because setTemplate alone does not yet put the composition into the root.
        EXPECT_TRUE(cameras.setTemplate(&config, nullptr));
        cameras.update();
        return tpl.root().findComp(config.mainCompName());
    }
    RenderAVLayer* cameraLayer(Config& config) {
        // Camera layers are grouped by the name of the main composition. Null means that the
        // template is not shown or has no camera layer.
        const auto layers = cameras.cameraLayers();
        const auto it = layers.find(config.mainCompName());
        return it == layers.end() || it->second.empty() ? nullptr : it->second.front();
    }
    std::vector<RenderLayer*> group(LayerGroupType type) {
        // The range holds the first index and the one after the last, as iterators expect. The
        // result is a snapshot in drawing order, so it is fetched again after each change.
        const std::vector<int> range = tpl.root().groupRange(type);
        const std::vector<RenderLayer*> all = tpl.root().layers();
        return {all.begin() + range[0], all.begin() + range[1]};
    }

    kytest::PlayerTemplates tpl;
    kytest::FakeCamera camera{640, 480};
    kytest::FakeCamera wideCamera{1280, 360};
    // Declared last because it points to the root composition inside tpl. It is also destroyed
    // first, while the root and both cameras still exist.
    CameraTemplateManager cameras{&tpl.root()};
};

TEST_F(CameraTemplateTest, TimeRunsThroughTheLoopSettings) {
    struct Case {
        const char* camera;
        int frames;
        std::vector<std::pair<int64_t, int64_t>> shown;  // root frame -> composition frame
    };
    // With loop_type 1, 100 frames and an interval of 20, the last frame is held and the cycle
    // takes 120. With loop_type 0 the part from 10 to 30 repeats every 25 frames, so frame 1000
    // gives (1000 - 10) mod 25 = 15 and shows 25. A loop_num of 2 adds two repeats, 50 frames, to
    // a composition of 50: frame 81 shows 81 - 50 = 31, and frame 100 starts over.
    const Case cases[] = {
        {"", 100, {{0, 0}, {99, 99}, {100, 0}, {250, 50}}},
        {R"("loop_type": 1, "interval": 20)",
         100,
         {{0, 0}, {99, 99}, {100, 99}, {119, 99}, {120, 0}, {219, 99}}},
        {R"("loop_type": 0, "loop": true, "start_time": 10, "end_time": 30, "interval": 5)",
         100,
         {{0, 0}, {10, 10}, {30, 30}, {31, 30}, {34, 30}, {35, 10}, {55, 30}, {60, 10}, {1000, 25}}},
        {R"("loop_type": 0, "loop": false, "start_time": 10, "end_time": 30, "interval": 5, "loop_num": 2)",
         50,
         {{0, 0}, {10, 10}, {30, 30}, {34, 30}, {35, 10}, {80, 30}, {81, 31}, {99, 49}, {100, 0}, {135, 10}}},
        // Zero divisors show frame 0 instead of dividing by 0.
        {"", 0, {{0, 0}, {7, 0}}},
        {R"("loop_type": 1)", 0, {{0, 0}, {7, 0}}},
        {R"("loop_type": 0, "loop": true, "start_time": 10, "end_time": 10)", 100, {{5, 5}, {11, 0}}},
        {R"("loop_type": 0, "start_time": 0, "end_time": 0)", 0, {{0, 0}, {7, 0}}},
    };
    // Templates are refused without a provider. The second argument is false because no preview
    // layer is needed here.
    cameras.setCameraProvider(&camera, false);
    for (const Case& c : cases) {
        // An empty string means a template with no camera object at all, not one with default
        // settings.
        const std::string settings = *c.camera ? withKey(c.camera) : std::string();
        Config& config = cameraTemplate(settings, c.frames);
        RenderComp* comp = show(config);
        ASSERT_NE(dynamic_cast<CameraMainComp*>(comp), nullptr) << c.camera;
        for (const auto& [frame, expected] : c.shown) {
            EXPECT_TRUE(comp->setCurrentTime(TimeUnit(frame, 25.0)));
            EXPECT_EQ(comp->currentTime().frame(), expected)
                << c.camera << " frames " << c.frames << " at " << frame;
        }
    }
}

// Follows one manager through its whole life: refused without a camera, shown, given another
// camera, switched twice in one frame and finally emptied. The steps depend on each other, and the
// callback counter runs through to the end.
TEST_F(CameraTemplateTest, TemplatesNeedACameraAndAreShownAtTheNextUpdate) {
    Config& first = cameraTemplate(withKey(""));
    Config& second = cameraTemplate(withKey(""));
    Config& third = cameraTemplate(withKey(""));
    int shown = 0;
    {
        kytest::LogCapture log;
        EXPECT_FALSE(cameras.setTemplate(&first, [&] { ++shown; }));
        EXPECT_EQ(log.count("no camera provider"), 1u);
    }
    // The refused template must not have been queued, so its callback is not run here.
    cameras.update();
    EXPECT_EQ(shown, 0);

    cameras.setCameraProvider(&camera, true);
    RenderAVLayer* preview = cameras.previewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->sourceKey(), "camera_source");
    // Covering takes the larger of 1280 / 640 = 2 and 720 / 480 = 1.5.
    EXPECT_FLOAT_EQ(preview->scaleAt(0).x(), 2.0f) << "the camera covers 1280 x 720";
    ASSERT_TRUE(cameras.setTemplate(&first, [&] { ++shown; }));
    EXPECT_EQ(cameras.templateLayer(), nullptr) << "not before the next update";
    cameras.update();
    cameras.update();
    EXPECT_EQ(shown, 1) << "once, on the frame the template appears";
    ASSERT_NE(cameras.templateLayer(), nullptr);
    EXPECT_EQ(group(LayerGroupType::CameraFeed),
              (std::vector<RenderLayer*>{cameras.templateLayer(), preview}));
    // The preview stays in the group while a template is shown, but it is switched off so that the
    // camera is not drawn twice.
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_EQ(cameraLayer(first)->sourceKey(), "camera_source");

    // A second camera takes the place of the first, preview and all.
    cameras.setCameraProvider(&wideCamera, true);
    // Fetched again because the layer of the first camera has been replaced. For the wide camera
    // the height decides: 720 / 360 = 2 against 1280 / 1280 = 1.
    preview = cameras.previewLayer();
    EXPECT_FALSE(preview->isEnabled()) << "still under the template";
    EXPECT_FLOAT_EQ(preview->scaleAt(0).x(), 2.0f);
    EXPECT_EQ(group(LayerGroupType::CameraFeed).size(), 2u);
    // The new camera takes over the same source key. The template's layer must follow to the new
    // source object, which the next check compares by pointer.
    EXPECT_EQ(tpl.root().findSource("camera_source")->width(false), 1280);
    EXPECT_EQ(cameraLayer(first)->source(), tpl.root().findSource("camera_source"));

    // Two choices before a frame: only the second is shown.
    cameras.setTemplate(&second, nullptr);
    cameras.setTemplate(&third, nullptr);
    cameras.update();
    EXPECT_EQ(cameras.activeConfig()->mainCompName(), third.mainCompName());
    // Replaced and skipped templates must leave the root completely, or their compositions would
    // gather there with every switch.
    EXPECT_EQ(tpl.root().findComp(first.mainCompName()), nullptr);
    EXPECT_EQ(tpl.root().findComp(second.mainCompName()), nullptr);
    EXPECT_EQ(group(LayerGroupType::CameraFeed).size(), 2u);

    // A failed choice removes the template and brings the preview back.
    EXPECT_FALSE(cameras.setTemplate(nullptr, [&] { ++shown; }));
    // The old template stays visible until the update, as with a successful choice, so the picture
    // changes at frame boundaries only.
    EXPECT_NE(cameras.templateLayer(), nullptr);
    cameras.update();
    EXPECT_EQ(cameras.templateLayer(), nullptr);
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(tpl.root().findComp(third.mainCompName()), nullptr);
    EXPECT_EQ(tpl.root().sources().size(), 1u) << "only the camera is left";
    EXPECT_EQ(shown, 1);

    Config& plain = tpl.load(kytest::oneCompTemplate(1, 400, 200, 100, kCamLayer, kCamAsset));
    EXPECT_FALSE(cameras.setTemplate(&plain, nullptr));
}

TEST_F(CameraTemplateTest, FillingScalesTheCameraAndAddsOneBlurredCopyInThreeModes) {
    // Camera 640 x 480 into 400 x 200: sx 0.625, sy 0.41667.
    const float sx = 400.0f / 640;
    const float sy = 200.0f / 480;
    // Scaling by width makes the camera 400 x 300, which covers the composition. Scaling by height
    // makes it about 267 x 200 and leaves the sides empty, where modes 1 and 6 show the blurred
    // copy. Mode 4 adds a copy as well, and mode 7 leaves the scale at 1.
    const struct {
        int filling;
        float scale;
        bool blurred;
    } cases[] = {{0, sx, false}, {1, sy, true},  {2, sy, false}, {3, sx, false},
                 {4, sx, true},  {5, sy, false}, {6, sy, true},  {7, 1.0f, false}};
    cameras.setCameraProvider(&camera, false);
    for (const auto& c : cases) {
        Config& config = cameraTemplate(withKey(R"("filling": )" + std::to_string(c.filling)));
        RenderComp* comp = show(config);
        RenderAVLayer* layer = cameraLayer(config);
        ASSERT_NE(layer, nullptr) << c.filling;
        EXPECT_FLOAT_EQ(layer->scaleAt(0).x(), c.scale) << c.filling;
        EXPECT_FLOAT_EQ(layer->scaleAt(0).y(), c.scale) << c.filling;
        if (c.filling != 7) {
            // The centre of the camera picture is placed on the centre of the composition, so any
            // excess or gap is equal on both sides.
            EXPECT_EQ(layer->anchorAt(0), Vec3(320, 240, 0));
            EXPECT_EQ(layer->positionAt(0), Vec3(200, 100, 0));
        }
        RenderAVLayer* copy = cameras.blurredCopyOf(layer);
        ASSERT_EQ(copy != nullptr, c.blurred) << c.filling;
        if (!copy) continue;
        const std::vector<int> content = comp->groupRange(LayerGroupType::Content);
        // The lowest index of the content group is drawn first, which puts the copy behind
        // everything else there.
        EXPECT_EQ(comp->layers()[static_cast<size_t>(content[0])], copy) << "drawn under the template";
        EXPECT_FLOAT_EQ(copy->scaleAt(0).x(), sx) << "the copy covers the composition";
        auto* blur = dynamic_cast<GaussianBlurEffect*>(copy->findEffect("ZU_Gaussian_Blur"));
        ASSERT_NE(blur, nullptr);
        EXPECT_FLOAT_EQ(blur->radius(), 20);

        // Pointing the camera layers elsewhere keeps one copy, showing the
        // new source.
        const size_t layers = comp->layerCount();
        // A source of another size, 320 x 240, shows that the scales are worked out again and not
        // carried over from the camera.
        const std::string other = tpl.root().addSolidSource(Color(0, 0, 1, 1), 320, 240, "other", "");
        cameras.setCameraSourceKey(other);
        // Repeated on purpose: the second call must not add another copy.
        cameras.setCameraSourceKey(other);
        EXPECT_EQ(comp->layerCount(), layers);
        ASSERT_NE(cameras.blurredCopyOf(layer), nullptr);
        EXPECT_EQ(cameras.blurredCopyOf(layer)->sourceKey(), other);
        // By width the scale is 400 / 320 = 1.25, which only mode 4 uses among the blurred ones.
        // The other two go by height, 200 / 240, about 0.833.
        EXPECT_FLOAT_EQ(layer->scaleAt(0).x(), c.filling == 4 ? 400.0f / 320 : 200.0f / 240);
        cameras.setCameraSourceKey(cameras.cameraSourceKey());
        tpl.root().removeSource(other, true);
    }
}

TEST_F(CameraTemplateTest, FaceTouchIsOneAdjustmentLayerOverTheCameraFeed) {
    cameras.setCameraProvider(&camera, true);
    cameras.enableFaceTouch();
    RenderAdjustmentLayer* layer = cameras.faceTouchLayer();
    ASSERT_NE(layer, nullptr);
    // The last layer of the group is drawn on top, so the effect applies to whatever lies below
    // it.
    EXPECT_EQ(group(LayerGroupType::CameraFeed).back(), layer) << "over the preview and any template";
    EXPECT_EQ(layer->duration().frame(), 250);
    FaceTouch* effect = cameras.faceTouchEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(layer->effectAt(0), effect);
    EXPECT_EQ(effect->width(false), 1280);
    EXPECT_EQ(effect->height(false), 720);
    EXPECT_FLOAT_EQ(effect->blur(), 5);
    EXPECT_FLOAT_EQ(effect->whiten(), 30);
    EXPECT_FLOAT_EQ(effect->redden(), 40);
    EXPECT_FLOAT_EQ(effect->pinking(), 40);
    EXPECT_FLOAT_EQ(effect->skinRange(), 10);

    // Switching off only disables the layer. Switching on again reuses the same layer and effect,
    // so repeated toggling leaves two layers in the group: the preview and this one.
    cameras.disableFaceTouch();
    EXPECT_FALSE(layer->isEnabled());
    cameras.enableFaceTouch();
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_EQ(cameras.faceTouchLayer(), layer);
    EXPECT_EQ(group(LayerGroupType::CameraFeed).size(), 2u);
}

TEST_F(CameraTemplateTest, ChromaKeysFollowTheSettingsWhichAreClamped) {
    // Values are held to the range 1 to 1000. The order matters, since the last case leaves 250 in
    // all three settings and the check after the update below expects it.
    const struct {
        float value;
        float stored;
    } clamps[] = {{0, 1}, {5000, 1000}, {250, 250}};
    for (const auto& c : clamps) {
        cameras.setSimilarity(c.value);
        cameras.setSmoothness(c.value);
        cameras.setSpillReduce(c.value);
        EXPECT_FLOAT_EQ(cameras.similarity(), c.stored);
        EXPECT_FLOAT_EQ(cameras.smoothness(), c.stored);
        EXPECT_FLOAT_EQ(cameras.spillReduce(), c.stored);
    }

    cameras.setCameraProvider(&camera, false);
    Config& config = cameraTemplate(withKey(""));
    show(config);
    // Keys do not exist until keying is enabled, even though the template already has a camera
    // layer.
    EXPECT_EQ(cameras.chromaKeyAt(0), nullptr);
    cameras.enableChromaKey();
    RenderAVLayer* layer = cameraLayer(config);
    CameraChromaKey* key = cameras.chromaKeyAt(0);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->effect(), nullptr);
    EXPECT_EQ(layer->effectAt(0), key->effect());
    EXPECT_FLOAT_EQ(key->effect()->similarity(), 70) << "the key's own values first";
    // A new key starts at 70, and the manager's 250 reaches it only with an update. The key colour
    // set afterwards is passed on at once, without another update.
    cameras.update();
    EXPECT_FLOAT_EQ(key->effect()->similarity(), 250) << "then the manager's, every frame";
    cameras.setKeyColor(Color(0, 0, 1, 1));
    EXPECT_EQ(key->effect()->keyColor(), Color(0, 0, 1, 1));

    cameras.disableChromaKey();
    // Disabling takes the effect off the layer but keeps the key, which is why enabling again
    // brings back the same effect object.
    EXPECT_EQ(layer->findEffect("ZU_Chroma_Key"), nullptr);
    cameras.update();
    EXPECT_EQ(layer->findEffect("ZU_Chroma_Key"), nullptr) << "stays off while disabled";
    cameras.enableChromaKey();
    EXPECT_EQ(layer->effectAt(0), key->effect());
    // Indexes on both sides of the single key give null instead of reading outside the list.
    EXPECT_EQ(cameras.chromaKeyAt(-1), nullptr);
    EXPECT_EQ(cameras.chromaKeyAt(1), nullptr);

    // The next template gets keys of its own while keying stays on.
    Config& next = cameraTemplate(withKey(""));
    // Keying was left on, so showing the template is enough to give its camera layer a key,
    // without another call to enableChromaKey.
    show(next);
    ASSERT_NE(cameras.chromaKeyAt(0), nullptr);
    EXPECT_EQ(cameraLayer(next)->effectAt(0), cameras.chromaKeyAt(0)->effect());
    cameras.disableChromaKey();
}

}  // namespace
