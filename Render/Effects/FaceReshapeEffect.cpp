/*
 * Reshapes faces in a single fragment shader pass. Strengths and faces are stored under mMutex;
 * draw copies them out, picks the plain copy program when there are no faces, and otherwise has
 * drawFaces send everything as uniforms. The shader works backwards: for each output pixel it
 * moves a sampling position p through the enabled changes of one face after another, then reads
 * the input once at the final p. Each change therefore starts from the p left by the one before,
 * and reordering them alters the picture.
 */
#include "Render/Effects/FaceReshapeEffect.h"

#include <algorithm>
#include <cmath>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<FaceReshapeEffect> registrar(FaceReshapeEffect::kMatchName);

// Work happens in the landmarks' pixels (origin top left). Every change is
// skipped at strength 0, so a face with all strengths 0 moves nothing, and
// every weight that divides is held at 1e-3 or more.
const char* const kHead =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec2 viewPort;\n"
    "uniform float faceShaveStrength;\n"
    "uniform float faceSlimStrength;\n"
    "uniform float chinChangeStrength;\n"
    "uniform float eyeEnlargeStrength;\n"
    "uniform float mouthAdjustStrength;\n"
    "uniform float noseLengthStrength;\n"
    "uniform float noseWidthStrength;\n"
    "uniform float foreHeadEnlargeStrength;\n"
    "uniform int numFaces;\n"
    "uniform vec2 leftEyeCenter1;\n"
    "uniform vec2 rightEyeCenter1;\n"
    "uniform vec2 landmarks1[68];\n"
    "uniform float eyeDistance1;\n"
    "uniform vec2 leftEyeCenter2;\n"
    "uniform vec2 rightEyeCenter2;\n"
    "uniform vec2 landmarks2[68];\n"
    "uniform float eyeDistance2;\n"
    "uniform vec2 leftEyeCenter3;\n"
    "uniform vec2 rightEyeCenter3;\n"
    "uniform vec2 landmarks3[68];\n"
    "uniform float eyeDistance3;\n"
    "const float HALF_PI = 1.5707963;\n"
    "const float TWO_PI = 6.2831853;\n"
    // The content about origin moves toward target, its weight falling
    // linearly to 0 at the radius.
    "vec2 warp(vec2 p, vec2 origin, vec2 target, float radius) {\n"
    "    return p - (target - origin) * clamp(1.0 - length(p - origin) / max(radius, 1e-5), 0.0, 1.0);\n"
    "}\n"
    "float scaleWeight(float w, float s) {\n"
    "    return clamp(1.0 - 0.12 * abs(s) * (1.0 - w * w), 0.001, 1.0);\n"
    "}\n"
    // Positive strengths magnify the inside of the circle.
    "vec2 radialScale(vec2 p, vec2 c, float r, float s) {\n"
    "    if (s == 0.0) return p;\n"
    "    float w = scaleWeight(length(p - c) / max(r, 1e-5), s);\n"
    "    return s < 0.0 ? c + (p - c) / w : c + (p - c) * w;\n"
    "}\n"
    // The distance of q from the ellipse of semi-axes ab about the origin,
    // relative to the nearest point's distance from the centre, positive
    // inside: the nearest point solves a quartic in closed form.
    "float ellipseDistance(vec2 q, vec2 ab) {\n"
    "    q = abs(q);\n"
    "    if (q.x > q.y) {\n"
    "        q = q.yx;\n"
    "        ab = ab.yx;\n"
    "    }\n"
    "    float l = ab.y * ab.y - ab.x * ab.x;\n"
    "    if (abs(l) < 1e-6) return (ab.x - length(q)) / ab.x;\n"
    "    float m = ab.x * q.x / l;\n"
    "    float m2 = m * m;\n"
    "    float n = ab.y * q.y / l;\n"
    "    float n2 = n * n;\n"
    "    float c = (m2 + n2 - 1.0) / 3.0;\n"
    "    float c3 = c * c * c;\n"
    "    float qq = c3 + m2 * n2 * 2.0;\n"
    "    float d = c3 + m2 * n2;\n"
    "    float g = m + m * n2;\n"
    "    float co;\n"
    "    if (d < 0.0) {\n"
    "        float h = acos(qq / c3) / 3.0;\n"
    "        float s = cos(h);\n"
    "        float t = sin(h) * sqrt(3.0);\n"
    "        float rx = sqrt(-c * (s + t + 2.0) + m2);\n"
    "        float ry = sqrt(-c * (s - t + 2.0) + m2);\n"
    "        co = (ry + sign(l) * rx + abs(g) / (rx * ry) - m) / 2.0;\n"
    "    } else {\n"
    "        float h = 2.0 * m * n * sqrt(d);\n"
    "        float s = sign(qq + h) * pow(abs(qq + h), 1.0 / 3.0);\n"
    "        float u = sign(qq - h) * pow(abs(qq - h), 1.0 / 3.0);\n"
    "        float rx = -s - u - c * 4.0 + 2.0 * m2;\n"
    "        float ry = (s - u) * sqrt(3.0);\n"
    "        float rm = sqrt(rx * rx + ry * ry);\n"
    "        co = (ry / sqrt(rm - rx) + 2.0 * g / rm - m) / 2.0;\n"
    "    }\n"
    "    vec2 r = ab * vec2(co, sqrt(max(1.0 - co * co, 0.0)));\n"
    "    return length(r - q) / max(length(r), 1e-6) * sign(r.y - q.y);\n"
    "}\n"
    "vec2 mouth(vec2 p, vec2 centre, float vl, float hl, float s) {\n"
    "    if (min(vl, hl) < 1e-3) return p;\n"
    "    float w = clamp(ellipseDistance(p - centre, vec2(hl, vl)), -2.0, 2.0);\n"
    "    w = scaleWeight(w, s);\n"
    "    return s < 0.0 ? centre + (p - centre) / w : centre + (p - centre) * w;\n"
    "}\n"
    // point turned about centre by -angle.
    "vec2 rot(vec2 point, float angle, vec2 centre) {\n"
    "    vec2 v = point - centre;\n"
    "    float c = cos(-angle);\n"
    "    float s = sin(-angle);\n"
    "    return centre + vec2(v.x * c - v.y * s, v.x * s + v.y * c);\n"
    "}\n"
    "float ang(vec2 a, vec2 b) {\n"
    "    return -atan(b.y - a.y, b.x - a.x);\n"
    "}\n"
    "float fixAngle(float t) {\n"
    "    return t < 0.0 ? t + TWO_PI : t;\n"
    "}\n"
    "void main() {\n"
    "    vec2 p = textureCoords * viewPort;\n"
    "    p.y = viewPort.y - p.y;\n";

// One face: @L its points, @E its eye distance, @LE and @RE its eye
// centres.
const char* const kFace =
    "    if (numFaces >= @N) {\n"
    "        float E = @E;\n"
    "        if (mouthAdjustStrength != 0.0) {\n"
    "            vec2 mc = vec2((@L[48].x + @L[54].x) * 0.5, (@L[51].y + @L[57].y) * 0.5);\n"
    "            p = mouth(p, mc, length(mc - @L[51]), 0.6 * length(mc - @L[54]), mouthAdjustStrength);\n"
    "        }\n"
    "        if (noseWidthStrength != 0.0) {\n"
    "            float k = 0.12 * noseWidthStrength;\n"
    "            float r = 0.8 * length(@L[31] - @L[35]);\n"
    "            vec2 nc = (@L[30] + @L[33]) * 0.5;\n"
    "            p = warp(p, @L[31], @L[31] + (nc - @L[31]) * k, r);\n"
    "            p = warp(p, @L[35], @L[35] + (nc - @L[35]) * k, r);\n"
    "        }\n"
    "        if (noseLengthStrength != 0.0) {\n"
    "            float k = 0.2 * noseLengthStrength;\n"
    "            float r = 1.2 * max(length(@L[29] - @L[31]), length(@L[29] - @L[33]));\n"
    "            p = warp(p, @L[30], @L[30] + (@L[29] - @L[30]) * k, r);\n"
    "        }\n"
    "        if (faceSlimStrength != 0.0) {\n"
    "            float k = 0.05 * faceSlimStrength;\n"
    "            p = warp(p, @L[2], @L[2] + (@L[28] - @L[2]) * k, E);\n"
    "            p = warp(p, @L[14], @L[14] + (@L[28] - @L[14]) * k, E);\n"
    "            p = warp(p, @L[5], @L[5] + (@L[30] - @L[5]) * k * 0.6, 0.8 * E);\n"
    "            p = warp(p, @L[11], @L[11] + (@L[30] - @L[11]) * k * 0.6, 0.8 * E);\n"
    "        }\n"
    "        if (faceShaveStrength != 0.0) {\n"
    "            float k = 0.12 * faceShaveStrength;\n"
    "            vec2 cc = (@L[8] + @L[57]) * 0.5;\n"
    "            p = warp(p, @L[6], @L[6] + (cc - @L[6]) * k, E);\n"
    "            p = warp(p, @L[10], @L[10] + (cc - @L[10]) * k, E);\n"
    "        }\n"
    "        if (chinChangeStrength != 0.0) {\n"
    "            float k = 0.08 * chinChangeStrength;\n"
    "            p = warp(p, @L[8], @L[8] + (@L[30] - @L[8]) * k, 1.25 * E);\n"
    "        }\n"
    "        if (eyeEnlargeStrength != 0.0) {\n"
    "            p = radialScale(p, @LE + 0.05 * (@RE - @LE), 0.33 * E, eyeEnlargeStrength);\n"
    "            p = radialScale(p, @RE + 0.05 * (@LE - @RE), 0.33 * E, eyeEnlargeStrength);\n"
    "        }\n"
    "        if (foreHeadEnlargeStrength != 0.0) {\n"
    "            vec2 m = (@L[19] + @L[24]) * 0.5;\n"
    "@FOREHEAD"
    "        }\n"
    "    }\n";

// The first face's forehead is lifted: the temples pulled toward the brows'
// middle, the top corners toward the top centre.
const char* const kForeheadLift =
    "            float k = 0.05 * foreHeadEnlargeStrength;\n"
    "            vec2 top = rot(m + 0.8 * (@L[19] - m), -HALF_PI, m);\n"
    "            vec2 t1 = @L[19] - 0.8 * (m - @L[19]);\n"
    "            vec2 topLeft = rot(t1 + 0.6 * (m - t1), HALF_PI, t1);\n"
    "            vec2 t2 = @L[24] - 0.8 * (m - @L[24]);\n"
    "            vec2 topRight = rot(t2 + 0.6 * (m - t2), -HALF_PI, t2);\n"
    "            p = warp(p, @L[0], @L[0] + (m - @L[0]) * k, E);\n"
    "            p = warp(p, @L[16], @L[16] + (m - @L[16]) * k, E);\n"
    "            p = warp(p, topLeft, topLeft + (top - topLeft) * k, E);\n"
    "            p = warp(p, topRight, topRight + (top - topRight) * k, E);\n";

// The others' is enlarged: a radial scale above the brows, fading out
// toward the sides.
const char* const kForeheadEnlarge =
    "            vec2 c = rot(m + 0.3 * (@L[19] - m), -HALF_PI, m);\n"
    "            float r = 0.6 * length(@L[0] - @L[16]);\n"
    "            float left = fixAngle(ang(m, @L[19]));\n"
    "            float right = ang(m, @L[24]);\n"
    "            float a = ang(c, p);\n"
    "            float fa = fixAngle(a);\n"
    "            float middle = fixAngle(ang(m, c));\n"
    "            float leftWeight = 1.0 - smoothstep(left - 0.7, left, fa);\n"
    "            float rightWeight = smoothstep(right, right + 0.7, a);\n"
    "            float w = (fa < middle || (a >= -HALF_PI && a < HALF_PI)) ? rightWeight : leftWeight;\n"
    "            p = radialScale(p, c, r, foreHeadEnlargeStrength * w);\n";

// p counts y downward from the top, so y is turned up again and the result divided by viewPort to
// give a texture coordinate: with viewPort (200, 100), p (50, 20) samples (0.25, 0.8).
const char* const kTail =
    "    gl_FragColor = texture2D(texture, vec2(p.x, viewPort.y - p.y) / viewPort);\n"
    "}\n";

// Replaces every occurrence from left to right. The search resumes behind the inserted text, so a
// replacement that contains from is not expanded again. from must not be empty, or it would match
// at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string faceBlock(int n) {
    std::string block = kFace;
    // Goes first because the inserted forehead text has @L markers of its own, which the
    // replacements below fill in.
    replaceAll(block, "@FOREHEAD", n == 1 ? kForeheadLift : kForeheadEnlarge);
    const std::string digit = std::to_string(n);
    replaceAll(block, "@N", digit);
    // Must come before @L, which is a prefix of it: for face 1, replacing @L first would turn @LE
    // into landmarks1E.
    replaceAll(block, "@LE", "leftEyeCenter" + digit);
    replaceAll(block, "@RE", "rightEyeCenter" + digit);
    replaceAll(block, "@L", "landmarks" + digit);
    replaceAll(block, "@E", "eyeDistance" + digit);
    return block;
}

// Point 36 is read from floats 72 and 73. The index is not checked here, so values must hold at
// least 2 * index + 2 floats; addFace tests the count before it calls this.
Vec2 pointOf(const std::vector<float>& values, size_t index) {
    return Vec2(values[2 * index], values[2 * index + 1]);
}

}  // namespace

// Both programs share one vertex stage, so draw can send either through the same bind and
// drawAndUnbind calls.
FaceReshapeEffect::FaceReshapeEffect(RenderLayer* owner)
    : RenderEffect(owner),
      mProgram(makeQuadShader(effectVertexShader(), reshapeFragmentSource())),
      mCopyProgram(makeQuadShader(effectVertexShader(), kQuadCopyFragmentSource)) {}

// Only the strengths are taken over, under the source's lock. The faces are not, so the copy shows
// the plain picture until addFace is called on it.
FaceReshapeEffect::FaceReshapeEffect(const FaceReshapeEffect& other)
    : RenderEffect(other),
      mProgram(makeQuadShader(effectVertexShader(), reshapeFragmentSource())),
      mCopyProgram(makeQuadShader(effectVertexShader(), kQuadCopyFragmentSource)),
      mVertexBuffer(other.mVertexBuffer) {
    std::lock_guard<std::mutex> lock(other.mMutex);
    mStrengths = other.mStrengths;
}

FaceReshapeEffect::~FaceReshapeEffect() = default;

std::string FaceReshapeEffect::matchName() const {
    return kMatchName;
}

// The warp helper subtracts the wanted movement from p, so the content appears to follow it. With
// origin (100, 100), target (110, 100) and radius 50, the pixel at the origin samples (90, 100),
// the one at (125, 100) has weight 0.5 and samples (120, 100), and pixels 50 or more away stay
// put. radialScale multiplies the distance from the centre instead: at strength 1 and radius 50, a
// pixel 25 away has factor 1 - 0.12 * 0.75 = 0.91 and samples 22.75 away, which magnifies.
std::string FaceReshapeEffect::reshapeFragmentSource() {
    std::string text = kHead;
    // kHead declares the per-face uniforms for faces 1 to 3, so a larger kDrawnFaces also needs
    // new declarations there.
    for (int n = 1; n <= kDrawnFaces; ++n) text += faceBlock(n);
    text += kTail;
    return text;
}

// The member pointer lets the eight public setters share one locked write. The value is stored
// without clamping; in the shader 0 switches a change off and a negative value reverses its
// direction.
void FaceReshapeEffect::setStrength(float Strengths::*field, float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStrengths.*field = value;
}

// Strength 1 pulls points 6 and 10 by 12% of the way toward the midpoint of points 8 and 57,
// fading out at one eye distance.
void FaceReshapeEffect::setFaceShaveStrength(float value) {
    setStrength(&Strengths::faceShave, value);
}
// Scales a circle of 0.33 eye distances around each eye, centred 5% of the way toward the other
// eye.
void FaceReshapeEffect::setEyeEnlargeStrength(float value) {
    setStrength(&Strengths::eyeEnlarge, value);
}
// Strength 1 pulls point 8 by 8% of the way toward point 30, within 1.25 eye distances.
void FaceReshapeEffect::setChinChangeStrength(float value) {
    setStrength(&Strengths::chinChange, value);
}
// Strength 1 pulls points 2 and 14 by 5% of the way toward point 28, and points 5 and 11 by 0.05 *
// 0.6 = 3% toward point 30 within a smaller radius.
void FaceReshapeEffect::setFaceSlimStrength(float value) {
    setStrength(&Strengths::faceSlim, value);
}
// Scales around an ellipse fitted to the mouth points. The weight is 0 on the outline, where the
// scaling is strongest, and the effect fades both toward the centre and away from the mouth. An
// ellipse with a semi-axis under 1e-3 is left alone.
void FaceReshapeEffect::setMouthAdjustStrength(float value) {
    setStrength(&Strengths::mouthAdjust, value);
}
// Strength 1 pulls point 30 by 20% of the way toward point 29, so positive values shorten.
void FaceReshapeEffect::setNoseLengthStrength(float value) {
    setStrength(&Strengths::noseLength, value);
}
// Strength 1 pulls points 31 and 35 by 12% of the way toward the midpoint of points 30 and 33, so
// positive values narrow.
void FaceReshapeEffect::setNoseWidthStrength(float value) {
    setStrength(&Strengths::noseWidth, value);
}
// One strength drives two methods: face 1 gets four warps, and later faces get a radial scale
// weighted by the angle around its centre.
void FaceReshapeEffect::setForeheadEnlargeStrength(float value) {
    setStrength(&Strengths::foreheadEnlarge, value);
}

// Builds the face completely before taking the lock, so draw never meets one half filled. Null or
// empty input adds nothing.
void FaceReshapeEffect::addFace(const float* values, size_t count) {
    if (count == 0 || !values) return;
    auto face = std::make_unique<FaceInfo>();
    face->mLandmarks.assign(values, values + count);
    // Other counts are still stored as a face, but the eye centres and distance keep the defaults
    // of FaceInfo.
    if (count == kLandmarkFloats) {
        const std::vector<float>& l = face->mLandmarks;
        // Each centre is the midpoint of two points: (100, 200) and (140, 200) give (120, 200).
        // With the other centre at (220, 200) the eye distance is 100.
        face->mLeftEyeCenter = (pointOf(l, 36) + pointOf(l, 39)) * 0.5f;
        face->mRightEyeCenter = (pointOf(l, 42) + pointOf(l, 45)) * 0.5f;
        const Vec2 between = face->mRightEyeCenter - face->mLeftEyeCenter;
        // Many of the shader's radii are multiples of this distance, so the area changed grows
        // with the face.
        face->mEyeDistance = std::sqrt(between.x() * between.x() + between.y() * between.y());
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mFaces.push_back(std::move(face));
}

void FaceReshapeEffect::clearFaces() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFaces.clear();
}

size_t FaceReshapeEffect::faceCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFaces.size();
}

// Returns a copy, which stays valid after clearFaces; an index past the end gives a default
// FaceInfo.
FaceReshapeEffect::FaceInfo FaceReshapeEffect::face(size_t index) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return index < mFaces.size() ? *mFaces[index] : FaceInfo();
}

void FaceReshapeEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    Strengths strengths;
    std::vector<FaceInfo> faces;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        strengths = mStrengths;
        // Faces are drawn in the order they were added; those past kDrawnFaces stay stored and
        // count in faceCount.
        const size_t drawn = std::min(mFaces.size(), static_cast<size_t>(kDrawnFaces));
        // Whole faces are copied, not pointers, so clearFaces on another thread can't free what
        // this frame is drawing.
        for (size_t i = 0; i < drawn; ++i) faces.push_back(*mFaces[i]);
    }
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDisable(GL_DEPTH_TEST);
    // The reshape program divides by viewPort, which only drawFaces sets, so a frame without faces
    // has to use the copy program.
    GLShader& shader = faces.empty() ? *mCopyProgram : *mProgram;
    // drawFaces sets uniforms on the program that bind puts in use, so it has to stay between bind
    // and the draw.
    if (!mVertexBuffer.bind(shader, input)) return;
    if (!faces.empty()) drawFaces(shader, strengths, faces);
    mVertexBuffer.drawAndUnbind(shader);
}

void FaceReshapeEffect::drawFaces(GLShader& shader, const Strengths& s, const std::vector<FaceInfo>& faces) {
    // The shader turns texture coordinates into positions with this size and compares them with
    // the landmarks, so it is the unscaled content box that the points refer to. As the final p is
    // divided by the same size, the output resolution doesn't matter.
    const Vec2i view = owner() ? owner()->bounds().mSize : Vec2i();
    shader.setUniform2f("viewPort", static_cast<float>(view.x()), static_cast<float>(view.y()));
    shader.setUniform1f("faceShaveStrength", s.faceShave);
    shader.setUniform1f("faceSlimStrength", s.faceSlim);
    shader.setUniform1f("chinChangeStrength", s.chinChange);
    shader.setUniform1f("eyeEnlargeStrength", s.eyeEnlarge);
    shader.setUniform1f("mouthAdjustStrength", s.mouthAdjust);
    shader.setUniform1f("noseLengthStrength", s.noseLength);
    shader.setUniform1f("noseWidthStrength", s.noseWidth);
    shader.setUniform1f("foreHeadEnlargeStrength", s.foreheadEnlarge);
    for (size_t i = 0; i < faces.size(); ++i) {
        const FaceInfo& face = faces[i];
        // Uniform names count from 1, matching the digits that faceBlock writes: faces[0] fills
        // landmarks1.
        const std::string n = std::to_string(i + 1);
        // A face of fewer points reads zeros for the rest.
        float points[kLandmarkFloats] = {};
        // A longer list is cut at kLandmarkFloats, the size of the array.
        std::copy_n(face.mLandmarks.begin(), std::min(face.mLandmarks.size(), kLandmarkFloats), points);
        shader.setUniformVec2("leftEyeCenter" + n, face.mLeftEyeCenter);
        shader.setUniformVec2("rightEyeCenter" + n, face.mRightEyeCenter);
        // The count is in points, not floats, hence the division by 2.
        shader.setUniform2fv("landmarks" + n, points, static_cast<int>(kLandmarkFloats / 2));
        shader.setUniform1f("eyeDistance" + n, face.mEyeDistance);
    }
    // Blocks numbered above this are skipped. When a frame with three faces is followed by one
    // with a single face, the old values in landmarks2 and landmarks3 remain set but have no
    // effect.
    shader.setUniform1i("numFaces", static_cast<int>(faces.size()));
}

}  // namespace KYVideoEngine::Core
