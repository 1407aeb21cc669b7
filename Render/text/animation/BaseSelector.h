#pragma once

#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

// Decides how strongly each character of a text takes part in an animator:
// one amount per character, in layout order.
class BaseSelector {
public:
    // How a selector's amounts combine with those of the selectors before it.
    enum MixMode : int32_t {
        Add = 1,
        Subtract = 2,
        Multiply = 3,
        Min = 4,
        Max = 5,
        Difference = 6,
    };

    explicit BaseSelector(int32_t type) : mType(type) {}
    BaseSelector(const BaseSelector&) = delete;
    BaseSelector& operator=(const BaseSelector&) = delete;
    virtual ~BaseSelector();

    virtual void update(int64_t frame) = 0;
    virtual void update(double frame) = 0;
    // A current value changed since the last amounts call.
    virtual bool isDirty() const = 0;
    virtual MixMode mixMode() const = 0;
    virtual std::vector<float> amounts(unsigned count) = 0;

    int32_t type() const { return mType; }

private:
    int32_t mType;
};

}  // namespace KYVideoEngine::Core
