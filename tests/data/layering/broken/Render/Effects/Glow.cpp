#include "Render/Effects/Glow.h"

#include "Render/Template/Config.h"
#include "Render/Template/RenderContext.h"
#include "Render/text/TextBuilder.h"
