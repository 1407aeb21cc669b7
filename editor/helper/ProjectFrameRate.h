#pragma once

namespace KYZUVideoEngine::Cutbench {

// The project's frame rate as code below the project model reads it (the
// widget kit's library entries count their lengths at it): the project
// model registers itself as the source when it is made. With no source the
// rate is 25, the model's own rate until it is set. Any thread.
class ProjectFrameRate {
public:
    virtual int fps() const = 0;

    // The registered source's rate, or 25 without one.
    static int current();
    // The source (not owned) must outlive every later read; null removes it.
    static void setSource(const ProjectFrameRate* source);

protected:
    ~ProjectFrameRate() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
