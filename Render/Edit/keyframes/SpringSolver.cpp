/*
 * Turns a key into a value by running a spring from 1 to 0 and using its position as the progress
 * from the first keyframe's value to the last one's. The parameters are held twice: here for
 * saving and reading back, and in the model for simulating. setParameters updates both, and
 * fromJson goes through it for that reason.
 */
#include "Render/Edit/keyframes/SpringSolver.h"

#include <rapidjson/document.h>

#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"

namespace KYEdit {

namespace {

// The spring is released from full displacement at rest.
constexpr double kInitialPosition = 1.0;
constexpr double kInitialVelocity = 0.0;

// Leaves out untouched when the member is missing or not a number, so the caller presets it with
// the fallback. The value must already be known to be an object.
void readNumberMember(const rapidjson::Value& object, const char* name, double& out) {
    const auto member = object.FindMember(name);
    if (member != object.MemberEnd() && member->value.IsNumber()) out = member->value.GetDouble();
}

}  // namespace

SpringSolver::SpringSolver(KYKeyframeManagerImpl* manager)
    : mModel(std::make_unique<SpringModel>(kDefaultStiffness, kDefaultDamping, kDefaultMass, kInitialPosition,
                                           kInitialVelocity)),
      mManager(manager) {}

SpringSolver::~SpringSolver() = default;

bool SpringSolver::isApplicable() const {
    return mManager && mManager->keyframeCount() > 1;
}

void SpringSolver::setParameters(double stiffness, double damping, double mass) {
    mStiffness = stiffness;
    mDamping = damping;
    mMass = mass;
    // Also sends the model back to its initial state, so the next valueAt simulates again from 0
    // s.
    mModel->reconfigure(stiffness, damping, mass);
}

KYZUVariant SpringSolver::valueAt(int64_t key) {
    if (!mManager) return KYZUVariant();
    const auto& keyframes = mManager->keyframesLocked();
    if (keyframes.empty()) return KYZUVariant();
    const auto& first = *keyframes.begin();
    const auto& last = *keyframes.rbegin();
    // Keys far apart do not overflow: the difference is taken in floating point.
    const double elapsed = static_cast<double>(key) - static_cast<double>(first.first);
    // A key before the first keyframe reads as the moment of release. With the first key at 1000,
    // key 1250 gives 0.25 s.
    const double seconds = elapsed < 0.0 ? 0.0 : elapsed / 1000.0;
    const double position = mModel->evaluate(seconds);
    // The last keyframe lends only its value; its key does not bound the motion, which may settle
    // before or after it.
    return interpolateKeyframeValue(first.second->value(), last.second->value(),
                                    static_cast<float>(position));
}

void SpringSolver::toJson(KYJsonWriter& writer) const {
    writer.StartObject();
    // This outer "d" is the solver's name; the "d" inside "v" is the damping.
    writer.Key("d");
    writer.String(name());
    writer.Key("v");
    writer.StartObject();
    writer.Key("s");
    writeJsonNumber(writer, mStiffness);
    writer.Key("d");
    writeJsonNumber(writer, mDamping);
    writer.Key("m");
    writeJsonNumber(writer, mMass);
    writer.EndObject();
    writer.EndObject();
}

void SpringSolver::fromJson(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    const auto values = object.FindMember("v");
    if (values == object.MemberEnd() || !values->value.IsObject()) return;
    double stiffness = mStiffness;
    double damping = mDamping;
    double mass = mMass;
    readNumberMember(values->value, "s", stiffness);
    readNumberMember(values->value, "d", damping);
    readNumberMember(values->value, "m", mass);
    // Reached even when no member was read, so a "v" object without usable numbers still restarts
    // the model.
    setParameters(stiffness, damping, mass);
}

}  // namespace KYEdit
