/*
 * Turns one step's command into a short word and back. Word writes the letters in one fixed order,
 * while FromWord takes them in any order, so "AR" and "RA" parse to equal commands and both are
 * written "RA". An empty word parses like "-", as no keys.
 */
#include "world/StepKeys.h"

#include "engine/Printable.h"

namespace tg {

std::string StepKeys::Word() const {
    std::string w;
    if (dx < 0) w += 'L';
    if (dx > 0) w += 'R';
    if (dy > 0) w += 'U';
    if (dy < 0) w += 'D';
    if (action) w += 'A';
    if (item) w += 'I';
    return w.empty() ? "-" : w;
}

std::optional<StepKeys> StepKeys::FromWord(const std::string& word, std::string* error) {
    StepKeys keys;
    if (word == "-") return keys;
    bool hasDirection = false;
    for (char c : word) {
        int dx = 0, dy = 0;
        switch (c) {
            case 'L': dx = -1; break;
            case 'R': dx = 1; break;
            case 'U': dy = 1; break;
            case 'D': dy = -1; break;
            case 'A':
            case 'I': {
                // Bound to the flag the letter stands for, so one test catches a repeat of either;
                // the continue then skips the direction check below the switch.
                bool& held = c == 'A' ? keys.action : keys.item;
                if (held) {
                    if (error) *error = std::string("key ") + c + " given twice in '" + eng::Printable(word) + "'";
                    return std::nullopt;
                }
                held = true;
                continue;
            }
            default:
                if (error)
                    *error = "unknown key '" + eng::Printable(std::string(1, c)) + "' in '" + eng::Printable(word) +
                             "' (keys: at most one of L R U D, plus A and I, or - for none)";
                return std::nullopt;
        }
        // A repeated direction is refused as well: "LL" fails just as "LU" does.
        if (hasDirection) {
            if (error) *error = "more than one direction in '" + eng::Printable(word) + "'";
            return std::nullopt;
        }
        hasDirection = true;
        keys.dx = dx;
        keys.dy = dy;
    }
    return keys;
}

}  // namespace tg
