#include "Render/Core/TimeRemapper.h"

#include "RenderLayer.h"
#include "../Shape/Path.h"
