/*
 * Reads a 16-bit number out of a decoded picture by thresholding one pixel in each block.
 */
#include "tests/support/BurntInNumber.h"

namespace kytest {

int burntInNumber(const FFTestDecoder::Picture& picture) {
    int number = 0;
    for (int bit = 0; bit < 16; ++bit) {
        // Samples mid-block, away from blurred edges; bit 15 reads x = 124, so the picture needs
        // 125 columns.
        const uint8_t* p = picture.pixel(bit * 8 + 4, picture.height / 2);
        if ((p[0] + p[1] + p[2]) / 3 > 128) number |= 1 << bit;
    }
    return number;
}

}  // namespace kytest
