/*
 * Serves reads and seeks from one position over bytes in memory, kept between 0 and their count so
 * that read's unsigned subtraction cannot wrap.
 */
#include "tests/support/TestInputStream.h"

#include <algorithm>
#include <cstring>

namespace kytest {

int TestInputStream::read(void* dest, int count) {
    const size_t n = std::min(size_t(std::max(count, 0)), mBytes.size() - mPosition);
    std::memcpy(dest, mBytes.data() + mPosition, n);
    mPosition += n;
    return int(n);
}

bool TestInputStream::seek(int64_t position) {
    ++mSeeks;
    mPosition = size_t(std::clamp<int64_t>(position, 0, int64_t(mBytes.size())));
    return true;
}

}  // namespace kytest
