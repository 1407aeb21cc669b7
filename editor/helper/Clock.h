#pragma once

#include <QDateTime>

namespace KYZUVideoEngine::Cutbench {

// Where the editor reads the local date and time (the names of exported
// movies and recordings come from it). The system's clock unless another is
// installed; tests install a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock in use; any thread may ask.
    static const Clock& current();
    // Installs a clock for the whole process (not owned; it must outlive its
    // use), or the system's clock again for null.
    static void install(const Clock* clock);
};

}  // namespace KYZUVideoEngine::Cutbench
