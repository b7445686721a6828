/*
 * Builds an adventure level from a seed in a fixed chain: patterns fill a grid, hero and exit are
 * drawn, diamonds and bonus time are added where short, and a last search judges whether the level
 * can be won. The settings are checked before the first draw, because the tiling loop relies on
 * those checks to come to an end. Pattern choice and orientation draw from the shared generator,
 * so adding, dropping or moving a draw changes the level a seed gives. An attempt that fails
 * returns nothing and is not redrawn here.
 */
#include "levels/GenPatternsCaves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "levels/LevelsPack.h"
#include "world/TextLevelParser.h"

namespace tg {

namespace {

// Puts the caller's generator back however the generation ends.
class RandomStateGuard {
public:
    // Must be built before InitState reseeds the shared generator; the destructor then runs on
    // every return path, bail-outs included.
    RandomStateGuard() : _saved(eng::Random::Shared().GetState()) {}
    ~RandomStateGuard() { eng::Random::Shared().SetState(_saved); }
    // A copy would put the saved state back a second time, at the end of its own life.
    RandomStateGuard(const RandomStateGuard&) = delete;
    RandomStateGuard& operator=(const RandomStateGuard&) = delete;

private:
    eng::Random::State _saved;
};

}  // namespace

int32_t GenPatternsCaves::LevelSizeToSizeInPatterns(LevelSize size) const {
    switch (size) {
        case LevelSize::TINY: return TinySize;
        case LevelSize::SMALL: return SmallSize;
        case LevelSize::MEDIUM: return MediumSize;
        case LevelSize::LARGE: return LargeSize;
        case LevelSize::EXTRA_LARGE: return ExtraLargeSize;
    }
    // Reached by a value outside the enumeration, which is logged and then built as a tiny level.
    eng::Log::Error(Name + ": unhandled level size " + std::to_string(static_cast<int32_t>(size)));
    return TinySize;
}

// With weights 2, 3 and 5 and k = 4, the first entry leaves 2 and the second leaves -1, so index 1
// is chosen. An entry of weight 0 is passed over as long as k starts at 1 or more, since k is
// still positive when the walk gets to it.
size_t GenPatternsCaves::ChooseByWeight(const std::vector<LevelPatternChoice>& patterns, int32_t k) {
    for (size_t i = 0; i < patterns.size(); ++i) {
        k -= patterns[i].Weight;
        if (k <= 0) return i;
    }
    // Reached when k is above the sum of the weights or the list is empty; in the latter case the
    // 0 is no valid index.
    return patterns.empty() ? 0 : patterns.size() - 1;
}

int32_t GenPatternsCaves::TotalWeight() const {
    int32_t total = 0;
    for (const auto& p : Patterns) total += p.Weight;
    return total;
}

// At 0.1 seconds per cell a side of 17 gives 28.9, rounded up to 29. The bounds are tested while
// the value is still a double, because converting one that does not fit an int32_t is undefined.
int32_t GenPatternsCaves::TargetTime(int32_t side) const {
    const float product = TargetTimePerCell * static_cast<float>(side) * static_cast<float>(side);
    const double target = std::ceil(static_cast<double>(product));
    if (!(target > 0)) return 0;  // also no number at all
    return target >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(target);
}

bool GenPatternsCaves::IsUsable(std::string* why) const {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (PatternsSize <= 0) return fail("PatternsSize must be positive");
    for (int32_t size : {TinySize, SmallSize, MediumSize, LargeSize, ExtraLargeSize}) {
        if (size <= 0) return fail("level sizes in patterns must be positive");
        // Computed in 64 bits so that a huge setting cannot overflow before it is compared. The 2
        // is the border: 13 slots of 3 cells make a side of 41.
        if (int64_t{size} * PatternsSize + 2 > TextLevelParser::MAX_LEVEL_SIDE)
            return fail("levels of " + std::to_string(size) + " slots of " + std::to_string(PatternsSize) +
                        " cells are wider than " + std::to_string(TextLevelParser::MAX_LEVEL_SIDE) + " cells");
    }
    int64_t weights = 0;
    for (const auto& choice : Patterns) weights += choice.Weight;
    // The draw passes the total plus 1 as its upper bound, and that sum has to fit an int32_t as
    // well.
    if (weights >= INT32_MAX) return fail("the weights add up to more than " + std::to_string(INT32_MAX - 1));
    if (Patterns.empty()) return fail("no patterns");
    int64_t smallWeight = 0;
    for (size_t i = 0; i < Patterns.size(); ++i) {
        const auto& choice = Patterns[i];
        if (!choice.Pattern || choice.Pattern->Height() == 0 || choice.Pattern->Width() == 0)
            return fail("pattern number " + std::to_string(i) + " is empty");
        if (choice.Weight < 0) return fail("pattern number " + std::to_string(i) + " has a negative weight");
        if (choice.Pattern->Width() <= PatternsSize && choice.Pattern->Height() <= PatternsSize)
            smallWeight += choice.Weight;
    }
    if (smallWeight == 0) return fail("no pattern of weight above 0 fits in one slot");
    // The last slot column and row redraw until a one-slot pattern comes: about weights /
    // smallWeight draws each, which must stay a handful, not billions.
    if (smallWeight * MIN_SMALL_SHARE < weights)
        return fail("the patterns that fit in one slot weigh " + std::to_string(smallWeight) + " of " +
                    std::to_string(weights) + ", less than 1/" + std::to_string(MIN_SMALL_SHARE) + " of all");
    return true;
}

std::optional<std::vector<std::string>> GenPatternsCaves::GenerateAdventureLevel(const LevelsPack& adventurePack,
                                                                                 int32_t seed, LevelSize levelSize) {
    RandomStateGuard guard;
    std::string why;
    if (!IsUsable(&why)) {
        eng::Log::Error(Name + ": cannot generate: " + why);
        return std::nullopt;
    }
    // The cast maps a negative seed to a large unsigned one, -1 to 4294967295, so every seed is
    // accepted. Reseeding here makes the draws independent of whatever was drawn before the call.
    eng::Random::Shared().InitState(static_cast<uint32_t>(seed));
    return Generate(adventurePack, seed, levelSize);
}

// Makes no draws, so it can run again after the exit is placed without shifting the random
// sequence. The labels must come from the same grid, mapped after the last change that could close
// a way.
void GenPatternsCaves::RepairUnreachable(LevelArray& grid, const AreaLabels& labels, int32_t heroArea,
                                         GenCell hero) const {
    for (int32_t x = 0; x < grid.Width(); ++x) {
        for (int32_t y = 0; y < grid.Height(); ++y) {
            if (GenCell{x, y} == hero || labels(x, y) == heroArea) continue;
            if (!IsEntity(grid, x, y, EntitiesThatMustBeReachable)) continue;
            eng::Log::Warning("fixing potentially unreachable entity at " + std::to_string(x) + "," +
                              std::to_string(y));
            grid(x, y) = grid(x, y) == Refs.Diamond ? Refs.ExtraDiamond : Refs.EarthTile;
        }
    }
}

std::optional<std::vector<std::string>> GenPatternsCaves::Generate(const LevelsPack& adventurePack, int32_t seed,
                                                                   LevelSize levelSize) {
    auto& rng = eng::Random::Shared();
    const std::string seedText = std::to_string(seed);

    for (size_t i = 0; i < Patterns.size(); ++i) {
        const LevelPattern& p = *Patterns[i].Pattern;
        if (p.Width() % PatternsSize != 0 || p.Height() % PatternsSize != 0)
            eng::Log::Error("pattern number " + std::to_string(i) + " is not expected size " +
                            std::to_string(PatternsSize) + "x" + std::to_string(PatternsSize));
    }
    const int32_t totalWeight = TotalWeight();

    const int32_t n = LevelSizeToSizeInPatterns(levelSize);
    const int32_t cells = n * PatternsSize;
    const int32_t side = cells + 2;
    LevelArray grid(side, side, 0);
    std::vector<bool> occupied(static_cast<size_t>(n) * n, false);

    for (int32_t c = 0; c < n; ++c) {
        for (int32_t r = 0; r < n; ++r) {
            // A pattern larger than one slot may already have covered this one from an earlier
            // slot.
            if (occupied[static_cast<size_t>(c) * n + r]) continue;
            const int32_t x = PatternsSize * c + 1;
            const int32_t y = PatternsSize * r + 1;
            const LevelPattern* pattern = nullptr;
            // Redraws until the pattern stays off the border. In the last of 5 slots of 3 cells x
            // is 13 and side is 17: a width of 3 gives 16 and passes, a width of 6 gives 19 and is
            // drawn again.
            do {
                pattern = Patterns[ChooseByWeight(Patterns, rng.Range(1, totalWeight + 1))].Pattern.get();
            } while (x + pattern->Width() >= side || y + pattern->Height() >= side);
            pattern->ApplyAt(grid, x, y);
            for (int32_t a = 0; a < pattern->Width() / PatternsSize && c + a < n; ++a)
                for (int32_t b = 0; b < pattern->Height() / PatternsSize && r + b < n; ++b)
                    occupied[static_cast<size_t>(c + a) * n + (r + b)] = true;
        }
    }

    // The patterns start at 1 and end before side - 1, so the border is still unwritten at this
    // point.
    ReplaceEmptySpaces(grid, 0, 0, side, side, Refs.WallTile);

    const GenCell hero = RollPosNotEmpty(grid, 1, 1, cells, cells);
    Place(grid, hero.x, hero.y, Refs.Hero, 1);

    AreaLabels labels = MapReachableEntitiesAreas(grid, EntitiesThatMustBeReachable);
    int32_t heroArea = labels[hero];
    RepairUnreachable(grid, labels, heroArea, hero);

    if (FixHangingBouldersDiamonds) {
        // The last y is cells, the row above the bottom border, which keeps y + 1 inside the grid.
        for (int32_t x = 0; x < side; ++x)
            for (int32_t y = 0; y <= cells; ++y) {
                const char16_t c = grid(x, y);
                if ((c == Refs.Boulder || c == Refs.Diamond) && grid(x, y + 1) == Refs.VoidTile)
                    grid(x, y + 1) = Refs.EarthTile;
            }
    }

    bool exitFound = false;
    GenCell exit;
    // The number of draws is bounded because the hero's area may hold no other cell that can be
    // drawn.
    for (int draw = 0; draw < 101 && !exitFound; ++draw) {
        exit = RollPosNotEmpty(grid, 1, 1, cells, cells);
        exitFound = !(exit == hero) && labels[exit] == heroArea;
    }
    if (!exitFound) {
        eng::Log::Warning(Name + ": level " + seedText + " : couldn't find a valid spot for exit, bail out");
        return std::nullopt;
    }
    Place(grid, exit.x, exit.y, Refs.Exit, 1);

    // The exit is not passable: where it closes the only way into a pocket, what lies beyond
    // is cut off. Map again (no draws) so no required diamond is left behind it and nothing
    // is added there.
    labels = MapReachableEntitiesAreas(grid, EntitiesThatMustBeReachable);
    heroArea = labels[hero];
    RepairUnreachable(grid, labels, heroArea, hero);

    bool anyDiamond = false;
    for (int32_t x = 0; x < side && !anyDiamond; ++x)
        for (int32_t y = 0; y <= cells && !anyDiamond; ++y)
            anyDiamond = grid(x, y) == Refs.Diamond || grid(x, y) == Refs.ExtraDiamond;
    // Extra diamonds count as well, so the top-up runs only when neither kind is left, not
    // whenever the required ones are gone.
    if (!anyDiamond) {
        eng::Log::Warning("level " + seedText + " has now no diamonds, trying to fix that.");
        int32_t draws = 0;
        int32_t placed = 0;
        while (placed < DiamondsIfNoneLeft) {
            // Gives up after 101 draws. One placed diamond is enough to go on with; none at all
            // drops the level.
            if (draws > 100) {
                if (placed == 0) {
                    eng::Log::Warning(Name + ": level " + seedText + " : couldn't place diamonds at all, bail out");
                    return std::nullopt;
                }
                break;
            }
            const GenCell d = RollPosNotEmpty(grid, 1, 1, cells, cells);
            ++draws;
            if (d == hero || grid[d] == Refs.Exit || grid[d] == Refs.Diamond || labels[d] != heroArea) continue;
            grid[d] = Refs.Diamond;
            ++placed;
        }
    }

    const int32_t target = TargetTime(side);
    int32_t budget = adventurePack.TimerPerLevel;
    // Bonus time that came with the patterns counts towards the target before more is added.
    if (budget < target) {
        for (int32_t x = 0; x < side; ++x)
            for (int32_t y = 0; y < side; ++y)
                if (grid(x, y) == Refs.BonusTime) budget = eng::SaturatingAdd(budget, Refs.BonusTimeValue);
    }
    if (budget < target && Refs.BonusTimeValue > 0) {
        // Dividing rounds down and the 1 makes up for it: a target of 29, a budget of 5 and a
        // bonus of 10 give 24 / 10 + 1 = 3. The difference is taken in 64 bits because the pack's
        // timer could be negative.
        const auto count = static_cast<int32_t>(
            std::min<int64_t>((int64_t{target} - budget) / Refs.BonusTimeValue + 1, int64_t{side} * side));
        int32_t draws = 0;
        int32_t placed = 0;
        while (placed < count && draws <= 100) {
            const GenCell b = RollPosNotEmpty(grid, 1, 1, cells, cells);
            ++draws;
            // Only earth and void are overwritten, so no diamond, exit or hero is lost. Running
            // out of draws is accepted here and leaves the level with less time.
            if ((grid[b] != Refs.EarthTile && grid[b] != Refs.VoidTile) || labels[b] != heroArea) continue;
            grid[b] = Refs.BonusTime;
            ++placed;
        }
    }

    // The map above lets the hero through destructible walls and spawners, so a sealed
    // treasure or a destructible bar can still cut the exit or diamonds off.
    if (!IsWinnable(grid, hero)) {
        eng::Log::Warning(Name + ": level " + seedText + " : exit or diamonds sealed off from the hero, bail out");
        return std::nullopt;
    }
    return LevelArrayToLevelLines(grid);
}

// Flood fill from the hero over the four neighbours, followed by three questions to the reached
// cells. It is stricter than the area labels, so a level that passed the repairs can still fail
// here.
bool GenPatternsCaves::IsWinnable(const LevelArray& grid, GenCell hero) const {
    auto holds = [&](GenCell c, const std::vector<char16_t>& tokens) { return IsEntity(grid, c.x, c.y, tokens); };
    auto open = [&](int32_t x, int32_t y) {
        return grid.Contains(x, y) && (grid(x, y) == Refs.EarthTile || grid(x, y) == Refs.VoidTile);
    };
    Grid2<uint8_t> reached(grid.Width(), grid.Height(), 0);
    std::vector<GenCell> todo{hero};
    reached[hero] = 1;
    while (!todo.empty()) {
        const GenCell c = todo.back();
        todo.pop_back();
        for (const GenCell n :
             {GenCell{c.x - 1, c.y}, GenCell{c.x, c.y - 1}, GenCell{c.x, c.y + 1}, GenCell{c.x + 1, c.y}}) {
            if (!grid.Contains(n.x, n.y) || reached[n]) continue;
            const char16_t t = grid[n];
            // The exit is never marked as reached, so no path leads through it; it is judged by
            // its neighbours at the end.
            if (t == Refs.WallTile || t == Refs.DestructibleWallTile || t == Refs.Exit || holds(n, Refs.Spawners))
                continue;
            // As in the map: a boulder is passed from its side or from below, with room to move it.
            if (t == Refs.Boulder) {
                // Counts earth or void to the left, below and right. With earth on both sides and
                // a wall below, room is 2 and the boulder passes; with one open side it does not.
                // A refusal marks nothing, so the same boulder may still be entered from another
                // neighbour.
                const int room =
                    (open(n.x - 1, n.y) ? 1 : 0) + (open(n.x, n.y + 1) ? 1 : 0) + (open(n.x + 1, n.y) ? 1 : 0);
                if (n.y == c.y + 1 || room < 2) continue;
            }
            // Marked when pushed, not when popped, so a cell enters the list once.
            reached[n] = 1;
            todo.push_back(n);
        }
    }
    auto anywhere = [&](const std::function<bool(GenCell)>& test) {
        for (int32_t x = 0; x < grid.Width(); ++x)
            for (int32_t y = 0; y < grid.Height(); ++y)
                if (test({x, y})) return true;
        return false;
    };
    // Must come first: a reachable bomb accepts the level even if a diamond or the exit is sealed
    // off. Extra diamonds are not asked about in the next test, as they need not be collected.
    if (anywhere([&](GenCell c) { return reached[c] && holds(c, Refs.Bombs); })) return true;
    if (anywhere([&](GenCell c) { return grid[c] == Refs.Diamond && !reached[c]; })) return false;
    return anywhere([&](GenCell c) {
        if (grid[c] != Refs.Exit) return false;
        for (const GenCell n :
             {GenCell{c.x - 1, c.y}, GenCell{c.x, c.y - 1}, GenCell{c.x, c.y + 1}, GenCell{c.x + 1, c.y}})
            if (grid.Contains(n.x, n.y) && reached[n]) return true;
        return false;
    });
}

}  // namespace tg
