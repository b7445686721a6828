#include "app/GenTool.h"

#include <charconv>
#include <optional>

#include "app/ToolAssets.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PlayState.h"

namespace tg {

namespace {

constexpr const char* USAGE = "usage: tumblegrot gen --size TINY|SMALL|MEDIUM|LARGE|EXTRA_LARGE --seed N";

std::optional<LevelSize> ParseSize(const std::string& text) {
    static const std::pair<const char*, LevelSize> names[] = {
        {"TINY", LevelSize::TINY},
        {"SMALL", LevelSize::SMALL},
        {"MEDIUM", LevelSize::MEDIUM},
        {"LARGE", LevelSize::LARGE},
        {"EXTRA_LARGE", LevelSize::EXTRA_LARGE},
    };
    for (const auto& [name, size] : names)
        if (text == name) return size;
    return std::nullopt;
}

// Adventure seeds are 0 .. 2147483646, written in decimal.
std::optional<int32_t> ParseSeed(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value >= LevelsPack::MAX_ADVENTURE_SEED)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

int BadArguments(std::ostream& err, const std::string& message) {
    err << "gen: " << message << "\n" << USAGE << "\n";
    return 2;
}

}  // namespace

int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<LevelSize> size;
    std::optional<int32_t> seed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg != "--size" && arg != "--seed") return BadArguments(err, "unknown argument '" + arg + "'");
        if (i + 1 >= args.size()) return BadArguments(err, arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--size") {
            size = ParseSize(value);
            if (!size) return BadArguments(err, "unknown size '" + value + "'");
        } else {
            seed = ParseSeed(value);
            if (!seed) return BadArguments(err, "seed '" + value + "' is not a whole number from 0 to 2147483646");
        }
    }
    if (!size) return BadArguments(err, "--size is missing");
    if (!seed) return BadArguments(err, "--seed is missing");

    std::string error;
    if (!SetUpToolAssets("", error)) {
        err << "gen: " << error << "\n";
        return 2;
    }
    std::shared_ptr<LevelsPack> adventure;
    for (auto& pack : LevelsPackLoader::LoadAll())
        if (pack->IsAdventureMode && pack->Generator) {
            adventure = pack;
            break;
        }
    if (!adventure) {
        err << "gen: the assets hold no usable adventure pack\n";
        return 2;
    }
    auto lines = adventure->Generator->GenerateAdventureLevel(*adventure, *seed, *size);
    if (!lines) {
        err << "gen: seed " << *seed << " gives no level at " << ToString(*size) << "\n";
        return 3;
    }
    for (const auto& line : *lines) out << line << "\n";
    return 0;
}

}  // namespace tg
