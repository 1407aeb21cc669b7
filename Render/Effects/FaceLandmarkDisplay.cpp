/*
 * Draws the input picture and then a black square on each landmark. The setters store points and
 * size under mMutex; draw runs the copy pass, takes both values out under the lock and hands its
 * own copies to drawPoints, so the point drawing never holds the mutex. drawPoints makes its
 * vertex buffer on first use and maps pixel positions to the view through an orthographic
 * projection that is kept between frames.
 */
#include "Render/Effects/FaceLandmarkDisplay.h"

#include "Render/Core/Vec2.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/GLVersion.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<FaceLandmarkDisplay> registrar(FaceLandmarkDisplay::kMatchName);

// A point (x, y), y down, becomes the centred y-up vertex of the view.
const char* const kPointVertex =
    "attribute vec2 position;\n"
    "uniform float pointSize;\n"
    "uniform highp vec2 viewPort;\n"
    "uniform vec2 offset;\n"
    "uniform mat4 projection;\n"
    "uniform lowp float flip;\n"
    "void main() {\n"
    "    vec2 v = vec2(position.x - viewPort.x * 0.5 + offset.x, viewPort.y * 0.5 - position.y + offset.y);\n"
    "    gl_Position = projection * vec4(v, 0.0, 1.0);\n"
    "    gl_Position.y *= flip;\n"
    "    gl_PointSize = pointSize;\n"
    "}\n";

const char* const kPointFragment =
    "void main() {\n"
    "    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "}\n";

// Desktop GL sizes points from gl_PointSize only with this switched on.
constexpr int kFirstDesktopVersion = 20;

std::unique_ptr<GLShader> makePointProgram() {
    auto program = std::make_unique<GLShader>(kPointVertex, kPointFragment);
    // The location is fixed here because drawPoints sets up and disables attribute 0 by number.
    program->bindAttribute("position", 0);
    return program;
}

std::unique_ptr<FullScreenRenderPass> makeCopyPass(RenderPassOwner* owner) {
    auto pass = std::make_unique<FullScreenRenderPass>(owner, false, 0, -1);
    pass->setPlainCopy(true);
    return pass;
}

}  // namespace

FaceLandmarkDisplay::FaceLandmarkDisplay(RenderLayer* owner)
    : RenderEffect(owner), mProgram(makePointProgram()), mCopyPass(makeCopyPass(owner)) {}

FaceLandmarkDisplay::FaceLandmarkDisplay(const FaceLandmarkDisplay& other)
    : RenderEffect(other), mProgram(makePointProgram()), mCopyPass(makeCopyPass(other.owner())) {
    // Keeps a setter on another thread from changing the source's points while they are copied.
    // mVertexBuffer is left at 0, so the copy makes a buffer of its own.
    std::lock_guard<std::mutex> lock(other.mMutex);
    mLandmarks = other.mLandmarks;
    mPointSize = other.mPointSize;
}

FaceLandmarkDisplay::~FaceLandmarkDisplay() {
    if (mVertexBuffer != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mVertexBuffer);
    }
}

std::string FaceLandmarkDisplay::matchName() const {
    return kMatchName;
}

void FaceLandmarkDisplay::setOwner(RenderPassOwner* owner) {
    RenderEffect::setOwner(owner);
    mCopyPass->setOwner(owner);
}

void FaceLandmarkDisplay::setLandmarks(const float* values, size_t count) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (values) {
        mLandmarks.assign(values, values + count);
    } else {
        // Null drops the points whatever count says, and later frames show just the picture.
        mLandmarks.clear();
    }
}

void FaceLandmarkDisplay::setPointSize(float size) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPointSize = size;
}

float FaceLandmarkDisplay::pointSize() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPointSize;
}

void FaceLandmarkDisplay::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_BLEND);
    // The picture goes down first, since the points are drawn over it.
    mCopyPass->render(input, time);
    std::vector<float> points;
    float pointSize = 0.0f;
    {
        // A setter that gets the lock after this block affects the next frame, not the one being
        // drawn.
        std::lock_guard<std::mutex> lock(mMutex);
        points = mLandmarks;
        pointSize = mPointSize;
    }
    // One point takes two values, so a shorter list has nothing to draw.
    if (points.size() >= 2) drawPoints(points, pointSize);
}

void FaceLandmarkDisplay::drawPoints(const std::vector<float>& points, float pointSize) {
    OpenGLSuite* gl = openGLSuite();
    if (mVertexBuffer == 0) gl->glGenBuffers(1, &mVertexBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(),
                     GL_STATIC_DRAW);
    GLShader& shader = *mProgram;
    shader.use();
    // Without a program there is nothing to draw with; the array buffer is still unbound, as on
    // the normal way out.
    if (shader.program() == 0) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    shader.setAttribPointer2f(0, nullptr, 2 * sizeof(float));
    shader.setUniform1f("pointSize", pointSize);
    const PreviewScale scale(*this);
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const Vec2 origin = scale.scaleVec2(bounds.mOrigin);
    // The origin counts y downward while the shader's offset counts it upward, so a scaled origin
    // of (10, 20) is sent as (10, -20).
    shader.setUniform2f("offset", origin.x(), -origin.y());
    const Vec2i view = scale.scaleSize(bounds.mSize);
    // mProjectionSize records what mProjection was built for, so the two must change together.
    if (view != mProjectionSize) {
        const float w = static_cast<float>(view.x());
        const float h = static_cast<float>(view.y());
        mProjection.setToOrtho(-w / 2.0f, w / 2.0f, h / 2.0f, -h / 2.0f, -1.0f, 100.0f);
        mProjectionSize = view;
    }
    // The copy pass has already turned an input stored bottom-up the right
    // way up, so the points are never mirrored.
    shader.setUniform1f("flip", 1.0f);
    shader.setUniformMatrix4fv("projection", mProjection.data(), 1);
    // The shader uses this to centre the points and turn y up: in a 200 by 100 view with no
    // offset, point (50, 20) becomes (50 - 100, 50 - 20) = (-50, 30).
    shader.setUniform2f("viewPort", static_cast<float>(view.x()), static_cast<float>(view.y()));
    const bool desktop = glVersionCode() >= kFirstDesktopVersion;
    if (desktop) gl->glEnable(GL_PROGRAM_POINT_SIZE);
    // The integer division drops a trailing odd value: 7 floats draw 3 points.
    gl->glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 2));
    if (desktop) gl->glDisable(GL_PROGRAM_POINT_SIZE);
    shader.disableAttrib(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace KYVideoEngine::Core
