#pragma once

namespace KYVideoEngine::Core {

// Told about every layout a text builder tries, with the font size of the
// try: shrink-to-fit runs the layout again at smaller sizes. A test hook.
class TextLayoutObserver {
public:
    virtual ~TextLayoutObserver() = default;
    virtual void layoutTried(float fontSize) = 0;
};

}  // namespace KYVideoEngine::Core
