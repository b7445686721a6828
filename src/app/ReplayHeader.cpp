/*
 * Writes and reads back the header lines that tie a recorded key script to the run it came from.
 * Lines builds the comment texts, using LevelChecksum and ChecksumText for the last one, and Read
 * looks for the same keys among a script's '#' lines. Both sides share the key constants, so
 * changing one changes what is written as well as what is understood. Read only reports the
 * checksum; it compares it with no level.
 */
#include "app/ReplayHeader.h"

#include <charconv>
#include <cstdio>

#include "engine/Files.h"
#include "engine/Printable.h"
#include "world/TextLevelParser.h"

namespace tg {

namespace {

constexpr const char* kFormatKey = "replay format:";
constexpr const char* kSeedKey = "seed:";
constexpr const char* kChecksumKey = "level checksum:";
constexpr const char* kChecksumKind = "fnv1a-64 ";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The number has to fill the whole text: '12x' and an empty text are refused, and so is a value T
// cannot hold, such as 4294967296 for a uint32_t.
template <class T>
bool ReadNumber(const std::string& text, T& out, int base = 10) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

// Starts from an empty header, so nothing of an earlier read stays. A key that comes twice keeps
// its last value, and on failure the fields from lines before the bad one are still set.
bool ReplayHeader::Read(const std::string& scriptText, ReplayHeader& header, std::string& error) {
    header = {};
    const bool bom = scriptText.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::vector<std::string> lines = eng::Files::SplitLines(bom ? scriptText.substr(3) : scriptText);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
        if (line.empty() || line[0] != '#') continue;
        const std::string text = Trimmed(line.substr(1));
        auto value = [&](const char* key) { return Trimmed(text.substr(std::string(key).size())); };
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(i + 1) + ": " + why + ", got '" + eng::Printable(text) + "'";
            return false;
        };
        if (text.rfind(kFormatKey, 0) == 0) {
            int format = 0;
            if (!ReadNumber(value(kFormatKey), format)) return fail("the replay format is a whole number");
            header.format = format;
        } else if (text.rfind(kSeedKey, 0) == 0) {
            uint32_t seed = 0;
            if (!ReadNumber(value(kSeedKey), seed)) return fail("the seed is a whole number from 0 to 4294967295");
            header.seed = seed;
        } else if (text.rfind(kChecksumKey, 0) == 0) {
            const std::string v = value(kChecksumKey);
            uint64_t sum = 0;
            const std::string hex = v.rfind(kChecksumKind, 0) == 0 ? v.substr(std::string(kChecksumKind).size()) : "";
            // Sixteen hex digits fill 64 bits exactly, so the sum cannot overflow. A value without
            // the kind in front has become an empty hex and fails the length test.
            if (hex.size() != 16 || !ReadNumber(hex, sum, 16))
                return fail(std::string("the level checksum is '") + kChecksumKind + "' and 16 hex digits");
            header.levelChecksum = sum;
        }
    }
    return true;
}

std::vector<std::string> ReplayHeader::Lines(const std::vector<std::string>& levelLines, uint32_t seed) {
    return {std::string(kFormatKey) + " " + std::to_string(FORMAT), std::string(kSeedKey) + " " + std::to_string(seed),
            std::string(kChecksumKey) + " " + ChecksumText(LevelChecksum(levelLines))};
}

uint64_t ReplayHeader::LevelChecksum(const std::vector<std::string>& levelLines) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (const std::string& row : TextLevelParser::LevelRows(levelLines)) {
        for (const char c : row) add(static_cast<unsigned char>(c));
        // Without the line feed the rows 'ab', 'c' and 'a', 'bc' would give the same sum.
        add('\n');
    }
    return h;
}

std::string ReplayHeader::ChecksumText(uint64_t checksum) {
    // Sixteen digits and the closing null. The leading zeros matter: 0xab becomes
    // 00000000000000ab, since Read takes no shorter number.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
    return kChecksumKind + std::string(hex);
}

}  // namespace tg
