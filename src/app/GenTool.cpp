/*
 * Runs the adventure level generator from the command line. The flags are parsed into a
 * GenOptions, the assets set up, the first adventure pack that has a generator picked, and the
 * lines it gives written to out; complaints go to err. One flag table serves the parsing, the
 * synopsis, the help and the complaints, so a flag is changed in one place.
 */
#include "app/GenTool.h"

#include "app/ToolAssets.h"
#include "engine/ArgParser.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PlayState.h"

namespace tg {

namespace {

constexpr const char* kProgram = "tumblegrot gen";

struct GenOptions {
    LevelSize size = LevelSize::TINY;
    int32_t seed = 0;
};

// The table keeps pointers to the fields of o and Parse writes through them, so o has to outlive
// the parser.
eng::ArgParser GenParser(GenOptions& o) {
    using eng::Flag;
    std::vector<std::pair<std::string, LevelSize>> sizes;
    for (LevelSize s : {LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE, LevelSize::EXTRA_LARGE})
        sizes.emplace_back(ToString(s), s);
    eng::ArgParser parser;
    parser.Group(
        "", {
                Flag::Choice("--size", sizes, &o.size, "size of the level").Required(),
                Flag::Int("--seed", "N", 0, LevelsPack::MAX_ADVENTURE_SEED - 1, &o.seed, "adventure seed of the level")
                    .Required(),
            });
    return parser;
}

std::string Help() {
    // Building the table needs something to point at; nothing is parsed into it.
    GenOptions unused;
    const eng::ArgParser parser = GenParser(unused);
    return "usage: " + parser.Synopsis(kProgram) +
           "\nPrints the adventure level of a seed, a line per row (exit status 3 when the seed gives none).\n\n" +
           parser.FlagHelp();
}

}  // namespace

std::string GenToolSynopsis() {
    GenOptions unused;
    return GenParser(unused).Synopsis(kProgram);
}

int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    GenOptions o;
    const eng::ParsedArgs parsed = GenParser(o).Parse(args);
    // Help is looked at before ok, so a request for it ends with status 0 whatever ok says.
    if (parsed.help) {
        out << Help();
        return 0;
    }
    if (!parsed.ok) {
        err << GenParser(o).Complaint(kProgram, parsed.error);
        return 2;
    }

    std::string error;
    if (!SetUpToolAssets("", error)) {
        err << kProgram << ": " << error << "\n";
        return 2;
    }
    std::shared_ptr<LevelsPack> adventure;
    // The generator is tested here because it is dereferenced below without another check.
    for (auto& pack : LevelsPackLoader::LoadAll())
        if (pack->IsAdventureMode && pack->Generator) {
            adventure = pack;
            break;
        }
    if (!adventure) {
        err << kProgram << ": the assets hold no usable adventure pack\n";
        return 2;
    }
    auto lines = adventure->Generator->GenerateAdventureLevel(*adventure, o.seed, o.size);
    if (!lines) {
        err << kProgram << ": seed " << o.seed << " gives no level at " << ToString(o.size) << "\n";
        return 3;
    }
    for (const auto& line : *lines) out << line << "\n";
    return 0;
}

}  // namespace tg
