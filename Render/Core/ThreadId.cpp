#include "Render/Core/ThreadId.h"

#include <unistd.h>

namespace KYVideoEngine::Core {

ThreadId currentThreadId() {
    // Asked once per thread: the id never changes while the thread lives.
    thread_local const ThreadId id = static_cast<ThreadId>(gettid());
    return id;
}

}  // namespace KYVideoEngine::Core
