#pragma once
// Time as the run loop sees it: `tick()` once per frame gives that frame's delta. A fixed-step
// clock makes every delta exactly one step (--fixed-step, tests); the loop takes either by reference.

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; never goes backwards.
    virtual double now() const = 0;
    // Seconds since the previous tick (the first tick counts from the clock's start).
    virtual double tick() = 0;
};

class MonotonicClock : public Clock {
public:
    MonotonicClock();
    double now() const override;
    double tick() override;

private:
    long long startNanos_;
    double lastTick_ = 0.0;
};

class FixedStepClock : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double now() const override { return static_cast<double>(frames_) * step_; }
    double tick() override {
        ++frames_;
        return step_;
    }
    double step() const { return step_; }

private:
    double step_;
    long long frames_ = 0;
};

// Time that moves only when told to: tests and scripted runs step it themselves.
class ManualClock : public Clock {
public:
    double now() const override { return now_; }
    double tick() override { return 0.0; }
    void set(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 100.0;
};

}  // namespace platform
