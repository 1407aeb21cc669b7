#pragma once

#include <mutex>

namespace KYVideoEngine::Core {

// The settings both key effects share, as their setters store them: the
// similarity and the widths of the soft and the spill band (thousandths of
// a chroma distance, each held to 1..1000), the thinning width and the
// feather radius (pixels, held to 0..10; the radius a whole number). The
// values are kept under a lock of their own, so that a host may set them
// from another thread while frames draw; the effect takes one copy a frame.
class KeyBandSettings {
public:
    struct Bands {
        float similarity = 150.0f;
        float smoothness = 70.0f;
        float spillReduce = 300.0f;
        float edgeThin = 0.0f;
        float edgeFeather = 0.0f;
    };

    void setSimilarity(float value);
    void setSmoothness(float value);
    void setSpillReduce(float value);
    void setEdgeThin(float value);
    void setEdgeFeather(int value);

    float similarity() const;
    float smoothness() const;
    float spillReduce() const;
    float edgeThin() const;
    float edgeFeather() const;

protected:
    KeyBandSettings() = default;
    KeyBandSettings(const KeyBandSettings& other);
    KeyBandSettings& operator=(const KeyBandSettings&) = delete;
    ~KeyBandSettings() = default;

    Bands bands() const;
    // Runs change on the values under the lock (definition parameters
    // write them as read, past the setters' ranges).
    template <class Change>
    void changeBands(Change change) {
        std::lock_guard<std::mutex> lock(mBandsMutex);
        change(mBands);
    }

private:
    mutable std::mutex mBandsMutex;
    Bands mBands;
};

}  // namespace KYVideoEngine::Core
