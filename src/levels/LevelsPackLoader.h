#pragma once
// Builds the packs from the packaged assets: LevelsPacks/packs.json lists the pack folders in
// browser order (a phone's package cannot be listed), each folder holds a pack.json whose
// fields carry the names of LevelsPack's settings. Adventure packs describe their generator
// there too, with the patterns in a file of their own.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tg {

class LevelsPack;
class GenPatternsCaves;
class TilesAndEntities;

class LevelsPackLoader {
public:
    static constexpr const char* PACK_LIST_FILE = "packs.json";
    static constexpr const char* PACK_FILE = "pack.json";

    // Every pack that loads, in list order; a missing or broken pack is a logged error and
    // left out (its text also goes to problems, when given, for the screen to show). The
    // catalogue gives the tokens the generators write (null: Shared()).
    static std::vector<std::shared_ptr<LevelsPack>> LoadAll(const TilesAndEntities* catalogue = nullptr,
                                                            std::vector<std::string>* problems = nullptr);
    // One pack folder under LevelsPacks; null and a logged error when it cannot be used.
    static std::shared_ptr<LevelsPack> LoadPack(const std::string& dir, const TilesAndEntities* catalogue = nullptr);

    // The parsing itself, for any text; null with error naming the field on failure.
    static std::shared_ptr<LevelsPack> PackFromJson(const std::string& dir, const std::string& jsonText,
                                                    const TilesAndEntities& catalogue, std::string* error);
    // The "Generator" object of an adventure pack; context names the file in errors.
    static std::shared_ptr<GenPatternsCaves> GeneratorFromJson(const nlohmann::json& j, const std::string& context,
                                                               const TilesAndEntities& catalogue, std::string* error);
    // A patterns file: {"Patterns": [{"Weight", "Lines", "CanMirrorHorizontal", ...}]}.
    static bool PatternsFromJson(const std::string& jsonText, const std::string& context,
                                 const TilesAndEntities& catalogue, GenPatternsCaves& generator, std::string* error);
};

}  // namespace tg
