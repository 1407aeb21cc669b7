#pragma once

#include <locale.h>

namespace KYVideoEngine::Core {

// Switches the calling thread to the C locale for its lifetime, so that
// numbers written or read as text ("%f", strtod) always use a point, whatever
// locale the host program set.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t mPrevious;
};

}  // namespace KYVideoEngine::Core
