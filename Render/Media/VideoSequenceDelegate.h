#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The host's say in a video sequence: it makes each item's file ready before
// it is opened (and may hand back another path to open), and learns when an
// item is left and when the sequence is gone.
class VideoSequenceDelegate {
public:
    virtual ~VideoSequenceDelegate();
    // Before the item at path is opened, with the time within the item; the
    // provider opens the path as the delegate leaves it. False skips the item.
    virtual bool prepareItem(std::string& path, double offset) = 0;
    // The item opened from path is no longer played.
    virtual void releaseItem(const std::string& path) = 0;
    // The provider that used the delegate is being destroyed.
    virtual void close() = 0;
};

}  // namespace KYVideoEngine::Core
