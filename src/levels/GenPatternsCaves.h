#pragma once
// The adventure generator: tiles a square cave with weighted patterns, walls it in, places
// the hero and the exit, repairs what the hero cannot reach, and tops up diamonds and time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/AdventureGenerator.h"
#include "levels/LevelPatternChoice.h"

namespace tg {

class GenPatternsCaves : public AdventureGenerator {
public:
    GenPatternsCaves() { Name = "GenPatternsCaves"; }

    int32_t PatternsSize = 3;
    int32_t TinySize = 5;
    int32_t SmallSize = 7;
    int32_t MediumSize = 9;
    int32_t LargeSize = 11;
    int32_t ExtraLargeSize = 13;
    std::vector<LevelPatternChoice> Patterns;
    std::vector<char16_t> EntitiesThatMustBeReachable;  // template tokens
    bool FixHangingBouldersDiamonds = true;
    int32_t DiamondsIfNoneLeft = 5;
    float TargetTimePerCell = 0.1f;

    std::optional<std::vector<std::string>> GenerateAdventureLevel(const LevelsPack& adventurePack, int32_t seed,
                                                                   LevelSize levelSize) override;
    int32_t LevelSizeToSizeInPatterns(LevelSize size) const;
    // Needs patterns, no negative weight, and drawable patterns of at most one slot, which the
    // last slot column and row must be filled with, weighing at least 1/MIN_SMALL_SHARE of all.
    static constexpr int64_t MIN_SMALL_SHARE = 1000;
    bool IsUsable(std::string* why) const override;

    // The weighted draw: k in [1, totalWeight]; the entry where k, less the weights walked so
    // far, first reaches 0 or below.
    static size_t ChooseByWeight(const std::vector<LevelPatternChoice>& patterns, int32_t k);
    int32_t TotalWeight() const;
    // Target seconds of play for a level of side cells per side, border included.
    int32_t TargetTime(int32_t side) const;
    // False when, with destructible walls and spawners closed, the hero can reach neither the
    // exit nor every required diamond and finds no bomb on the way to blast a path with.
    bool IsWinnable(const LevelArray& grid, GenCell hero) const;

private:
    // Diamonds outside the hero's area become extra diamonds, other entities of interest earth.
    void RepairUnreachable(LevelArray& grid, const AreaLabels& labels, int32_t heroArea, GenCell hero) const;
    std::optional<std::vector<std::string>> Generate(const LevelsPack& adventurePack, int32_t seed,
                                                     LevelSize levelSize);
};

}  // namespace tg
