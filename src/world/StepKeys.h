#pragma once
// The step command: what the player asks of the hero in one fixed step. The play screen
// builds one each step (from the keys, the joystick and the buttons, or from a script), the
// hero acts on it, and the recorder writes it down, so a run replays exactly.
#include <optional>
#include <string>

namespace tg {

struct StepKeys {
    int dx = 0;  // -1 left, 1 right
    int dy = 0;  // -1 down, 1 up; never both dx and dy
    bool action = false;
    bool item = false;

    bool operator==(const StepKeys&) const = default;
    bool None() const { return *this == StepKeys{}; }
    // Canonical word: direction, then A, then I ("RA", "UI", "A"), or "-".
    std::string Word() const;
    // Parses a key word; empty with a reason in error when it is not one.
    static std::optional<StepKeys> FromWord(const std::string& word, std::string* error);
};

}  // namespace tg
