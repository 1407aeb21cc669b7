// The shape JSON as the engine reads it: loaded into a Shape, measured,
// split and trimmed, flattened, turned into a polygon and clipped, and drawn
// with a fill and a stroke into a stencil target.
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/FlattenShape.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Polygon.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapeFillCache.h"
#include "Render/Shape/ShapeStrokeCache.h"
#include "Render/Shape/StrokeJoin.h"
#include "tests/fuzz/FuzzLoader.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kTarget = 64;

void measure(Shape& shape) {
    shape.update();
    (void)shape.bounds();
    (void)shape.length();
    ShapePair halves = shape.split(0.5f);
    delete halves.first;
    delete halves.second;
    delete shape.trim(0.25f, 0.75f);
    // Crossings of two paths are a search over every pair of their
    // segments (nothing in the engine asks for them on a loaded shape): met
    // here on small paths only.
    std::vector<Vec2> crossings;
    if (shape.paths().size() >= 2 && shape.paths()[0]->segmentCount() <= 16 &&
        shape.paths()[1]->segmentCount() <= 16)
        shape.paths()[0]->intersections(*shape.paths()[1], &crossings);
    float y = 0.0f;
    if (!shape.paths().empty()) shape.paths()[0]->yAtX(10.0f, &y, 32);
}

void clip(Shape& shape) {
    Polygon polygon;
    polygon.fromShape(&shape, 0.25f);
    (void)polygon.area();
    (void)polygon.contains(Vec2(10.0f, 10.0f));
    std::vector<Polygon*> results;
    polygon.unite(results);
    polygon.offset(results, 2.0f);
    for (Polygon* result : results) delete result;
    delete polygon.toShape(1.0f);
}

void draw(Shape& shape) {
    if (!kytest::GLTestEnvironment::context()) return;
    GLRenderDestination target(kTarget, kTarget);
    StencilBuffer stencil(kTarget, kTarget);
    target.bind();
    target.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(stencil.id()), false);
    const std::unique_ptr<Brush> fill(Brush::solidColor(Color(1, 0, 0, 1)));
    const std::unique_ptr<Brush> stroke(Brush::solidColor(Color(0, 0, 1, 1)));
    DrawableShape drawable(nullptr, false);
    drawable.setWidth(kTarget);
    drawable.setHeight(kTarget);
    drawable.setShape(&shape);
    drawable.setFillBrush(fill.get());
    drawable.setStrokeBrush(stroke.get());
    drawable.setAntiAlias(true);
    drawable.setLineJoin(static_cast<int>(StrokeJoin::Miter));
    drawable.setStrokeWidth(3.0f);
    drawable.render(GLTexture(), TimeUnit());
    drawable.setInverted(true);
    drawable.markDirty();
    drawable.render(GLTexture(), TimeUnit());
    openGLSuite()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

KY_FUZZ_LOADER(shape_json, kytest::FuzzFormat::kJson, 300, [] { return kytest::fuzzSeedFiles("shape"); })
(const std::string& input, kytest::FuzzScratch&) {
    rapidjson::Document document;
    if (!parseJsonDocument(document, input)) return;
    Shape shape;
    shape.load(document);
    // The mask pass scales loaded shapes by the preview scale.
    const std::unique_ptr<Shape> scaled(shape.clone());
    scaled->scale(0.5f, 0.5f);
    measure(shape);
    FlattenShape flatten;
    flatten.build(&shape, 1.0f);
    clip(shape);
    draw(shape);
    draw(*scaled);
}
