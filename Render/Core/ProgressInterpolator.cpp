#include "Render/Core/ProgressInterpolator.h"
#include "Render/Core/BackEaseInInterpolator.h"
#include "Render/Core/BackEaseInOutInterpolator.h"
#include "Render/Core/BackEaseOutInterpolator.h"
#include "Render/Core/BounceInInterpolator.h"
#include "Render/Core/BounceInOutInterpolator.h"
#include "Render/Core/BounceOutInterpolator.h"
#include "Render/Core/CircualInInterpolator.h"
#include "Render/Core/CircualInOutInterpolator.h"
#include "Render/Core/CircualOutInterpolator.h"
#include "Render/Core/CubicInInterpolator.h"
#include "Render/Core/CubicInOutInterpolator.h"
#include "Render/Core/CubicOutInterpolator.h"
#include "Render/Core/ElasticInInterpolator.h"
#include "Render/Core/ElasticInOutInterpolator.h"
#include "Render/Core/ElasticOutInterpolator.h"
#include "Render/Core/ExponentialInInterpolator.h"
#include "Render/Core/ExponentialInOutInterpolator.h"
#include "Render/Core/ExponentialOutInterpolator.h"
#include "Render/Core/HoldInterpolator.h"
#include "Render/Core/QuadraticEaseInInterpolator.h"
#include "Render/Core/QuadraticEaseInOutInterpolator.h"
#include "Render/Core/QuadraticEaseOutInterpolator.h"
#include "Render/Core/QuarticInInterpolator.h"
#include "Render/Core/QuarticInOutInterpolator.h"
#include "Render/Core/QuarticOutInterpolator.h"
#include "Render/Core/QuinticInInterpolator.h"
#include "Render/Core/QuinticInOutInterpolator.h"
#include "Render/Core/QuinticOutInterpolator.h"
#include "Render/Core/SineInInterpolator.h"
#include "Render/Core/SineInOutInterpolator.h"
#include "Render/Core/SineOutInterpolator.h"

namespace KYVideoEngine::Core {

ProgressInterpolator::~ProgressInterpolator() = default;

float ProgressInterpolator::interpolate(float progress) const {
    return progress;
}

std::unique_ptr<ProgressInterpolator> createInterpolator(unsigned type) {
    switch (type) {
        case 0:
            return std::make_unique<HoldInterpolator>();
        case 1:
            return std::make_unique<ProgressInterpolator>();
        case 2:
            return std::make_unique<QuadraticEaseInInterpolator>();
        case 3:
            return std::make_unique<QuadraticEaseOutInterpolator>();
        case 4:
            return std::make_unique<QuadraticEaseInOutInterpolator>();
        case 5:
            return std::make_unique<CubicInInterpolator>();
        case 6:
            return std::make_unique<CubicOutInterpolator>();
        case 7:
            return std::make_unique<CubicInOutInterpolator>();
        case 8:
            return std::make_unique<QuarticInInterpolator>();
        case 9:
            return std::make_unique<QuarticOutInterpolator>();
        case 10:
            return std::make_unique<QuarticInOutInterpolator>();
        case 11:
            return std::make_unique<QuinticInInterpolator>();
        case 12:
            return std::make_unique<QuinticOutInterpolator>();
        case 13:
            return std::make_unique<QuinticInOutInterpolator>();
        case 14:
            return std::make_unique<SineInInterpolator>();
        case 15:
            return std::make_unique<SineOutInterpolator>();
        case 16:
            return std::make_unique<SineInOutInterpolator>();
        case 17:
            return std::make_unique<CircualInInterpolator>();
        case 18:
            return std::make_unique<CircualOutInterpolator>();
        case 19:
            return std::make_unique<CircualInOutInterpolator>();
        case 20:
            return std::make_unique<ExponentialInInterpolator>();
        case 21:
            return std::make_unique<ExponentialOutInterpolator>();
        case 22:
            return std::make_unique<ExponentialInOutInterpolator>();
        case 23:
            return std::make_unique<ElasticInInterpolator>();
        case 24:
            return std::make_unique<ElasticOutInterpolator>();
        case 25:
            return std::make_unique<ElasticInOutInterpolator>();
        case 26:
            return std::make_unique<BackEaseInInterpolator>();
        case 27:
            return std::make_unique<BackEaseOutInterpolator>();
        case 28:
            return std::make_unique<BackEaseInOutInterpolator>();
        case 29:
            return std::make_unique<BounceInInterpolator>();
        case 30:
            return std::make_unique<BounceOutInterpolator>();
        case 31:
            return std::make_unique<BounceInOutInterpolator>();
        default:
            return nullptr;
    }
}

std::string interpolatorTypeName(unsigned type) {
    // The spelling "Circual" is the stored and shown name of those curves.
    static const char* const kNames[kInterpolatorTypeCount] = {
        "Hold",          "Linear",         "QuadraticEaseIn",  "QuadraticEaseOut", "QuadraticEaseInOut",
        "CubicIn",       "CubicOut",       "CubicInOut",       "QuarticIn",        "QuarticOut",
        "QuarticInOut",  "QuinticIn",      "QuinticOut",       "QuinticInOut",     "SineIn",
        "SineOut",       "SineInOut",      "CircualIn",        "CircualOut",       "CircualInOut",
        "ExponentialIn", "ExponentialOut", "ExponentialInOut", "ElasticIn",        "ElasticOut",
        "ElasticInOut",  "BackEaseIn",     "BackEaseOut",      "BackEaseInOut",    "BounceIn",
        "BounceOut",     "BounceInOut",
    };
    return type < kInterpolatorTypeCount ? kNames[type] : "";
}

}  // namespace KYVideoEngine::Core
