#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>

#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/keyframes/SpringModel.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYKeyframeManagerImpl;

// Replaces a keyframe manager's interpolation by a spring between its first
// and last keyframes: at the first key the value is the last keyframe's, then
// it swings back and settles on the first keyframe's value. Keyframes between
// the two are ignored. Key differences are read as milliseconds.
class SpringSolver {
public:
    static constexpr double kDefaultStiffness = 200.0;
    static constexpr double kDefaultDamping = 4.0;
    static constexpr double kDefaultMass = 1.0;

    explicit SpringSolver(KYKeyframeManagerImpl* manager);
    SpringSolver(const SpringSolver&) = delete;
    SpringSolver& operator=(const SpringSolver&) = delete;
    ~SpringSolver();

    const char* name() const { return "Spring Solver"; }
    // More than one keyframe.
    bool isApplicable() const;
    // Stored as given (no minimums) and handed to the model, which keeps its
    // initial position and velocity.
    void setParameters(double stiffness, double damping, double mass);
    double stiffness() const { return mStiffness; }
    double damping() const { return mDamping; }
    double mass() const { return mMass; }

    // Runs inside the manager's valueAt, which holds the manager's lock.
    KYZUVariant valueAt(int64_t key);

    // {"d":"Spring Solver","v":{"s":stiffness,"d":damping,"m":mass}}.
    void toJson(KYJsonWriter& writer) const;
    // Reads "v"; a missing or non-numeric member keeps its current value.
    void fromJson(const rapidjson::Value& object);

private:
    std::unique_ptr<SpringModel> mModel;
    double mStiffness = kDefaultStiffness;
    double mDamping = kDefaultDamping;
    double mMass = kDefaultMass;
    KYKeyframeManagerImpl* mManager;
};

}  // namespace KYEdit
