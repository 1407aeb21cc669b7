#pragma once

namespace KYEdit {

// A damped spring (stiffness k, damping c, mass m) released from an initial
// position and velocity, integrated with fourth-order Runge-Kutta in fixed
// 0.001 s steps. The state persists between evaluations, so playing forward
// only simulates the time since the last call; evaluating an earlier time
// restarts from the initial state and replays. Once the spring is at rest it
// stops stepping and holds its position, and it never simulates past
// kMaxSeconds, so a far time costs no more than that.
class SpringModel {
public:
    static constexpr double kStep = 0.001;
    static constexpr double kMaxSeconds = 120.0;

    // Raises stiffness and damping to at least 1 and mass to at least 0.1.
    SpringModel(double stiffness, double damping, double mass, double initialPosition,
                double initialVelocity);

    // Sets the parameters as given, the tolerances from the initial position,
    // and the current state to the initial one.
    void configure(double stiffness, double damping, double mass, double initialPosition,
                   double initialVelocity);
    // Time, accumulator, position, velocity and acceleration to 0; not started.
    void reset();
    // reset, then configure with the stored initial position and velocity.
    void reconfigure(double stiffness, double damping, double mass);

    // The position at the time in seconds.
    double evaluate(double seconds);
    bool isAtRest() const;

    double stiffness() const { return mStiffness; }
    double damping() const { return mDamping; }
    double mass() const { return mMass; }
    double position() const { return mPosition; }
    double velocity() const { return mVelocity; }

private:
    struct State {
        double x;
        double v;
    };
    double accelerationOf(double x, double v) const;
    // One RK4 step of h seconds; stores the weighted acceleration.
    State step(const State& from, double h);

    double mStiffness = 1.0;
    double mDamping = 1.0;
    double mMass = 1.0;
    double mPositionTolerance = 0.0;
    double mVelocityTolerance = 0.0;
    double mAccelerationTolerance = 0.0;
    double mTime = 0.0;
    double mAccumulator = 0.0;
    double mInitialPosition = 0.0;
    double mInitialVelocity = 0.0;
    double mPosition = 0.0;
    double mVelocity = 0.0;
    double mAcceleration = 0.0;
    bool mStarted = false;
};

}  // namespace KYEdit
