/*
 * Cuts a picture into parallel stripes by multiplying its alpha in one shader pass. Loading takes
 * one of two routes: an inline set writes the four current values directly, while a file of named
 * tracks fills the tracks and raises a flag. Updates consult the tracks only when that flag is
 * set, and overwrite the current values for the frame. The uniform step then scales the lengths to
 * the preview size and derives the two geometric inputs, start point and corners, from the
 * direction.
 */
#include "Render/Effects/VenetianBlindsEffect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// Stripes are counted outwards from the centre line halfway across the
// picture: on the far side each keeps its outer (1 - completion) share, on
// the near side its inner one, which makes one continuous pattern.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float completion;\n"
    "uniform float angle;\n"
    "uniform float width;\n"
    "uniform float feather;\n"
    "uniform vec2 startPoint;\n"
    "uniform vec4 corner;\n"
    "const float kDegreesToRadians = 0.017453292519943;\n"
    "const float kRadiansToDegrees = 57.29577951308232;\n"
    "mat2 rotate(float r) {\n"
    "    return mat2(cos(r), -sin(r), sin(r), cos(r));\n"
    "}\n"
    "float lineDistance(vec2 p, vec2 p0, vec2 p1) {\n"
    "    vec2 d = p1 - p0;\n"
    "    float t = dot(p - p0, d) / dot(d, d);\n"
    "    return distance(p, p0 + d * t);\n"
    "}\n"
    "void main() {\n"
    "    vec2 on = rotate(angle * kDegreesToRadians) * vec2(0.0, 1.0);\n"
    "    float maxDist = (lineDistance(corner.xy, vec2(0.0), on) + lineDistance(corner.zw, vec2(0.0), on)) * "
    "0.5;\n"
    "    float dist = lineDistance(gl_FragCoord.xy, startPoint, startPoint + on);\n"
    "    float side = step(maxDist, dist);\n"
    "    float d = abs(dist - maxDist);\n"
    "    float local = mod(d, width);\n"
    "    float limit = (side > 0.5 ? completion : 1.0 - completion) * width;\n"
    "    float alpha = side > 0.5 ? step(limit, local) : 1.0 - step(limit, local);\n"
    "    vec4 colour = texture2D(texture, textureCoords);\n"
    "    gl_FragColor = vec4(colour.rgb, colour.a * alpha);\n"
    "}\n";

// A stripe width of 0 would take the modulo by 0.
constexpr float kSmallestWidth = 1e-5f;

// Nothing refers to this object by name; its construction during static initialisation does the
// registering, so it must stay although it looks unused.
const RenderEffectRegistrar<VenetianBlindsEffect> registrar(VenetianBlindsEffect::kMatchName);

}  // namespace

VenetianBlindsEffect::VenetianBlindsEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

VenetianBlindsEffect::VenetianBlindsEffect(const VenetianBlindsEffect& other) = default;

VenetianBlindsEffect::~VenetianBlindsEffect() = default;

void VenetianBlindsEffect::load(const rapidjson::Value& entry, Config* config) {
    // Cleared first, so that an inline set, or a return before the tracks are read, leaves update
    // working from the plain values.
    mTracksLoaded = false;
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    if (!value) return;
    if (!data.isFile()) {
        std::vector<float> n;
        // A set that cannot be read leaves the four current values as they were.
        if (!EffectDataJson::readValueSet(*value, 4, 4, n)) return;
        mCompletion = n[0] / 100.0f;
        mDirection = n[1];
        mWidth = n[2];
        mFeather = n[3];
        return;
    }
    if (!value->IsObject()) return;
    mTracksLoaded = true;
    data.forEachNamedTrack([this](const std::string& name, const FrameTrack& read) {
        // Each slot ties a track name to references to the members it fills, so writing through
        // the slot changes the effect itself. The divisor turns percent into a fraction for
        // completion and leaves the others as given. A name that matches no slot is ignored.
        struct Slot {
            const char* name;
            FrameTrack& track;
            float& value;
            float divisor;
        };
        const Slot slots[] = {{"completion", mCompletionTrack, mCompletion, 100.0f},
                              {"direction", mDirectionTrack, mDirection, 1.0f},
                              {"width", mWidthTrack, mWidth, 1.0f},
                              {"feather", mFeatherTrack, mFeather, 1.0f}};
        for (const Slot& slot : slots) {
            if (name != slot.name) continue;
            // Emptied before the append, so a track read again replaces its earlier values.
            slot.track.clear();
            slot.track.mStartFrame = read.mStartFrame;
            for (float v : read.mValues.entries()) slot.track.mValues.append(v / slot.divisor);
            // The first value is applied at once because update skips tracks of a single value. A
            // completion track of 50, 100 is stored as 0.5, 1 and leaves mCompletion at 0.5 until
            // the next update.
            if (!slot.track.empty()) slot.value = slot.track.mValues.entries().front();
        }
    });
}

bool VenetianBlindsEffect::isAnimated() const {
    // This follows the form of the data, not the track lengths: named tracks count as animated
    // even if each holds one value.
    return mTracksLoaded;
}

std::string VenetianBlindsEffect::matchName() const {
    return kMatchName;
}

void VenetianBlindsEffect::update(const TimeUnit& time) {
    if (mTracksLoaded) {
        const int64_t frame = time.frame();
        for (auto [track, value] :
             {std::pair{&mCompletionTrack, &mCompletion}, std::pair{&mDirectionTrack, &mDirection},
              std::pair{&mWidthTrack, &mWidth}, std::pair{&mFeatherTrack, &mFeather}}) {
            // One value was applied by the load and holds.
            if (track->mValues.isAnimated()) track->lookup(frame, *value);
        }
    }
    RenderEffect::update(time);
}

void VenetianBlindsEffect::startAndCorner(float direction, const Vec2i& size, Vec2& startPoint,
                                          Vec4& corner) {
    // Brings the direction into one turn, since fmod keeps the sign of its input: 450 becomes 90,
    // and -30 stays -30 until 360 is added, giving 330.
    float a = std::fmod(direction, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const float w = static_cast<float>(size.x()), h = static_cast<float>(size.y());
    // The shader's stripe direction is (sin a, cos a), and the mean distance of the two corners
    // from a line through the origin places the centre line. At 0 degrees the corners (w, 0) and
    // (0, h) lie w and 0 away, so the centre is at w / 2, measured from the left edge where the
    // start point sits. At 90 degrees (0, 0) and (w, h) give h / 2, measured down from the top.
    // The quadrant picks the pair and the start corner that keep the centre line through the
    // middle of the picture.
    if (a < 90.0f) {
        startPoint = Vec2(0, h);
        corner = Vec4(w, 0, 0, h);
    } else if (a < 180.0f) {
        startPoint = Vec2(w, h);
        corner = Vec4(0, 0, w, h);
    } else if (a < 270.0f) {
        startPoint = Vec2(w, 0);
        corner = Vec4(w, 0, 0, h);
    } else {
        startPoint = Vec2(0, 0);
        corner = Vec4(0, 0, w, h);
    }
}

void VenetianBlindsEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    const PreviewScale scale(*this);
    Vec2 startPoint;
    Vec4 corner;
    // The shader compares these points with gl_FragCoord, so the layer size has to be scaled to
    // output pixels first.
    startAndCorner(mDirection, owner() ? scale.scaleSize(owner()->bounds().mSize) : Vec2i(), startPoint,
                   corner);
    shader.setUniformVec2("startPoint", startPoint);
    shader.setUniformVec4("corner", corner);
    // With completion 0.25 and a stripe width of 40, the far side hides the first 10 pixels of
    // each stripe and the near side the last 10, counted from the centre line.
    shader.setUniform1f("completion", mCompletion);
    // Passed without wrapping, because sine and cosine repeat after 360 degrees and so agree with
    // the quadrant chosen above.
    shader.setUniform1f("angle", mDirection);
    // The lower limit is applied after scaling, so a width that is 0 or shrinks to almost 0 still
    // gives mod a positive divisor.
    shader.setUniform1f("width", std::max(scale.scaleFloat(mWidth), kSmallestWidth));
    shader.setUniform1f("feather", scale.scaleFloat(mFeather));
}

}  // namespace KYVideoEngine::Core
