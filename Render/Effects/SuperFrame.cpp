/*
 * Draws a picture frame from one layer and the content it surrounds from another, as two triangle
 * strips blended over each other. The frame picture is cut into nine parts by its margins: the
 * corners keep their size while the edges and the middle are stretched or tiled. load either fills
 * mLayout directly from an inline array or fills tracks from a file, and update then copies the
 * tracks' values for the frame into mLayout. draw fetches both pictures, works out the geometry in
 * unscaled layer pixels, and drawPass scales it to the render size just before the upload.
 */
#include "Render/Effects/SuperFrame.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<SuperFrame> registrar(SuperFrame::kMatchName);

// Position x, y and 1, then texture u, v and 1, as writeStripVertex lays them out; the stride and
// offsets in drawPass depend on it.
constexpr size_t kFloatsPerVertex = 6;

template <class T>
SuperFrame::Track<T> trackOf(const T& value) {
    SuperFrame::Track<T> track;
    track.mValues.append(value);
    return track;
}

template <class T>
void applyTrack(const SuperFrame::Track<T>& track, int64_t frame, T& out) {
    track.mValues.lookupFrom(track.mStartFrame, frame, out);
}

// When the lookup finds nothing, the four sides keep the values they had.
void applyVec4(const SuperFrame::Track<Vec4>& track, int64_t frame, int32_t (&out)[4]) {
    Vec4 value;
    if (!track.mValues.lookupFrom(track.mStartFrame, frame, value)) return;
    out[0] = truncateToInt32(value.x());
    out[1] = truncateToInt32(value.y());
    out[2] = truncateToInt32(value.z());
    out[3] = truncateToInt32(value.w());
}

// The value must be a JSON object, as FindMember requires; loadTracks filters out the others
// before readTrack gets here.
const rapidjson::Value* memberOf(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// {"index": start frame, "value": [...]}: clears the track, then takes the
// start frame when it is an integer and each element that read takes.
template <class T, class Read>
void readTrack(const rapidjson::Value& object, SuperFrame::Track<T>& track, Read read) {
    // Reset before the form is checked, so an object without a usable "value" array leaves the
    // track empty instead of at its old values. A negative or fractional "index" counts as 0.
    track.mStartFrame = 0;
    track.mValues.clear();
    if (const auto* index = memberOf(object, "index"); index && index->IsUint()) {
        track.mStartFrame = index->GetUint();
    }
    const auto* values = memberOf(object, "value");
    if (!values || !values->IsArray()) return;
    T value{};
    for (const auto& element : values->GetArray()) {
        // An element that is refused takes no place in the track, so those after it move up by
        // one.
        if (read(element, value)) track.mValues.append(value);
    }
}

bool readInteger(const rapidjson::Value& element, int32_t& out) {
    return readJsonInt(element, out);
}

// The first up to four numbers of an array (top, bottom, left, right), the
// missing ones 0; anything but an array is passed over.
bool readSides(const rapidjson::Value& element, Vec4& out) {
    if (!element.IsArray()) return false;
    float sides[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Extra elements are ignored and short arrays filled up: [10, 20] gives 10 and 20 for the
    // first two sides and 0 for the others.
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(element.Size(), 4);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!readJsonFloat(element[i], sides[i])) sides[i] = 0.0f;
    }
    out = Vec4(sides[0], sides[1], sides[2], sides[3]);
    return true;
}

Vec2 scaledPosition(const RenderSettings* settings, float x, float y) {
    if (!settings) return Vec2(x, y);
    return Vec2(settings->scaleFloat(x), settings->scaleFloat(y));
}

// The vertex list of the strip, written front to back.
class Strip {
public:
    // The count must be at least the number of add calls to come, because writeStripVertex does
    // not check its index against the list.
    explicit Strip(size_t vertices) { mList.resize(vertices * kFloatsPerVertex); }
    void add(const Vec2& position, float u, float v) {
        SuperFrame::writeStripVertex(mList, mNext++, position, u, v);
    }
    // Cuts the list to the vertices really added and moves it out, so a strip is taken once and
    // then done with.
    std::vector<float> take() {
        mList.resize(mNext * kFloatsPerVertex);
        return std::move(mList);
    }

private:
    std::vector<float> mList;
    size_t mNext = 0;
};

}  // namespace

// Each track starts with one value, which stands until a file replaces it: a stretched frame,
// content that fills its area, the frame drawn first, and no margins or insets.
SuperFrame::SuperFrame(RenderLayer* owner)
    : RenderEffect(owner),
      mFrameScaleTypeTrack(trackOf<int32_t>(1)),
      mContentScaleTypeTrack(trackOf<int32_t>(1)),
      mContentOrderTrack(trackOf<int32_t>(1)),
      mMarginTrack(trackOf(Vec4(0, 0, 0, 0))),
      mInsetTrack(trackOf(Vec4(0, 0, 0, 0))),
      mShader(std::make_unique<GLShader>(vertexSource(), fragmentSource())) {
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("input_uv", 1);
}

// The program is made anew, and the projection and view size are not taken over, so the copy works
// them out in its own draw.
SuperFrame::SuperFrame(const SuperFrame& other)
    : RenderEffect(other),
      mTracksLoaded(other.mTracksLoaded),
      mFrameLayerId(other.mFrameLayerId),
      mContentLayerId(other.mContentLayerId),
      mFrameScaleTypeTrack(other.mFrameScaleTypeTrack),
      mContentScaleTypeTrack(other.mContentScaleTypeTrack),
      mContentOrderTrack(other.mContentOrderTrack),
      mMarginTrack(other.mMarginTrack),
      mInsetTrack(other.mInsetTrack),
      mShader(std::make_unique<GLShader>(vertexSource(), fragmentSource())),
      mLayout(other.mLayout) {
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("input_uv", 1);
}

SuperFrame::~SuperFrame() = default;

const char* SuperFrame::vertexSource() {
    return "attribute vec3 position;\n"
           "attribute vec3 input_uv;\n"
           "uniform vec2 viewPort;\n"
           "uniform mat4 uxform;\n"
           "uniform lowp float flip;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    vec2 p = vec2(position.x - viewPort.x * 0.5, viewPort.y * 0.5 - position.y);\n"
           "    gl_Position = uxform * vec4(p, 0.0, 1.0);\n"
           "    uv = vec2(input_uv.x, input_uv.y * sign(flip) + step(flip, 0.0));\n"
           "}\n";
}

// Multiplies the colour by its alpha, which the blend factors set in draw rely on.
const char* SuperFrame::fragmentSource() {
    return "varying vec2 uv;\n"
           "uniform sampler2D tex;\n"
           "void main() {\n"
           "    vec4 c = texture2D(tex, uv);\n"
           "    gl_FragColor = vec4(c.rgb, 1.0) * c.a;\n"
           "}\n";
}

std::string SuperFrame::matchName() const {
    return kMatchName;
}

// Inline values are constant, so just the tracks of a file can make the picture change from frame
// to frame.
bool SuperFrame::isAnimated() const {
    return mTracksLoaded;
}

RenderLayer* SuperFrame::findLayer(const std::string& id) const {
    RenderComp* comp = owner() ? owner()->parentComp() : nullptr;
    return comp && !id.empty() ? comp->findLayer(id) : nullptr;
}

// One of the two layers is enough, since the pass of a missing one draws nothing.
bool SuperFrame::isApplicable() const {
    return findLayer(mContentLayerId) != nullptr || findLayer(mFrameLayerId) != nullptr;
}

// ---- loading ----

void SuperFrame::load(const rapidjson::Value& value, Config* config) {
    // Cleared first so that a definition that is refused, or an inline one, stops update from
    // writing track values over the layout.
    mTracksLoaded = false;
    if (!value.IsObject()) return;
    const EffectDataJson data(value, config);
    if (!data.value()) return;
    if (!data.isFile()) {
        if (data.value()->IsArray()) loadInline(*data.value());
        return;
    }
    if (!data.value()->IsObject()) return;
    mTracksLoaded = true;
    loadTracks(*data.value());
}

// Fills the layout by position: 0 frame scale type, 1 and 2 the frame and content layer ids, 3 to
// 6 margins, 7 content scale type, 8 to 11 insets, 12 order. A short array leaves the remaining
// values as they were.
void SuperFrame::loadInline(const rapidjson::Value& entries) {
    // Each entry by its position, when present and of its type.
    const auto entry = [&entries](rapidjson::SizeType index) -> const rapidjson::Value* {
        return index < entries.Size() ? &entries[index] : nullptr;
    };
    const auto integer = [&](rapidjson::SizeType index, int32_t& out) {
        if (const auto* v = entry(index)) readJsonInt(*v, out);
    };
    const auto side = [&](rapidjson::SizeType index, int32_t& out) {
        // Sides may be written with a fraction, so they are read as floats and then made whole;
        // the scale types and the order have to be integers.
        float number = 0.0f;
        if (const auto* v = entry(index); v && readJsonFloat(*v, number)) out = truncateToInt32(number);
    };
    integer(0, mLayout.mFrameScaleType);
    if (const auto* v = entry(1)) readJsonString(*v, mFrameLayerId);
    if (const auto* v = entry(2)) readJsonString(*v, mContentLayerId);
    for (rapidjson::SizeType i = 0; i < 4; ++i) side(3 + i, mLayout.mMargin[i]);
    integer(7, mLayout.mContentScaleType);
    for (rapidjson::SizeType i = 0; i < 4; ++i) side(8 + i, mLayout.mInset[i]);
    integer(12, mLayout.mContentOrder);
}

void SuperFrame::loadTracks(const rapidjson::Value& object) {
    for (const auto& member : object.GetObject()) {
        const rapidjson::Value& name = member.name;
        const rapidjson::Value& v = member.value;
        if (jsonNameIs(name, "frame_id")) {
            readJsonString(v, mFrameLayerId);
        } else if (jsonNameIs(name, "content_id")) {
            readJsonString(v, mContentLayerId);
        } else if (!v.IsObject()) {
            // The two ids are strings and are dealt with above. The names below need an object,
            // which readTrack takes for granted.
            continue;
        } else if (jsonNameIs(name, "f_scale_t")) {
            readTrack(v, mFrameScaleTypeTrack, readInteger);
        } else if (jsonNameIs(name, "c_scale_t")) {
            readTrack(v, mContentScaleTypeTrack, readInteger);
        } else if (jsonNameIs(name, "c_order")) {
            readTrack(v, mContentOrderTrack, readInteger);
        } else if (jsonNameIs(name, "margin")) {
            readTrack(v, mMarginTrack, readSides);
        } else if (jsonNameIs(name, "c_inset")) {
            readTrack(v, mInsetTrack, readSides);
        }
    }
}

// ---- per frame ----

void SuperFrame::update(const TimeUnit& time) {
    // Without tracks the layout holds what loadInline stored, and it must not be overwritten by
    // the tracks' default values.
    if (mTracksLoaded) {
        const int64_t frame = time.frame();
        applyTrack(mFrameScaleTypeTrack, frame, mLayout.mFrameScaleType);
        applyTrack(mContentScaleTypeTrack, frame, mLayout.mContentScaleType);
        applyTrack(mContentOrderTrack, frame, mLayout.mContentOrder);
        applyVec4(mMarginTrack, frame, mLayout.mMargin);
        applyVec4(mInsetTrack, frame, mLayout.mInset);
    }
    RenderEffect::update(time);
}

void SuperFrame::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    for (const std::string* id : {&mFrameLayerId, &mContentLayerId}) {
        // One layer as both is asked once.
        if (id == &mContentLayerId && mContentLayerId == mFrameLayerId) break;
        RenderLayer* layer = findLayer(*id);
        // A reference to the owner itself asks for no frames, because pictureOf answers it with
        // the input of the draw.
        if (!layer || !owner() || owner()->hasUuid(layer->uuid())) continue;
        ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
    }
}

SuperFrame::Picture SuperFrame::pictureOf(const std::string& id, GLTexture input,
                                          const TimeUnit& time) const {
    // The fallback is a blank texture with a size of zero. Both mesh builders return an empty list
    // for that size, so the pass is skipped.
    Picture picture{ReferencedLayer::blankTexture(owner()), Vec2(0.0f, 0.0f)};
    // An effect with a size of its own looks up no layers and gets the fallback for both pictures.
    RenderLayer* layer = hasOwnSize() ? nullptr : findLayer(id);
    if (!layer) return picture;
    if (owner() && layer->hasUuid(owner()->uuid())) {
        if (input.id() == 0) return picture;
        // The input may have been enlarged by earlier effects, so its size is that of the owner's
        // present bounds and not the layer's plain width and height.
        return Picture{input, owner()->bounds().mSize.toVec2()};
    }
    auto* av = dynamic_cast<RenderAVLayer*>(layer);
    if (!av || !(layer->flags() & RenderLayer::kFlagAudioVideo)) return picture;
    // A layer already being brought to the time further out (two layers
    // framing each other) is not drawn again from here.
    if (ReferencedLayer::isUpdating(layer)) return picture;
    // Outside its active time the layer is not brought up to date, but a source texture it still
    // has is shown.
    if (layer->isActiveAt(time)) ReferencedLayer::update(layer, owner(), time);
    const GLTexture texture = av->sourceTexture();
    if (texture.id() == 0) return picture;
    return Picture{texture,
                   Vec2(static_cast<float>(layer->width(false)), static_cast<float>(layer->height(false)))};
}

// ---- geometry ----

void SuperFrame::writeStripVertex(std::vector<float>& list, size_t index, const Vec2& position, float u,
                                  float v) {
    // The list must already reach past this vertex, since nothing is appended here. The constant 1
    // in the third and sixth float fills up the vec3 attributes, whose last component the shader
    // does not use.
    float* out = list.data() + index * kFloatsPerVertex;
    out[0] = position.x();
    out[1] = position.y();
    out[2] = 1.0f;
    out[3] = u;
    out[4] = v;
    out[5] = 1.0f;
}

// Finds how the middle of the picture is repeated. c and d count grid lines, one more than the
// tiles, and their fraction is the part shown of a last, cut tile.
SuperFrame::Grid SuperFrame::frameGrid(const Rect& frame, const Vec2& pictureSize, const Layout& layout) {
    const auto T = static_cast<float>(layout.mMargin[Top]);
    const auto B = static_cast<float>(layout.mMargin[Bottom]);
    const auto L = static_cast<float>(layout.mMargin[Left]);
    const auto R = static_cast<float>(layout.mMargin[Right]);
    Grid g;
    g.middle = Vec2(pictureSize.x() - L - R, pictureSize.y() - T - B);
    // A picture 100 wide with margins of 20 has a middle of 60. A frame 220 wide gives 180 / 60 +
    // 1 = 4, three whole tiles; one 190 wide gives 3.5, two and a half.
    float c = g.middle.x() > 0.0f ? (frame.width() - L - R) / g.middle.x() + 1.0f : 2.0f;
    float d = g.middle.y() > 0.0f ? (frame.height() - T - B) / g.middle.y() + 1.0f : 2.0f;
    // Drops a sliver of under a thousandth of a tile, which rounding can leave and which would
    // cost a whole extra column or row.
    if (c - std::floor(c) < 0.001f) c = std::floor(c);
    if (d - std::floor(d) < 0.001f) d = std::floor(d);
    const int32_t s = layout.mFrameScaleType;
    if (s <= 3 || g.middle.isFuzzyZero()) {
        // Two grid lines each way make a single cell, which buildFrameMesh stretches over the
        // middle.
        g.c = g.d = 2.0f;
        return g;
    }
    g.tiled = true;
    g.stretchAcross = false;
    g.stretchDown = false;
    // Type 4 tiles across and stretches down, type 5 does the reverse, and a greater type tiles
    // both ways.
    if (s == 4) {
        g.stretchDown = true;
        d = 2.0f;
        if (c <= 1.0f) {
            c = 2.0f;
            // The frame is no wider than its two borders, so the middle shrinks to almost nothing
            // and the borders are still drawn.
            g.middle.setX(0.0001f);
        }
    } else if (s == 5) {
        g.stretchAcross = true;
        c = 2.0f;
        if (d <= 1.0f) {
            d = 2.0f;
            g.middle.setY(0.0001f);
        }
    }
    // No whole tile (the frame narrower than its borders) or more tiles than
    // any frame shows: that axis is stretched instead.
    if (!g.stretchAcross && !(c > 1.0f && c - 1.0f <= kMaxTiles)) {
        g.stretchAcross = true;
        c = 2.0f;
    }
    if (!g.stretchDown && !(d > 1.0f && d - 1.0f <= kMaxTiles)) {
        g.stretchDown = true;
        d = 2.0f;
    }
    g.c = c;
    g.d = d;
    return g;
}

std::vector<float> SuperFrame::buildFrameMesh(const Rect& frame, const Vec2& pictureSize,
                                              const Layout& layout) {
    // Keeps the divisions by the picture's size below from dividing by zero.
    if (!(pictureSize.x() > 0.0f && pictureSize.y() > 0.0f)) return {};
    const auto T = static_cast<float>(layout.mMargin[Top]);
    const auto B = static_cast<float>(layout.mMargin[Bottom]);
    const auto L = static_cast<float>(layout.mMargin[Left]);
    const auto R = static_cast<float>(layout.mMargin[Right]);
    const float pw = pictureSize.x();
    const float ph = pictureSize.y();
    // The cuts between border and middle, in the picture here and in the layer below. A picture
    // 100 wide with margins of 20 gives 0, 0.2, 0.8 and 1; V falls from 1 as Y grows, since v runs
    // upwards.
    const float U[4] = {0.0f, L / pw, 1.0f - R / pw, 1.0f};
    const float V[4] = {1.0f, 1.0f - T / ph, B / ph, 0.0f};
    const float X[4] = {frame.x(), frame.x() + L, frame.x() + frame.width() - R, frame.right()};
    const float Y[4] = {frame.y(), frame.y() + T, frame.y() + frame.height() - B, frame.bottom()};

    const Grid g = frameGrid(frame, pictureSize, layout);
    const bool stretching = !g.tiled;
    // Rounding up gives the cut tile a closing grid line of its own: 3.5 makes 4 columns of
    // points.
    const auto nc = static_cast<size_t>(std::ceil(g.c));
    const auto nd = static_cast<size_t>(std::ceil(g.d));
    const float innerWidth = X[2] - X[1];
    const float innerHeight = Y[2] - Y[1];

    // The inner grid, row-major.
    std::vector<Vec2> grid(nc * nd);
    const auto G = [&](size_t i, size_t j) -> Vec2& { return grid[i * nc + j]; };
    for (size_t i = 0; i < nd; ++i) {
        for (size_t j = 0; j < nc; ++j) {
            const auto fi = static_cast<float>(i);
            const auto fj = static_cast<float>(j);
            const float dy = (g.d - fi < 1.0f || (g.stretchDown && i == 1)) ? innerHeight : fi * g.middle.y();
            const float dx =
                (g.c - fj < 1.0f || (g.stretchAcross && j == 1)) ? innerWidth : fj * g.middle.x();
            G(i, j) = Vec2(X[1] + dx, Y[1] + dy);
        }
    }
    // The u at which tile j ends: the right cut of the picture for a whole tile, part of the way
    // for a cut one. With cuts at 0.2 and 0.8 and c at 3.5, tile 2 ends at 0.2 + 0.5 * 0.6 = 0.5.
    const auto ue = [&](size_t j) {
        const auto fj = static_cast<float>(j);
        return (g.c - 1.0f) - fj < 1.0f ? U[1] + ((g.c - fj) - 1.0f) * (U[2] - U[1]) : U[2];
    };
    // The same downwards, where v falls from the upper cut towards the lower one.
    const auto ve = [&](size_t i) {
        const auto fi = static_cast<float>(i);
        return (g.d - 1.0f) - fi < 1.0f ? V[1] - ((g.d - fi) - 1.0f) * (V[1] - V[2]) : V[2];
    };
    const auto P = [&](int r, int k) { return Vec2(X[k], Y[r]); };

    const size_t middleCount = stretching ? 4 : (nd - 1) * (2 + 4 * (nc - 1));
    // Has to match the steps below: two borders along each axis at four vertices per tile, and 14
    // single corners. A stretched frame comes to 4 + 8 + 8 + 14 = 34. A step that adds vertices
    // must raise this number.
    Strip strip(middleCount + 8 * (nc - 1) + 8 * (nd - 1) + 14);
    const auto corner = [&](int r, int k) { strip.add(P(r, k), U[k], V[r]); };

    // 1. The middle.
    if (stretching) {
        corner(1, 1);
        corner(1, 2);
        corner(2, 1);
        corner(2, 2);
    } else {
        for (size_t i = 0; i + 1 < nd; ++i) {
            // The first point of a row is given twice, as is the last one after the loop. The
            // triangles between two rows then have no area, so the rows join into one strip
            // without a visible seam.
            strip.add(G(i, 0), U[1], V[1]);
            for (size_t j = 0; j + 1 < nc; ++j) {
                // Each tile begins at the left cut of the picture again, so points on a shared
                // edge are added twice, at the same position but with different texture
                // coordinates.
                strip.add(G(i, j), U[1], V[1]);
                strip.add(G(i + 1, j), U[1], ve(i));
                strip.add(G(i, j + 1), ue(j), V[1]);
                strip.add(G(i + 1, j + 1), ue(j), ve(i));
            }
            strip.add(G(i + 1, nc - 1), ue(nc - 2), ve(i));
        }
    }
    // 2. The bottom border.
    corner(2, 1);
    // Pairs of inner and outer points, with the same u range per tile as the middle, so the
    // pattern of the border repeats in step with it.
    for (size_t j = 0; j + 1 < nc; ++j) {
        strip.add(G(nd - 1, j), U[1], V[2]);
        strip.add(Vec2(G(nd - 1, j).x(), Y[3]), U[1], 0.0f);
        strip.add(G(nd - 1, j + 1), ue(j), V[2]);
        strip.add(Vec2(G(nd - 1, j + 1).x(), Y[3]), ue(j), 0.0f);
    }
    // 3.
    corner(3, 3);
    // The first visit to the outer bottom right corner closed one half of that corner piece; the
    // other half follows after the right border. This repeat starts the jump to the top border
    // through triangles without area.
    corner(3, 3);
    corner(0, 1);
    // 4. The top border.
    for (size_t j = 0; j + 1 < nc; ++j) {
        strip.add(Vec2(G(0, j).x(), Y[0]), U[1], 1.0f);
        strip.add(G(0, j), U[1], V[1]);
        strip.add(Vec2(G(0, j + 1).x(), Y[0]), ue(j), 1.0f);
        strip.add(G(0, j + 1), ue(j), V[1]);
    }
    // 5.
    corner(0, 3);
    // Completes the top right corner piece, and the repeat below lets the strip turn back to the
    // inner edge for the right border.
    corner(1, 3);
    corner(1, 3);
    // 6. The right border.
    for (size_t i = 0; i + 1 < nd; ++i) {
        strip.add(G(i, nc - 1), U[2], V[1]);
        strip.add(Vec2(X[3], G(i, nc - 1).y()), 1.0f, V[1]);
        strip.add(G(i + 1, nc - 1), U[2], ve(i));
        strip.add(Vec2(X[3], G(i + 1, nc - 1).y()), 1.0f, ve(i));
    }
    // 7.
    corner(3, 3);
    // The bottom right corner piece is now whole. Doubling this point and the next one carries the
    // strip across to the top left without drawing anything on the way.
    corner(3, 3);
    corner(0, 0);
    corner(0, 0);
    // Together with the first two points of the left border this makes the top left corner piece.
    corner(0, 1);
    // 8. The left border, always over the whole middle height.
    for (size_t i = 0; i + 1 < nd; ++i) {
        strip.add(Vec2(X[0], G(i, 0).y()), 0.0f, V[1]);
        strip.add(G(i, 0), U[1], V[1]);
        strip.add(Vec2(X[0], G(i + 1, 0).y()), 0.0f, V[2]);
        strip.add(G(i + 1, 0), U[1], V[2]);
    }
    // 9.
    corner(3, 0);
    // The last two points close the bottom left corner piece, and with it the frame.
    corner(3, 1);
    return strip.take();
}

// What is left of the layer inside margin plus inset. A 200 by 100 layer with margins of 10 and
// insets of 5 leaves 170 by 70 at (15, 15); sides larger than the layer give a negative size.
Rect SuperFrame::contentArea(const Vec2& S, const Layout& layout) {
    const auto side = [&layout](Side s) {
        return static_cast<float>(layout.mInset[s]) + static_cast<float>(layout.mMargin[s]);
    };
    const float left = side(Left);
    const float top = side(Top);
    return Rect(left, top, S.x() - left - side(Right), S.y() - top - side(Bottom));
}

namespace {

// Tested before the content's size is used as a divisor.
bool hasArea(const Vec2& size) {
    return size.x() > 0.0f && size.y() > 0.0f;
}

Rect fittedContent(const Rect& area, const Vec2& content) {
    // The smaller ratio shows the whole content: 100 by 100 in an area of 200 by 100 keeps its
    // size and is centred, with 50 free on either side.
    const float k = std::min(area.width() / content.x(), area.height() / content.y());
    return Rect(area.x() + (area.width() - content.x() * k) * 0.5f,
                area.y() + (area.height() - content.y() * k) * 0.5f, content.x() * k, content.y() * k);
}

}  // namespace

Rect SuperFrame::frameRect(const Vec2& layerSize, const Vec2& contentSize, const Layout& layout) {
    const Rect whole(0.0f, 0.0f, layerSize.x(), layerSize.y());
    // With content scale type 2 the frame closes around the fitted content; otherwise, or when
    // there is no content to fit, it runs around the whole layer.
    if (layout.mContentScaleType != 2 || !hasArea(contentSize)) return whole;
    const Rect fit = fittedContent(contentArea(layerSize, layout), contentSize);
    const auto side = [&layout](Side s) {
        return static_cast<float>(layout.mInset[s]) + static_cast<float>(layout.mMargin[s]);
    };
    // Adds back the sides that contentArea took off. In a 400 by 200 layer with margins of 10 and
    // no insets, square content is fitted to 180 by 180 at (110, 10), so the frame is 200 by 200
    // at (100, 0).
    return Rect(fit.x() - side(Left), fit.y() - side(Top), fit.width() + side(Left) + side(Right),
                fit.height() + side(Top) + side(Bottom));
}

std::vector<float> SuperFrame::buildContentQuad(const Vec2& layerSize, const Vec2& content,
                                                const Layout& layout) {
    const int32_t type = layout.mContentScaleType;
    // Other scale types draw no content at all.
    if (type < 1 || type > 3 || !hasArea(content)) return {};
    const Rect area = contentArea(layerSize, layout);
    Strip strip(4);
    const auto quad = [&strip](const Rect& r, float u0, float v0, float u1, float v1) {
        // The upper corners take v1, as v runs upwards while y runs down.
        strip.add(r.topLeft(), u0, v1);
        strip.add(r.topRight(), u1, v1);
        strip.add(r.bottomLeft(), u0, v0);
        strip.add(r.bottomRight(), u1, v0);
    };
    if (type == 3) {
        quad(area, 0.0f, 0.0f, 1.0f, 1.0f);
    } else if (type == 1) {
        // Type 1 fills the area and crops what hangs over, half on either side. Square content of
        // 100 in an area of 200 by 100 gets k = 2, so dv is 0.25 and v runs from 0.25 to 0.75.
        const float k = std::max(area.width() / content.x(), area.height() / content.y());
        const float du = (1.0f - area.width() / (content.x() * k)) * 0.5f;
        const float dv = (1.0f - area.height() / (content.y() * k)) * 0.5f;
        quad(area, du, dv, 1.0f - du, 1.0f - dv);
    } else {
        quad(fittedContent(area, content), 0.0f, 0.0f, 1.0f, 1.0f);
    }
    return strip.take();
}

// ---- drawing ----

void SuperFrame::drawPass(std::vector<float>& vertices, GLTexture texture) {
    if (vertices.empty()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    RenderManager* root = rootManager();
    const RenderSettings* settings = root ? root->renderSettings() : nullptr;
    for (size_t i = 0; i < vertices.size(); i += kFloatsPerVertex) {
        // Changes the caller's list in place, so a list serves one pass; a second would scale it
        // again. The result is in the same scaled pixels as viewPort, which the shader subtracts
        // from.
        const Vec2 p = scaledPosition(settings, vertices[i], vertices[i + 1]);
        vertices[i] = p.x();
        vertices[i + 1] = p.y();
    }
    mVertexBuffer.upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(float), GL_STATIC_DRAW);
    GLShader& shader = *mShader;
    shader.use();
    constexpr int kStride = kFloatsPerVertex * sizeof(float);
    shader.setAttribPointer3f(0, nullptr, kStride);
    shader.setAttribPointer3f(1, reinterpret_cast<const void*>(3 * sizeof(float)), kStride);
    shader.setUniform1f("flip", texture.isFlipped() ? -1.0f : 1.0f);
    shader.setTexture("tex", GL_TEXTURE_2D, texture.id(), 0);
    shader.setUniformVec2("viewPort", mViewSize.toVec2());
    shader.setUniformMatrix4fv("uxform", mProjection.data(), 1);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
    shader.disableAttrib(0);
    shader.disableAttrib(1);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SuperFrame::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !mVertexBuffer.create()) return;
    const Vec2i layerSize = owner() ? owner()->bounds().mSize : Vec2i(width(false), height(false));
    const Vec2 S = layerSize.toVec2();
    RenderManager* root = rootManager();
    // The geometry is built at the layer's size S, while viewport and projection use this scaled
    // size.
    const Vec2i V = root ? root->renderSettings()->scaleSize(layerSize) : layerSize;

    const Picture frame = pictureOf(mFrameLayerId, input, time);
    // One layer as both is brought to the time once.
    const Picture content =
        mContentLayerId == mFrameLayerId ? frame : pictureOf(mContentLayerId, input, time);
    // The frame may depend on the content's size, so both pictures have to be fetched first, even
    // if the frame is drawn first.
    const Rect frameArea = frameRect(S, content.size, mLayout);

    gl->glEnable(GL_BLEND);
    // The shader's output is already multiplied by its alpha, so the source factor is one; using
    // the alpha here would darken soft edges.
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The projection depends on the view size alone and is kept until that changes.
    if (V != mViewSize) {
        const auto w = static_cast<float>(V.x());
        const auto h = static_cast<float>(V.y());
        mProjection.setToOrtho(-w / 2.0f, w / 2.0f, h / 2.0f, -h / 2.0f, -1.0f, 100.0f);
        mViewSize = V;
    }
    const auto framePass = [&] {
        std::vector<float> mesh = buildFrameMesh(frameArea, frame.size, mLayout);
        drawPass(mesh, frame.texture);
    };
    const auto contentPass = [&] {
        std::vector<float> quad = buildContentQuad(S, content.size, mLayout);
        drawPass(quad, content.texture);
    };
    // Order 1 puts the content over the frame, 2 puts the frame over the content, and another
    // value draws neither.
    if (mLayout.mContentOrder == 1) {
        framePass();
        contentPass();
    } else if (mLayout.mContentOrder == 2) {
        contentPass();
        framePass();
    }
}

}  // namespace KYVideoEngine::Core
