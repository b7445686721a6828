#pragma once
// Records the command of every simulation step of a level run as a sim input script, so a
// run played in the window can be replayed headlessly (how level authors make winning
// scripts). The commands are the play screen's own, built once per step.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"

namespace tg {

class InputRecorder {
public:
    void Record(StepKeys keys) { _script.Append(1, keys); }
    // A new level run starts: forget the steps so far.
    void Restart() { _script = InputScript{}; }
    const InputScript& Script() const { return _script; }
    int64_t Steps() const { return _script.TotalSteps(); }

    // Comment lines written before the instructions (how to replay, the seed used).
    void SetHeader(std::vector<std::string> commentLines) { _header = std::move(commentLines); }
    std::string ToText() const;

private:
    InputScript _script;
    std::vector<std::string> _header;
};

}  // namespace tg
