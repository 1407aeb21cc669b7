// Mesa unloads its GL driver when the last display closes, before the leak
// check runs at exit; what the driver keeps for the process then has no
// library name left for the check's suppressions. Under AddressSanitizer
// every editor test binary keeps the driver mapped to the end.
#include <dlfcn.h>

namespace {

[[maybe_unused]] const bool gDriverKept = [] {
#if defined(__SANITIZE_ADDRESS__)
    return dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE) != nullptr;
#else
    return false;
#endif
}();

}  // namespace
