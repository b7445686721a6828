/*
 * Converts input scripts between text and a list of key holds, and plays them back step by step.
 * Parse cuts comments, splits each line into two words and hands them to Append, which merges
 * equal neighbours and keeps the total. ToText goes the other way. A Cursor only points at its
 * script, so the script has to outlive it.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>

#include "engine/Files.h"
#include "engine/Printable.h"

namespace tg {

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // The word was moved from, so it is cleared to be certainly empty before the next one.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool ParseSteps(const std::string& word, int64_t& steps, std::string* error) {
    // Checked before from_chars, which would take a minus sign.
    const bool digits = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        *error = "step count '" + eng::Printable(word) + "' is not a whole number";
        return false;
    }
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), steps);
    if (ec != std::errc{} || end != word.data() + word.size() || steps > InputScript::MAX_STEPS) {
        *error = "step count '" + word + "' is too large (at most " + std::to_string(InputScript::MAX_STEPS) + ")";
        return false;
    }
    return true;
}

}  // namespace

InputScript::ParseResult InputScript::Parse(const std::string& text) {
    InputScript script;
    // An editor's UTF-8 byte order mark before the first line is no key.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::vector<std::string> lines = eng::Files::SplitLines(bom ? text.substr(3) : text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Cut before splitting, so "5 R # run" leaves the words 5 and R, and a line that is all
        // comment leaves none.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& why) {
            return ParseResult{std::nullopt, "line " + std::to_string(i + 1) + ": " + why};
        };
        if (words.size() == 1) return fail("expected '<steps> <keys>', got '" + eng::Printable(words[0]) + "'");
        if (words.size() > 2) return fail("unexpected '" + eng::Printable(words[2]) + "' after the keys");
        int64_t steps = 0;
        std::string error;
        if (!ParseSteps(words[0], steps, &error)) return fail(error);
        const std::optional<StepKeys> keys = StepKeys::FromWord(words[1], &error);
        if (!keys) return fail(error);
        // After 999,999,990 steps a line of 10 still fits and one of 11 is refused.
        if (steps > MAX_STEPS - script.TotalSteps())
            return fail("the script runs more than " + std::to_string(MAX_STEPS) + " steps in all");
        script.Append(steps, *keys);
    }
    return ParseResult{std::move(script), {}};
}

void InputScript::Append(int64_t steps, StepKeys keys) {
    // A line such as "0 R" is accepted but adds nothing, so each stored instruction has at least
    // one step.
    if (steps <= 0) return;
    // "3 R" followed by "2 R" becomes one hold of 5 steps; a recording, which appends one step at
    // a time, stays short this way.
    if (!_instructions.empty() && _instructions.back().keys == keys)
        _instructions.back().steps += steps;
    else
        _instructions.push_back({steps, keys});
    _total += steps;
}

// A hold of 2,500,000,000 steps gives two lines of 1,000,000,000 and one of 500,000,000.
std::string InputScript::ToText() const {
    std::string text;
    // Merged holds can outgrow what one line may hold: they take several lines.
    for (const Instruction& i : _instructions)
        for (int64_t left = i.steps; left > 0; left -= MAX_STEPS)
            text += std::to_string(std::min(left, MAX_STEPS)) + " " + i.keys.Word() + "\n";
    return text;
}

StepKeys InputScript::Cursor::Next() {
    const auto& list = _script->Instructions();
    // The move to the next hold waits until a key is asked for. With "2 R" and "1 L", the third
    // call finds 2 steps used, moves on and returns L; the fourth runs off the end and returns
    // empty keys.
    while (_index < list.size() && _usedInIndex >= list[_index].steps) {
        ++_index;
        _usedInIndex = 0;
    }
    if (_index >= list.size()) return {};
    ++_usedInIndex;
    return list[_index].keys;
}

}  // namespace tg
