/*
 * Spreads a 32-bit seed over four state words, then steps them in NextU32, which the float and
 * integer draws all use. How many draws were made decides what the next one gives.
 */
#include "engine/Random.h"

namespace eng {

namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

}  // namespace

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

Random& Random::Cosmetic() {
    static Random cosmetic(0x7a11f00du);
    return cosmetic;
}

void Random::InitState(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : _state.s) word = SplitMix32(x);
    // xoshiro never leaves the all-zero state, so it must never start there.
    if ((_state.s[0] | _state.s[1] | _state.s[2] | _state.s[3]) == 0) _state.s[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t* s = _state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range takes no draw, so the state stays where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits, since the difference can pass int32: from -2000000000 to 2000000000
    // the span is 4000000000, which fits uint32.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the short top slice keeps every value equally likely.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    // For a span of 10 the threshold is 2^32 mod 10 = 6: draws 0 to 5 are repeated, and the
    // 4294967290 others divide evenly by 10.
    uint32_t x = NextU32();
    while (x < threshold) x = NextU32();
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + (x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + Value() * (maxInclusive - minInclusive);
}

}  // namespace eng
