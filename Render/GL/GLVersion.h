#pragma once

namespace KYVideoEngine::Core {

// A small number for the driver's GL_VERSION text: 1..5 for OpenGL ES
// (5 = 3.2 or an unknown ES form), 20..34 for desktop OpenGL (1.0 .. 4.1,
// 34 for 4.2 and later or an unexpected form), 0 without a string.
int glVersionCodeFromString(const char* version);

// glVersionCodeFromString of the current context's GL_VERSION; 0 when the GL
// table is not loaded.
int glVersionCode();

// Whether the current context's renderer rasterises on the CPU (Mesa's
// llvmpipe or softpipe, SwiftShader, a generic software rasteriser).
bool isSoftwareRenderer();

}  // namespace KYVideoEngine::Core
