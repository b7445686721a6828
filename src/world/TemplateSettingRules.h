#pragma once
// What each entity class reads from its template's "settings" in catalogue.json, with the type
// and the range a value must have. The catalogue loader checks every template against its
// class, so a slip in the data is a named error at load instead of a silent default or a
// value that hangs or overflows the cave later.
#include <string>

namespace tg {

struct EntityTemplate;

class TemplateSettingRules {
public:
    // No duration the classes read (moves, delays, fuses) is longer than this, in seconds.
    static constexpr double MAX_SECONDS = 3600;
    // A slug scans the square of this many cells around it every step.
    static constexpr int MAX_SENSE_RANGE = 64;
    // Values small enough that a cave of the largest size full of them still sums within the
    // integers (1024 x 1024 cells x 1000).
    static constexpr int MAX_DIAMOND_VALUE = 1000;
    static constexpr int MAX_BONUS_VALUE = 1000;

    // Checks every setting of the template against its class (keys starting with "_" are
    // notes and skipped); false with the setting and what it must be in why.
    static bool Check(const EntityTemplate& tmpl, std::string* why);
};

}  // namespace tg
