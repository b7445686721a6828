#pragma once
// The sim input format: one instruction a line, "<steps> <keys>", keys a word of at most one
// of L R U D plus A (action held) and I (item held), or "-" for nothing; "#" starts a
// comment; blank lines are ignored. Level authors write these by hand or with --record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/StepKeys.h"

namespace tg {

class InputScript {
public:
    // The most steps a run may take, on one line of a script, in a whole script or by --steps:
    // a typo cannot ask for years of play.
    static constexpr int64_t MAX_STEPS = 1'000'000'000;

    struct Instruction {
        int64_t steps = 0;
        StepKeys keys;
        bool operator==(const Instruction&) const = default;
    };

    struct ParseResult;
    static ParseResult Parse(const std::string& text);

    const std::vector<Instruction>& Instructions() const { return _instructions; }
    void Append(int64_t steps, StepKeys keys);
    int64_t TotalSteps() const { return _total; }
    // Back to the text format, one instruction a line.
    std::string ToText() const;

    // Walks the script step by step (steps past the end hold nothing).
    class Cursor {
    public:
        explicit Cursor(const InputScript& script) : _script(&script) {}
        // Keys of the next step; advances.
        StepKeys Next();

    private:
        const InputScript* _script;
        size_t _index = 0;
        int64_t _usedInIndex = 0;
    };

private:
    std::vector<Instruction> _instructions;
    int64_t _total = 0;
};

struct InputScript::ParseResult {
    std::optional<InputScript> script;
    std::string error;  // "line N: why", empty on success
};

}  // namespace tg
