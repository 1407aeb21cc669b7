#include "Render/Core/Clock.h"

#include <chrono>

#include "Render/log/corelog.h"
