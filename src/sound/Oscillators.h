#pragma once
// The pieces both synthesisers build voices from: band-limited edges and a resonant filter.
#include <algorithm>
#include <cmath>

#include "sound/Recipe.h"

namespace snd {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

// The correction that rounds off a step of 2 in a wave at phase t, for a phase advance dt.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A pulse that rises at phase 0 and falls at the duty, its mean (2 duty - 1) taken out so
// narrow pulses add no offset.
inline double pulse(double phase, double dt, double duty) {
    double fall = phase + 1.0 - duty;  // the phase since the falling edge, in [0, 1)
    if (fall >= 1.0) fall -= 1.0;
    return (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(fall, dt) - (2.0 * duty - 1.0);
}

inline double saw(double phase, double dt) { return 2.0 * phase - 1.0 - polyBlep(phase, dt); }
inline double triangle(double phase) { return 4.0 * std::fabs(phase - 0.5) - 1.0; }

// A state-variable filter (the trapezoidal form, stable however fast its frequency moves).
class StateVariable {
public:
    void Tune(double hz, double q, double rate) {
        const double g = std::tan(kPi * std::min(hz, rate * 0.45) / rate), k = 1.0 / q;
        _k = k;
        _a1 = 1.0 / (1.0 + g * (g + k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }
    double operator()(double x, Filter type) {
        const double v3 = x - _ic2, v1 = _a1 * _ic1 + _a2 * v3, v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        switch (type) {
            case Filter::LowPass: return v2;
            case Filter::HighPass: return x - _k * v1 - v2;
            case Filter::BandPass: return v1;
            case Filter::None: break;
        }
        return x;
    }

private:
    double _k = 1, _a1 = 0, _a2 = 0, _a3 = 0, _ic1 = 0, _ic2 = 0;
};

}  // namespace snd
