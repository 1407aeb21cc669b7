// Scaling of shapes, which the render settings apply for the preview, and the
// members that carry the class's vtable and type information (the sanitizer
// build checks the dynamic type of every shape it is called on). Shapes and
// their paths are built by the shape subsystem; until then no shape can be
// made, so there is nothing to scale, rebuild or free.
#include "Render/Shape/Shape.h"

namespace KYVideoEngine::Core {

Shape::~Shape() = default;

void Shape::rebuildCache() {}

void Shape::scale(float /*sx*/, float /*sy*/) {}

}  // namespace KYVideoEngine::Core
