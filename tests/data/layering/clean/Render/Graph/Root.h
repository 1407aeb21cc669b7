#pragma once

#include "Render/Media/Source.h"
#include "Render/Template/Config.h"

class Root {};
