/*
 * Simulates a damped spring pulled toward 0 and reads its position at a requested time. evaluate
 * goes on from the state the last call left: it banks the elapsed time, spends it in whole steps,
 * blends the last two states over the remainder, and stops early once isAtRest holds. configure
 * and reset each cover only part of the state, so a restart needs both, reset first.
 */
#include "Render/Edit/keyframes/SpringModel.h"

#include <algorithm>
#include <cmath>

namespace KYEdit {

namespace {

// Applied by the constructor only; configure and reconfigure take their arguments unclamped.
constexpr double kMinimumStiffness = 1.0;
constexpr double kMinimumDamping = 1.0;
constexpr double kMinimumMass = 0.1;
// Rest is measured against a ten-thousandth of the initial displacement.
constexpr double kRestShare = 0.0001;

}  // namespace

SpringModel::SpringModel(double stiffness, double damping, double mass, double initialPosition,
                         double initialVelocity) {
    configure(std::max(stiffness, kMinimumStiffness), std::max(damping, kMinimumDamping),
              std::max(mass, kMinimumMass), initialPosition, initialVelocity);
}

void SpringModel::configure(double stiffness, double damping, double mass, double initialPosition,
                            double initialVelocity) {
    mStiffness = stiffness;
    mDamping = damping;
    mMass = mass;
    // An initial position of 1 gives limits of 0.00005 for the position, 0.0025 for the squared
    // velocity (a speed under 0.05) and 0.00000625 for the squared acceleration (under 0.0025).
    const double share = initialPosition * kRestShare;
    mPositionTolerance = share / 2.0;
    mVelocityTolerance = 25.0 * share;
    mAccelerationTolerance = 625.0 * share * share;
    mInitialPosition = initialPosition;
    mInitialVelocity = initialVelocity;
    mPosition = initialPosition;
    mVelocity = initialVelocity;
}

void SpringModel::reset() {
    mTime = 0.0;
    mAccumulator = 0.0;
    mPosition = 0.0;
    mVelocity = 0.0;
    mAcceleration = 0.0;
    mStarted = false;
}

void SpringModel::reconfigure(double stiffness, double damping, double mass) {
    // The reverse order would wipe the position and velocity that configure sets. reset spares the
    // initial values, so they can still be read here.
    reset();
    configure(stiffness, damping, mass, mInitialPosition, mInitialVelocity);
}

double SpringModel::accelerationOf(double x, double v) const {
    return -(mStiffness / mMass) * x - (mDamping / mMass) * v;
}

SpringModel::State SpringModel::step(const State& from, double h) {
    // Each k is a slope, so its x holds a velocity and its v an acceleration. The two midpoint
    // slopes count twice, hence the division by 6.
    const State k1{from.v, accelerationOf(from.x, from.v)};
    const State s2{from.x + h / 2.0 * k1.x, from.v + h / 2.0 * k1.v};
    const State k2{s2.v, accelerationOf(s2.x, s2.v)};
    const State s3{from.x + h / 2.0 * k2.x, from.v + h / 2.0 * k2.v};
    const State k3{s3.v, accelerationOf(s3.x, s3.v)};
    const State s4{from.x + h * k3.x, from.v + h * k3.v};
    const State k4{s4.v, accelerationOf(s4.x, s4.v)};
    const double dx = (k1.x + 2.0 * (k2.x + k3.x) + k4.x) / 6.0;
    const double dv = (k1.v + 2.0 * (k2.v + k3.v) + k4.v) / 6.0;
    mAcceleration = dv;
    return State{from.x + h * dx, from.v + h * dv};
}

double SpringModel::evaluate(double seconds) {
    // Past the cap the spring holds what it reached there; the spring is
    // released at 0, so earlier times (and NaN) read as 0.
    const double t = seconds > 0.0 ? std::min(seconds, kMaxSeconds) : 0.0;
    if (t < mTime) {
        reset();
        configure(mStiffness, mDamping, mMass, mInitialPosition, mInitialVelocity);
    }
    mStarted = true;
    if (t == mTime) return mPosition;
    if (isAtRest()) {
        // Settled: nothing left to simulate.
        mTime = t;
        mAccumulator = 0.0;
        return mPosition;
    }
    // The remainder of the last call is still in here, so calls closer together than kStep add up:
    // three calls 0.0004 s apart bank 0.0012 s and run one step.
    mAccumulator += t - mTime;
    mTime = t;
    State current{mPosition, mVelocity};
    State previous = current;
    while (mAccumulator >= kStep) {
        previous = current;
        current = step(current, kStep);
        mAccumulator -= kStep;
        mPosition = current.x;
        mVelocity = current.v;
        if (isAtRest()) {
            mAccumulator = 0.0;
            return mPosition;
        }
    }
    // From a fresh start, 0.0025 s runs two steps and leaves about 0.0005 s, so alpha is about 0.5
    // and the result lies midway between the states after steps one and two. With no step run,
    // both states are equal and nothing moves.
    const double alpha = mAccumulator / kStep;
    mPosition = (1.0 - alpha) * previous.x + alpha * current.x;
    mVelocity = (1.0 - alpha) * previous.v + alpha * current.v;
    return mPosition;
}

bool SpringModel::isAtRest() const {
    if (!mStarted) return false;
    // A small position is not enough: a swinging spring also passes 0 at full speed. Squaring the
    // other two covers both directions of motion.
    if (std::fabs(mPosition) >= mPositionTolerance) return false;
    return mVelocity * mVelocity < mVelocityTolerance &&
           mAcceleration * mAcceleration < mAccelerationTolerance;
}

}  // namespace KYEdit
