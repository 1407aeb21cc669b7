/*
 * Declares an empty class and includes nothing but the log header.
 */
#pragma once

#include "Render/log/corelog.h"

class Clock {};
