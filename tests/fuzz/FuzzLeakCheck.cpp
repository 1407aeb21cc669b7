#include "tests/fuzz/FuzzLeakCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kytest {
namespace {

std::set<std::string>& leakCheckedLoaders() {
    static std::set<std::string> names;
    return names;
}

bool everyLoaderChecked() {
    const char* text = std::getenv("KY_FUZZ_LEAKS");
    return text && std::strcmp(text, "1") == 0;
}

// Whether anything is leaked now; false where LeakSanitizer does not run
// (or runs with detect_leaks=0).
bool leaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

constexpr bool kLeakSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

}  // namespace

bool checkLeaksAfterEachInput(const std::string& loaderName) {
    leakCheckedLoaders().insert(loaderName);
    return true;
}

FuzzLeakCheck::FuzzLeakCheck(const std::string& loaderName) {
    if (!kLeakSanitizer) return;
    if (!everyLoaderChecked() && leakCheckedLoaders().count(loaderName) == 0) return;
    if (leaksNow()) {
        std::fprintf(stderr,
                     "fuzz loader %s: leaks before its first input (report above); its inputs are not "
                     "checked one by one\n",
                     loaderName.c_str());
        return;
    }
    mActive = true;
}

bool FuzzLeakCheck::inputLeakedNothing() {
    if (!mActive) return true;
    if (!leaksNow()) return true;
    // What leaked stays leaked: later inputs would be blamed for it too.
    mActive = false;
    return false;
}

}  // namespace kytest
