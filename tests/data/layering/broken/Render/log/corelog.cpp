#include "Render/log/corelog.h"

#include "Render/Core/DebugUtils.h"
