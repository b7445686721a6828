#pragma once
// Seeded generator (xoshiro128**) with whole-state save and restore.
// Shared() drives everything that changes the cave; Cosmetic() serves sound pitch and tips,
// so that what the player hears never changes what the monsters decide.
#include <cstdint>

namespace eng {

class Random {
public:
    struct State {
        uint32_t s[4] = {1, 2, 3, 4};
        bool operator==(const State&) const = default;
    };

    explicit Random(uint32_t seed = 1) { InitState(seed); }

    static Random& Shared();
    static Random& Cosmetic();

    void InitState(uint32_t seed);
    State GetState() const { return _state; }
    void SetState(const State& s) { _state = s; }

    uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); gives min when max <= min.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [min, max], both ends included.
    float Range(float minInclusive, float maxInclusive);

private:
    State _state;
};

}  // namespace eng
