#include "Render/Shape/DrawableShape.h"

#include "Render/GL/RenderPass.h"
#include "Render/Graph/TransformManager.h"
