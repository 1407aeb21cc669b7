// Scaling of shapes, which the render settings apply for the preview. Shapes
// and their paths are built by the shape subsystem; until then no shape can
// be made, so there is nothing to scale.
#include "Render/Shape/Shape.h"

namespace KYVideoEngine::Core {

void Shape::scale(float /*sx*/, float /*sy*/) {}

}  // namespace KYVideoEngine::Core
