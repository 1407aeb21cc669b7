#pragma once

#include "Render/GL/OpenGLSuiteHolder.h"

namespace kytest {

// Puts another GL table in the process-wide holder's place while it lives:
// a table made without a current context stands for a process whose first
// GL call came before its context.
class ScopedGLSuite {
public:
    explicit ScopedGLSuite(KYVideoEngine::Core::OpenGLSuite* suite)
        : mPrevious(KYVideoEngine::Core::openGLSuiteHolder()->suite) {
        KYVideoEngine::Core::openGLSuiteHolder()->suite = suite;
    }
    ~ScopedGLSuite() { KYVideoEngine::Core::openGLSuiteHolder()->suite = mPrevious; }
    ScopedGLSuite(const ScopedGLSuite&) = delete;
    ScopedGLSuite& operator=(const ScopedGLSuite&) = delete;

private:
    KYVideoEngine::Core::OpenGLSuite* mPrevious;
};

}  // namespace kytest
