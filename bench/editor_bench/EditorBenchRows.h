#pragma once

namespace kybench {

// The program's start beside the engine's own first frame (StartBench.cpp).
void registerStartBenchmarks(const char* self);
// The engine alone making its first frame, the peer of the start: what the
// benchmark runs when started with kEngineFirstFrameFlag. Returns the exit
// status.
int engineFirstFrame();
inline constexpr const char* kEngineFirstFrameFlag = "--engine-first-frame";

// The preview's frame rate on a 1080p clip beside the engine's own draw of
// the same frames (FrameRateBench.cpp).
void registerFrameRateBenchmarks();

// Paced playback of a layered 1080p project while the machine runs other
// work (LoadedPlayBench.cpp).
void registerLoadedPlayBenchmarks();

// The layered project played with its sound, idle and loaded: the time
// played against the wall's and the picture against the sound
// (InTimePlayBench.cpp).
void registerInTimePlayBenchmarks();

}  // namespace kybench
