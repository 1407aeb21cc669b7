/*
 * Declares an empty class that TextSource derives from, and includes the clock's header.
 */
#pragma once

#include "Render/Core/Clock.h"

class Source {};
