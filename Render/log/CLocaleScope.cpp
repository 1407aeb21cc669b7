#include "Render/log/CLocaleScope.h"

namespace KYVideoEngine::Core {
namespace {

locale_t cLocale() {
    // Made once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

CLocaleScope::CLocaleScope() : mPrevious(uselocale(cLocale())) {}

CLocaleScope::~CLocaleScope() { uselocale(mPrevious); }

}  // namespace KYVideoEngine::Core
