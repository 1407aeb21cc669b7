#include "Render/Core/AnimationTrack.h"

#include <utility>

namespace KYVideoEngine::Core {

AnimationTrack::AnimationTrack(int64_t target, std::string name) : mTarget(target), mName(std::move(name)) {}

AnimationTrack::~AnimationTrack() = default;

}  // namespace KYVideoEngine::Core
