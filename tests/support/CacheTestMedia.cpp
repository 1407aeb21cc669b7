/*
 * Supplies the cache tests with a five-second sequence of two clips and with their playing time.
 */
#include "tests/support/CacheTestMedia.h"

#include <cstdlib>

namespace kytest {

KYVideoEngine::Core::VideoSequenceData blueThenGreen() {
    const std::string dir = KY_FIXTURE_DIR;
    KYVideoEngine::Core::VideoSequenceData sequence;
    sequence.mItems = {{dir + "/seq_blue_2s.mp4", 2.0}, {dir + "/seq_green_3s.mp4", 3.0}};
    return sequence;
}

double stressSeconds() {
    // Text that is no number gives 0, and playWhileSourcesComeAndGo then plays no frame.
    if (const char* text = std::getenv("KY_CACHE_THREADS_SECONDS")) return std::atof(text);
#if defined(__SANITIZE_THREAD__)
    return 20.0;
#else
    return 3.0;
#endif
}

}  // namespace kytest
