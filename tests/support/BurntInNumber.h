#pragma once

#include "tests/support/FFTestDecoder.h"

namespace kytest {

// The number burnt into a picture of the export tests' media: 16 blocks of 8
// pixels across the middle row, the lowest bit first, a light block a 1 and
// a dark one a 0 (as ffmpeg's geq writes 255 * mod(floor(n / 2^floor(X / 8)), 2)
// for a number n: a time in milliseconds, or a frame's number).
int burntInNumber(const FFTestDecoder::Picture& picture);

}  // namespace kytest
