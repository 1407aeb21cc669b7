#include "Render/Template/LayerPlacement.h"

#include "Render/Core/EulerAngles.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/Quaternion.h"
#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/TransformManager.h"

namespace KYVideoEngine::Core {

namespace {

// The parent's pixel-space world matrix at the layer's in-point: flattened
// when a 3D parent carries a 2D layer.
Mat4 parentWorldMatrix(RenderLayer* layer) {
    RenderLayer* parent = layer->parentLayer();
    if (!parent) return Mat4::identity();
    const int64_t frame = layer->inPoint().frame();
    if (parent->is3D() && !layer->is3D()) return parent->pixelWorldMatrix2DAt(frame, false);
    return parent->pixelWorldMatrixAt(frame, false);
}

}  // namespace

void placeLayerAt(RenderLayer* layer, Vec2 point) {
    if (!layer) return;
    // A singular parent matrix inverts to the identity.
    Mat4 inverse;
    Mat4::invert(parentWorldMatrix(layer), inverse);
    Mat4 translation;
    translation.setToTranslation(point.x(), point.y(), 0.0f);
    const Mat4 placed = inverse * translation;

    Vec3 position;
    Quaternion rotation;
    Vec3 scale;
    Mat4::decompose(placed, position, rotation, scale);
    EulerAngles angles;
    angles.setFromQuaternion(rotation);
    const Vec3 degrees(radToDeg(angles.x()), radToDeg(angles.y()), radToDeg(angles.z()));

    layer->transform().clear();
    layer->setTransformAt(Vec3(0.0f, 0.0f, 0.0f), position, degrees, scale, 0);
}

}  // namespace KYVideoEngine::Core
