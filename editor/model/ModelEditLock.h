#pragma once

#include <optional>

#include "editor/model/EditManagerLock.h"

namespace KYZUVideoEngine::Cutbench {

// The engine lock of one clip-model operation: a time change, a group
// change or anything else the engine takes only between frames. The
// outermost operation takes the project model's lock; the operations it
// calls (a trim sets offset, duration and start; a constructor places its
// new track) run inside that hold, so none nests. Callers of the models
// (pages, canvas, timeline) hold no lock. GUI thread.
class ModelEditLock {
public:
    ModelEditLock();
    ModelEditLock(const ModelEditLock&) = delete;
    ModelEditLock& operator=(const ModelEditLock&) = delete;

    // The engine, or null when there is none yet.
    KYEdit::KYZUEditManager* editManager() const;
    // Releases a hold this operation took; an outer one stays.
    void unlock();

private:
    std::optional<EditManagerLock> mLock;
};

}  // namespace KYZUVideoEngine::Cutbench
