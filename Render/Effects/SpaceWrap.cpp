/*
 * Holds the setup and matrix steps that the 3D wraps have in common. An effect makes its program
 * and camera once, then for a draw multiplies the result of followCompositionCamera by modelMatrix
 * to get the matrix for its vertices. The camera passed in keeps its viewport and focal length
 * between calls.
 */
#include "Render/Effects/SpaceWrap.h"

#include "Render/Core/EulerAngles.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Effects/GeneralEffectBase.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

std::unique_ptr<GLShader> makeSpaceShader(std::string vertexSource, std::string fragmentSource) {
    auto shader = std::make_unique<GLShader>(std::move(vertexSource), std::move(fragmentSource));
    // These locations must match the numbers the effects pass when they set their attribute
    // pointers.
    shader->bindAttribute("position", 0);
    shader->bindAttribute("input_uv", 1);
    return shader;
}

std::unique_ptr<RenderCameraLayer> makeOwnCamera(RenderLayer* owner) {
    auto camera = std::make_unique<RenderCameraLayer>(owner ? owner->parentComp() : nullptr);
    camera->setClipPlanes(RenderCameraLayer::kDefaultNear, RenderCameraLayer::kDefaultFar, false);
    return camera;
}

Mat4 modelMatrix(const Vec3& position, const Vec3& rotationDegrees, const Vec3& scale) {
    Quaternion rotation;
    rotation.setFromEuler(EulerAngles(degToRad(rotationDegrees.x()), degToRad(rotationDegrees.y()),
                                      degToRad(rotationDegrees.z()), EulerAngles::kXYZ));
    Mat4 model;
    model.compose(position, rotation, scale);
    return model;
}

Mat4 followCompositionCamera(RenderCameraLayer& own, RenderComp* comp, const Vec2i& viewport) {
    // A viewport without an area has no aspect to take.
    if (viewport.x() > 0 && viewport.y() > 0) own.setViewportSize(viewport.x(), viewport.y(), false);
    RenderCameraLayer* camera = comp ? comp->activeCamera() : nullptr;
    // With no camera to follow there is no view to undo, so the model is placed directly in the
    // space of the effect's own camera.
    if (!camera) {
        own.rebuildProjection();
        return own.cameraMatrix();
    }
    own.setFocalLength(camera->focalLength(), true);
    Mat4 view;
    // The world matrix places the camera in the scene; its inverse brings the scene in front of
    // the camera.
    Mat4::invert(camera->worldMatrix(false), view);
    return own.cameraMatrix() * view;
}

void readVec3(const EffectParameter* x, const EffectParameter* y, const EffectParameter* z, int64_t frame,
              Vec3& out, bool percent) {
    // Starting from the present components keeps a coordinate whose parameter is absent.
    float values[3] = {out.x(), out.y(), out.z()};
    GeneralEffectBase::updateFloat(x, frame, values[0], percent);
    GeneralEffectBase::updateFloat(y, frame, values[1], percent);
    GeneralEffectBase::updateFloat(z, frame, values[2], percent);
    out = Vec3(values[0], values[1], values[2]);
}

}  // namespace KYVideoEngine::Core
