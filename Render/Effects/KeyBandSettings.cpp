/*
 * Stores the key settings behind a mutex: setters clamp and write through changeBands, and getters
 * read from a copy made by bands.
 */
#include "Render/Effects/KeyBandSettings.h"

#include <algorithm>
#include <cmath>

namespace KYVideoEngine::Core {
namespace {

// A NaN takes the low end of the range.
float clampKeyBand(float value) {
    // NaN is tested first because std::clamp compares with less-than, which is false for NaN, and
    // would return it unchanged.
    return std::isnan(value) ? 1.0f : std::clamp(value, 1.0f, 1000.0f);
}

float clampKeyEdge(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 10.0f);
}

}  // namespace

// A mutex cannot be copied, so the new object gets its own, and the values come through
// other.bands(), which holds the source's lock while copying.
KeyBandSettings::KeyBandSettings(const KeyBandSettings& other) : mBands(other.bands()) {}

KeyBandSettings::Bands KeyBandSettings::bands() const {
    std::lock_guard<std::mutex> lock(mBandsMutex);
    return mBands;
}

void KeyBandSettings::setSimilarity(float value) {
    changeBands([value](Bands& b) { b.similarity = clampKeyBand(value); });
}

void KeyBandSettings::setSmoothness(float value) {
    changeBands([value](Bands& b) { b.smoothness = clampKeyBand(value); });
}

void KeyBandSettings::setSpillReduce(float value) {
    changeBands([value](Bands& b) { b.spillReduce = clampKeyBand(value); });
}

void KeyBandSettings::setEdgeThin(float value) {
    changeBands([value](Bands& b) { b.edgeThin = clampKeyEdge(value); });
}

void KeyBandSettings::setEdgeFeather(int value) {
    // The whole number is widened before clamping: 12 is stored as 10, and -3 as 0.
    changeBands([value](Bands& b) { b.edgeFeather = clampKeyEdge(static_cast<float>(value)); });
}

float KeyBandSettings::similarity() const {
    // Each getter locks separately, so two calls in a row may straddle a change; values that must
    // belong together come from one bands() copy.
    return bands().similarity;
}

float KeyBandSettings::smoothness() const {
    return bands().smoothness;
}

float KeyBandSettings::spillReduce() const {
    return bands().spillReduce;
}

float KeyBandSettings::edgeThin() const {
    return bands().edgeThin;
}

float KeyBandSettings::edgeFeather() const {
    return bands().edgeFeather;
}

}  // namespace KYVideoEngine::Core
