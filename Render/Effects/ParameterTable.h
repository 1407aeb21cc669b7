#pragma once

#include <array>
#include <cstddef>

#include "Render/Effects/GeneralEffectBase.h"

namespace KYVideoEngine::Core {

// The parameters of a definition by number, 0 .. N - 1, for effects that
// read most numbers of a range: looked up once after load (and again in a
// copy, in the copy's own list), null where the definition lacks a number.
template <size_t N>
using ParameterTable = std::array<const EffectParameter*, N>;

template <size_t N>
void lookUpParameters(const GeneralEffectBase& effect, ParameterTable<N>& table) {
    for (size_t i = 0; i < N; ++i) table[i] = effect.parameter(static_cast<int>(i));
}

}  // namespace KYVideoEngine::Core
