#pragma once

namespace kybench {

// Makes the run's headless GL context (EGL surfaceless, llvmpipe) on first
// use; false when there is none, so the benchmark can skip.
bool ensureGLContext();

}  // namespace kybench
