#pragma once
// How the tools read the files named on their command line (--level, --input): a plain file,
// or a pipe, a terminal or /dev/stdin, read to its end. What never ends (/dev/zero) stops at
// the size limit; a folder is refused. The game's own file reader takes plain files only.
#include <cstddef>
#include <optional>
#include <string>

namespace tg {

// More than any level or input script holds: a level side is at most 1024 cells, a recorded
// script one short line per change of keys.
inline constexpr size_t MAX_TOOL_INPUT_BYTES = size_t{64} << 20;

// The whole of what path gives; nothing, with "cannot read <what> file 'path': why" in error.
std::optional<std::string> ReadToolInput(const std::string& path, const std::string& what, std::string& error,
                                         size_t maxBytes = MAX_TOOL_INPUT_BYTES);

}  // namespace tg
