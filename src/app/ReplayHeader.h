#pragma once
// What a winning replay (the .win script kept beside a level) says of the run it replays, in
// comment lines the input script reader skips, so sim reads the file as before:
//   # replay format: 1
//   # seed: 1
//   # level checksum: fnv1a-64 0123456789abcdef
// The checksum is of the level's rows as the game reads them (no byte order mark, no blank
// lines after the last row, each row ended by a line feed), so a level edited after its run
// was recorded is told apart from a replay that no longer wins.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tg {

struct ReplayHeader {
    static constexpr int FORMAT = 1;

    std::optional<int> format;
    std::optional<uint32_t> seed;
    std::optional<uint64_t> levelChecksum;

    // The header of a script's text; false with "line N: why" in error for a header line that
    // says too little (a line of another kind is any other comment).
    static bool Read(const std::string& scriptText, ReplayHeader& header, std::string& error);
    // The header for a run of these level lines with this seed, as comment texts (no "# ").
    static std::vector<std::string> Lines(const std::vector<std::string>& levelLines, uint32_t seed);

    // FNV-1a, 64 bits, of the level's rows, each followed by a line feed.
    static uint64_t LevelChecksum(const std::vector<std::string>& levelLines);
    static std::string ChecksumText(uint64_t checksum);  // "fnv1a-64 0123456789abcdef"
};

}  // namespace tg
