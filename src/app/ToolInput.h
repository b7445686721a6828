#pragma once
// How the tools read the files named on their command line (--level, --input): a plain file,
// or a pipe, a terminal or /dev/stdin, read to its end. What never ends (/dev/zero) stops at
// the size limit; a folder is refused. The game's own file reader takes plain files only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tg {

// More than any level or input script holds: a level side is at most 1024 cells, a recorded
// script one short line per change of keys.
inline constexpr size_t MAX_TOOL_INPUT_BYTES = size_t{64} << 20;

// How long a read waits for a first byte before it says what it waits for.
inline constexpr double TOOL_INPUT_WAIT_NOTE_SECONDS = 2;

// The whole of what path gives; nothing, with "cannot read <what> file 'path': why" in error.
// A pipe that gives nothing for a while (nobody writes to it yet) is waited for; note, when
// given, hears once what the read waits for, so that the wait is not taken for a hang.
std::optional<std::string> ReadToolInput(const std::string& path, const std::string& what, std::string& error,
                                         size_t maxBytes = MAX_TOOL_INPUT_BYTES,
                                         const std::function<void(const std::string&)>& note = {},
                                         double noteAfterSeconds = TOOL_INPUT_WAIT_NOTE_SECONDS);

}  // namespace tg
