#pragma once
// Big caves for the scaling figures: mostly earth, with the boulders, diamonds, open pockets,
// walls and a few monsters and bonuses of a typical generated level, walled all round; the
// hero is walled in near the top-left corner, so that one press of a key starts the cave
// without the hero going anywhere. Each side and seed always gives the same cave.
#include <cstdint>
#include <string>
#include <vector>

namespace tgbench {

struct MixShare {
    char token;
    uint32_t perTenThousand;
};

// 60% earth, 14% boulders, 8% diamonds, 8% empty, 6% walls, 2% destructible walls and about
// 1% ants, moles and bonuses; the rest earth.
inline const std::vector<MixShare>& CaveMix() {
    static const std::vector<MixShare> mix = {{'O', 1400}, {'*', 800}, {'.', 800}, {'#', 600}, {'%', 200},
                                              {'a', 20},   {'g', 20},  {'m', 30},  {'t', 30}};
    return mix;
}

// A repeatable number from 0 to 9999.
class MixRoll {
public:
    explicit MixRoll(uint32_t seed) : _r(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        _r ^= _r << 13;
        _r ^= _r >> 17;
        _r ^= _r << 5;
        return _r % 10000;
    }

private:
    uint32_t _r;
};

// The hero at (2, 2) from the top-left corner inside a ring of walls, an exit far away.
inline void WallInHero(std::vector<std::string>& lines) {
    for (size_t y = 1; y <= 3; ++y)
        for (size_t x = 1; x <= 3; ++x) lines[y][x] = '#';
    lines[2][2] = '@';
    const size_t side = lines.size();
    lines[side - 2][side - 2] = '&';
}

inline std::vector<std::string> WalledCave(int side) {
    const auto n = static_cast<size_t>(side);
    std::vector<std::string> lines(n, std::string(n, '#'));
    return lines;
}

// The typical mix.
inline std::vector<std::string> MixCave(int side, uint32_t seed) {
    std::vector<std::string> lines = WalledCave(side);
    MixRoll roll(seed);
    for (size_t y = 1; y + 1 < lines.size(); ++y)
        for (size_t x = 1; x + 1 < lines.size(); ++x) {
            uint32_t r = roll.Next();
            char c = '-';
            for (const MixShare& share : CaveMix()) {
                if (r < share.perTenThousand) {
                    c = share.token;
                    break;
                }
                r -= share.perTenThousand;
            }
            lines[y][x] = c;
        }
    WallInHero(lines);
    return lines;
}

// Rows of boulders on rows of earth: every boulder rests, so after its first look it sleeps.
inline std::vector<std::string> RestingBouldersCave(int side) {
    std::vector<std::string> lines = WalledCave(side);
    for (size_t y = 1; y + 1 < lines.size(); ++y)
        for (size_t x = 1; x + 1 < lines.size(); ++x) lines[y][x] = y % 2 == 0 ? 'O' : '-';
    WallInHero(lines);
    return lines;
}

inline size_t CountEntities(const std::vector<std::string>& lines, const std::string& tokens) {
    size_t n = 0;
    for (const std::string& line : lines)
        for (char c : line) n += tokens.find(c) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace tgbench
