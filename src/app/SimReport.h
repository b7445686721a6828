#pragma once
// The state of a level run as the sim tool prints it (and --state-out writes it). The field
// names are the interface of the level tools and tests: steps, outcome, hero {state, cell,
// death} or null, diamonds {collected, required}, exitsOpen, timer, lives, lines.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace tg {

struct SimReport {
    struct HeroInfo {
        std::string state;  // HeroState name, "PLAYING"
        eng::Vec2i cell;
        std::string death;  // EntityDeath name, "NONE"
        bool operator==(const HeroInfo&) const = default;
    };

    int64_t steps = 0;
    std::optional<HeroInfo> hero;  // empty: the level has no hero
    int diamondsCollected = 0;
    int diamondsRequired = 0;
    bool exitsOpen = false;
    float timer = 0;
    int lives = 0;
    std::vector<std::string> lines;

    // "won" once the hero is WON, "dead" once it is DEAD, "running" otherwise.
    std::string Outcome() const;
    nlohmann::ordered_json ToJson() const;
    // The JSON as printed: indented, one field a line, ending with a newline.
    std::string ToText() const;
    // The same text, written as it is made (a big cave's is megabytes).
    void WriteTo(std::ostream& out) const;
};

}  // namespace tg
