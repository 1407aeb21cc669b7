#include "Render/Core/Vec2.h"
