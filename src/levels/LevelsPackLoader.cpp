/*
 * Turns the packaged JSON into ready LevelsPack objects, checking the fields it reads before a
 * pack is handed out. LoadAll reads the list of folders and passes them one by one to ReadPack,
 * which fetches the pack's text and gives it to PackFromJson; an adventure pack goes on to
 * GeneratorFromJson and from there to its patterns. Failures travel back up as a null or false
 * result with a text, and are logged only in LoadPack and LoadAll. A FieldReader keeps the first
 * failure and ignores later ones, so a run of reads can be followed by a single Ok test.
 */
#include "levels/LevelsPackLoader.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "levels/FileHelper.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

using nlohmann::json;

// Reads named fields of one JSON object; the first failure names the field and stops.
class FieldReader {
public:
    // Keeps a reference to the object and the bare error pointer, so both must outlive the reader;
    // a null error is allowed. The prefix goes before the key in messages, as in
    // 'Patterns[2].Weight', to place a nested field.
    FieldReader(const json& object, std::string context, std::string prefix, std::string* error)
        : _j(object), _context(std::move(context)), _prefix(std::move(prefix)), _error(error) {}

    bool Ok() const { return _ok; }
    bool Has(const char* key) const { return _j.contains(key); }
    const json* Get(const char* key) const { return _j.contains(key) ? &_j.at(key) : nullptr; }

    // Later failures are dropped, so the message names the first field that went wrong rather than
    // a consequence of it.
    void Fail(const std::string& key, const std::string& what) {
        if (!_ok) return;
        _ok = false;
        if (_error) *_error = _context + ": field '" + _prefix + key + "' " + what;
    }

    // An absent optional field leaves out untouched, which is how the defaults set in the classes
    // survive; the other readers below do the same.
    void Text(const char* key, std::string& out, bool required) {
        if (const json* v = Find(key, required)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Fail(key, "must be a text");
        }
    }
    void Int(const char* key, int32_t& out, bool required) {
        if (const json* v = Find(key, required)) {
            // A number written with a fraction part, even 3.0, is held as floating point by the
            // JSON library and is refused here.
            if (v->is_number_integer() && InRange(*v, kIntMin, kIntMax))
                out = static_cast<int32_t>(v->get<int64_t>());
            else
                Fail(key, "must be an integer");
        }
    }
    // An integer that must also lie in [min, max].
    void Int(const char* key, int32_t& out, bool required, int64_t min, int64_t max) {
        if (const json* v = Find(key, required)) {
            // The bounds are narrowed to what 32 bits can hold, so the cast below cannot lose
            // anything even when a caller gives wider ones.
            if (v->is_number_integer() && InRange(*v, std::max(min, kIntMin), std::min(max, kIntMax)))
                out = static_cast<int32_t>(v->get<int64_t>());
            else
                Fail(key, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
        }
    }
    void Bool(const char* key, bool& out, bool required) {
        if (const json* v = Find(key, required)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Fail(key, "must be true or false");
        }
    }
    // A number in [min, max]; the bounds are small enough for a float.
    void Float(const char* key, float& out, bool required, double min, double max) {
        if (const json* v = Find(key, required)) {
            // The type is tested before the value is taken, because the library throws when asked
            // for a number from a text. Whole numbers pass too, so 1 is as good as 1.0.
            if (!v->is_number()) {
                Fail(key, "must be a number");
            } else if (const double d = v->get<double>(); d >= min && d <= max) {
                out = static_cast<float>(d);
            } else {
                std::ostringstream range;
                range << "must be a number from " << min << " to " << max;
                Fail(key, range.str());
            }
        }
    }
    void TextList(const char* key, std::vector<std::string>& out, bool required) {
        if (const json* v = Find(key, required)) {
            // The whole list is checked before out is cleared, so a wrong entry leaves the
            // previous contents in place. An empty array is accepted; a caller that needs entries
            // must test for that itself.
            bool good = v->is_array();
            if (good)
                for (const auto& e : *v) good = good && e.is_string();
            if (!good) {
                Fail(key, "must be an array of texts");
                return;
            }
            out.clear();
            for (const auto& e : *v) out.push_back(e.get<std::string>());
        }
    }

private:
    static constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
    static constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
    // The library keeps parsed non-negative integers as unsigned 64-bit values. They are compared
    // with max in that form first, since 18446744073709551615 cast straight to signed would turn
    // into -1 and seem to be in range.
    static bool InRange(const json& v, int64_t min, int64_t max) {
        if (v.is_number_unsigned())
            return v.get<uint64_t>() <= static_cast<uint64_t>(std::max<int64_t>(max, 0)) &&
                   static_cast<int64_t>(v.get<uint64_t>()) >= min;
        return v.get<int64_t>() >= min && v.get<int64_t>() <= max;
    }

    // Null means there is nothing to read: an earlier failure, an absent optional field, or a
    // missing required one, which is reported here. A field present with a JSON null is found, and
    // then refused by the reader's type test.
    const json* Find(const char* key, bool required) {
        if (!_ok) return nullptr;
        if (!_j.contains(key)) {
            if (required) Fail(key, "is missing");
            return nullptr;
        }
        return &_j.at(key);
    }

    const json& _j;
    std::string _context;
    std::string _prefix;
    std::string* _error;
    bool _ok = true;
};

// Returns false in every case, so a function returning bool can report and leave in one statement.
bool SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// The library reports bad syntax by throwing; the exception ends here and becomes an empty result,
// so callers have one way of failing to handle.
std::optional<json> ParseJson(const std::string& text, const std::string& context, std::string* error) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        SetError(error, context + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}

// Held in 64 bits, so that sums compared with it can pass the 32-bit limit without wrapping.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
// Cells inside the border ring of the largest level the level text allows.
constexpr size_t kMaxInside = TextLevelParser::MAX_LEVEL_SIDE - 2;

// The result can still be null when the shared catalogue is not available, so callers test it.
const TilesAndEntities* CatalogueOrShared(const TilesAndEntities* catalogue) {
    return catalogue ? catalogue : TilesAndEntities::Shared();
}

bool IsCatalogueToken(const TilesAndEntities& catalogue, char16_t c) {
    if (c == catalogue.EmptyTile) return true;
    for (const GameTile* t : catalogue.Tiles)
        if (t->MapFileToken == c) return true;
    for (const EntityTemplate* e : catalogue.Entities)
        if (e->MapFileToken == c) return true;
    return false;
}

}  // namespace

namespace {

// Serves both the inline list and the patterns file. The generator's old patterns are dropped at
// the start and new ones are added as they pass, so after a false result it holds just the entries
// before the bad one and should not be used.
bool PatternList(const json* list, const std::string& context, const TilesAndEntities& catalogue,
                 GenPatternsCaves& generator, std::string* error) {
    if (!list || !list->is_array()) return SetError(error, context + ": field 'Patterns' must be an array of patterns");
    generator.Patterns.clear();
    int64_t totalWeight = 0;  // drawn from as one integer
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string prefix = "Patterns[" + std::to_string(i) + "].";
        if (!entry.is_object())
            return SetError(error, context + ": field '" + prefix.substr(0, prefix.size() - 1) + "' must be an object");
        // A fresh reader for each entry, so that its messages carry the entry's index, counted
        // from 0.
        FieldReader r(entry, context, prefix, error);
        auto pattern = std::make_shared<LevelPattern>();
        LevelPatternChoice choice;
        std::vector<std::string> lines;
        // Stands for an absent EarthToken; it goes through the same decoding and length check as a
        // written one.
        std::string earth = "-";
        r.Text("Name", pattern->Name, false);
        r.Int("Weight", choice.Weight, true, 0, kMaxInt);
        r.TextList("Lines", lines, true);
        r.Bool("CanMirrorHorizontal", pattern->CanMirrorHorizontal, false);
        r.Bool("CanMirrorVertical", pattern->CanMirrorVertical, false);
        r.Bool("CanRotate90", pattern->CanRotate90, false);
        r.Bool("ProbabilisticPattern", pattern->ProbabilisticPattern, false);
        r.Float("ProbOfNonEarth", pattern->ProbOfNonEarth, false, 0, 1);
        r.Text("EarthToken", earth, false);
        if (!r.Ok()) return false;
        // The length is counted after decoding, in char16_t units, so a character that takes
        // several bytes in the file can still count as one.
        std::u16string earthToken = TextLevelParser::DecodeLine(earth);
        if (earthToken.size() != 1) r.Fail("EarthToken", "must be one character");
        if (lines.empty()) r.Fail("Lines", "must hold at least one line");
        // No pattern larger than the inside of the largest level could ever be placed.
        if (lines.size() > kMaxInside) r.Fail("Lines", "must be at most " + std::to_string(kMaxInside) + " lines");
        // Weights are at least 0 by now, so the sum never falls and a 64-bit total cannot wrap:
        // the test below ends the run at the first entry that goes too far. A total of 2147483646
        // passes and 2147483647 does not, even when a single weight reaches it.
        totalWeight += choice.Weight;
        if (totalWeight >= kMaxInt)
            r.Fail("Weight", "makes the weights add up to more than " + std::to_string(kMaxInt - 1));
        // Has to come before the next line, which takes the first character of a token that may be
        // empty when its check failed.
        if (!r.Ok()) return false;
        pattern->EarthToken = earthToken[0];
        for (const auto& line : lines) {
            std::u16string decoded = TextLevelParser::DecodeLine(line);
            // The first line sets the width, as nothing is stored yet to compare it with, and the
            // rest must match it. The comparison uses decoded lengths, so lines of different byte
            // counts can be equal here.
            if (decoded.empty() || (!pattern->Lines.empty() && decoded.size() != pattern->Lines.front().size())) {
                r.Fail("Lines", "must be lines of one equal, non-zero length");
                return false;
            }
            // The same limit as for the number of lines, so a pattern turned by 90 degrees still
            // keeps to it.
            if (decoded.size() > kMaxInside) {
                r.Fail("Lines", "must be lines of at most " + std::to_string(kMaxInside) + " characters");
                return false;
            }
            for (char16_t c : decoded) {
                // The generator places the one hero and the one exit itself.
                if (c == catalogue.Hero.MapFileToken || c == catalogue.Exit.MapFileToken) {
                    r.Fail("Lines", "must not hold the hero or the exit");
                    return false;
                }
                // Hero and exit were refused above with a message of their own; here an unknown
                // character is stopped before it can reach a generated level.
                if (!IsCatalogueToken(catalogue, c)) {
                    r.Fail("Lines", "holds '" + TextLevelParser::EncodeToken(c) + "', which is no catalogue token");
                    return false;
                }
            }
            pattern->Lines.push_back(std::move(decoded));
        }
        // Reached only when all lines of the entry have passed, so no half-read pattern enters the
        // list.
        choice.Pattern = std::move(pattern);
        generator.Patterns.push_back(std::move(choice));
    }
    return true;
}

}  // namespace

bool LevelsPackLoader::PatternsFromJson(const std::string& jsonText, const std::string& context,
                                        const TilesAndEntities& catalogue, GenPatternsCaves& generator,
                                        std::string* error) {
    auto parsed = ParseJson(jsonText, context, error);
    if (!parsed) return false;
    // The pointer leads into parsed, which lives until this function returns. A root that is no
    // object, or has no such field, gives null and gets the same message as a field of the wrong
    // type.
    const json* list = parsed->is_object() && parsed->contains("Patterns") ? &parsed->at("Patterns") : nullptr;
    return PatternList(list, context, catalogue, generator, error);
}

std::shared_ptr<GenPatternsCaves> LevelsPackLoader::GeneratorFromJson(const nlohmann::json& j,
                                                                      const std::string& context,
                                                                      const TilesAndEntities& catalogue,
                                                                      std::string* error) {
    if (!j.is_object()) {
        SetError(error, context + ": field 'Generator' must be an object");
        return nullptr;
    }
    FieldReader r(j, context, "Generator.", error);
    auto gen = std::make_shared<GenPatternsCaves>();
    // The references come from the same catalogue that the pattern tokens are checked against
    // below, so both speak of the same tiles and entities.
    gen->Refs = GenRefs::FromCatalogue(catalogue);
    std::string type;
    r.Text("Type", type, true);
    if (r.Ok() && type != "GenPatternsCaves") r.Fail("Type", "must be \"GenPatternsCaves\"");
    r.Text("Name", gen->Name, false);
    // The lower bound of 1 also keeps the division below from meeting a zero read from the file.
    r.Int("PatternsSize", gen->PatternsSize, false, 1, kMaxInside);
    // The level's side, border included, must be one the level text allows.
    const int64_t maxSlots = r.Ok() ? static_cast<int64_t>(kMaxInside) / gen->PatternsSize : 1;
    // The sizes count patterns along a side, so size times PatternsSize has to fit inside the
    // border. If the inside were 98 cells and PatternsSize 10, 98 / 10 leaves at most 9. After an
    // earlier failure the limit no longer matters, since the reader skips these fields.
    r.Int("TinySize", gen->TinySize, false, 1, maxSlots);
    r.Int("SmallSize", gen->SmallSize, false, 1, maxSlots);
    r.Int("MediumSize", gen->MediumSize, false, 1, maxSlots);
    r.Int("LargeSize", gen->LargeSize, false, 1, maxSlots);
    r.Int("ExtraLargeSize", gen->ExtraLargeSize, false, 1, maxSlots);
    r.Bool("FixHangingBouldersDiamonds", gen->FixHangingBouldersDiamonds, false);
    r.Int("DiamondsIfNoneLeft", gen->DiamondsIfNoneLeft, false, 0, static_cast<int64_t>(kMaxInside * kMaxInside));
    // Seconds a cell; the target of the largest level must stay a whole number of seconds.
    r.Float("TargetTimePerCell", gen->TargetTimePerCell, false, 0,
            static_cast<double>(kMaxInt / (TextLevelParser::MAX_LEVEL_SIDE * TextLevelParser::MAX_LEVEL_SIDE)));
    std::vector<std::string> reachable;
    r.TextList("EntitiesThatMustBeReachable", reachable, false);
    // Leaves before the names are looked up, so the loop works on a list that was read in full.
    if (!r.Ok()) return nullptr;
    for (const auto& name : reachable) {
        const EntityTemplate* t = catalogue.TemplateByName(name);
        if (!t) {
            r.Fail("EntitiesThatMustBeReachable", "names no entity template \"" + name + "\"");
            return nullptr;
        }
        // Names are for the file's author; the generator is given the map tokens they stand for,
        // in the order listed.
        gen->EntitiesThatMustBeReachable.push_back(t->MapFileToken);
    }

    // Inline patterns take precedence: when the field is present, PatternsFile is not looked at,
    // and a bad inline list is an error rather than a reason to try the file.
    if (const json* inline_ = r.Get("Patterns")) {
        if (!PatternList(inline_, context, catalogue, *gen, error)) return nullptr;
    } else {
        std::string file;
        r.Text("PatternsFile", file, true);
        // The path is checked before anything is opened, and Ok is tested first because a failed
        // read leaves the name empty.
        if (r.Ok() && !FileHelper::IsPlainRelativePath(file))
            r.Fail("PatternsFile", "must be a path inside the assets folder, without \".\" or \"..\"");
        if (!r.Ok()) return nullptr;
        auto text = eng::Files::ReadAsset(file);
        if (!text) {
            SetError(error, context + ": patterns file " + file + " is missing or unreadable");
            return nullptr;
        }
        // The file's own path is passed as the context, so an error in a pattern points to that
        // file and not to the pack's.
        if (!PatternsFromJson(*text, file, catalogue, *gen, error)) return nullptr;
    }
    std::string why;
    // Asked last, when sizes, tokens and patterns are all in place. SetupNewAdventure asks again
    // before drawing seeds, so a generator that fails this test is better caught here, while the
    // pack can still be left out with a reason.
    if (!gen->IsUsable(&why)) {
        SetError(error, context + ": generator cannot make levels: " + why);
        return nullptr;
    }
    return gen;
}

// Touches no file for a normal pack, but an adventure pack may have its patterns file read on the
// way. The folder name is stored and used in messages without being checked; ReadPack does that
// beforehand.
std::shared_ptr<LevelsPack> LevelsPackLoader::PackFromJson(const std::string& dir, const std::string& jsonText,
                                                           const TilesAndEntities& catalogue, std::string* error) {
    const std::string context = std::string(PACK_FILE) + " of " + dir;
    auto parsed = ParseJson(jsonText, context, error);
    if (!parsed) return nullptr;
    if (!parsed->is_object()) {
        SetError(error, context + ": must be an object of fields");
        return nullptr;
    }
    FieldReader r(*parsed, context, "", error);
    auto pack = std::make_shared<LevelsPack>();
    pack->Dir = dir;
    r.Text("Name", pack->Name, true);
    r.Text("DevComments", pack->DevComments, false);
    r.Text("AnalyticsTag", pack->AnalyticsTag, true);
    r.Bool("DevCheatUnlocked", pack->DevCheatUnlocked, false);
    r.Int("LivesPerLevel", pack->LivesPerLevel, true, 0, kMaxInt);
    r.Int("TimerPerLevel", pack->TimerPerLevel, true, 0, kMaxInt);
    r.Bool("IsAdventureMode", pack->IsAdventureMode, true);
    // Must stand before the branch: a failed read leaves IsAdventureMode at false, and the pack
    // would be treated as one with level files.
    if (!r.Ok()) return nullptr;
    if (pack->IsAdventureMode) {
        // What is required swaps between the two kinds: an adventure pack must give
        // DiamondsToUnlock and may omit LevelFiles, while a normal pack must list its files and
        // may omit the diamonds.
        r.Int("DiamondsToUnlock", pack->DiamondsToUnlock, true, 0, kMaxInt);
        r.Int("WinsToUnlockSmall", pack->WinsToUnlockSmall, false, 0, kMaxInt);
        r.Int("WinsToUnlockMedium", pack->WinsToUnlockMedium, false, 0, kMaxInt);
        r.Int("WinsToUnlockLarge", pack->WinsToUnlockLarge, false, 0, kMaxInt);
        r.Int("WinsToUnlockExtraLarge", pack->WinsToUnlockExtraLarge, false, 0, kMaxInt);
        r.TextList("LevelFiles", pack->LevelFiles, false);
        // Fetched without a type test, since GeneratorFromJson refuses anything but an object. It
        // writes its message straight to error, so nothing is added here when it returns null.
        const json* gen = r.Get("Generator");
        if (r.Ok() && !gen) r.Fail("Generator", "is missing");
        if (!r.Ok()) return nullptr;
        pack->Generator = GeneratorFromJson(*gen, context, catalogue, error);
        if (!pack->Generator) return nullptr;
    } else {
        r.TextList("LevelFiles", pack->LevelFiles, true);
        r.Int("DiamondsToUnlock", pack->DiamondsToUnlock, false, 0, kMaxInt);
        if (!r.Ok()) return nullptr;
    }
    // A level is read from the pack's own folder: its name cannot lead out of it.
    for (size_t i = 0; i < pack->LevelFiles.size(); ++i) {
        if (FileHelper::IsPlainName(pack->LevelFiles[i])) continue;
        r.Fail("LevelFiles",
               "entry " + std::to_string(i) + " \"" + pack->LevelFiles[i] +
                   "\" is not a file name in the pack's folder (empty, \".\", \"..\" or holding a separator)");
        return nullptr;
    }
    return pack;
}

namespace {

// One pack folder, or null with the reason in why.
std::shared_ptr<LevelsPack> ReadPack(const std::string& dir, const TilesAndEntities* catalogue, std::string& why) {
    // Comes before the name is joined to a path, so a refused name never leads to a read.
    if (!FileHelper::IsPlainName(dir)) {
        why = "level pack \"" + dir +
              "\" cannot be loaded: not a folder name under LevelsPacks (empty, \".\", \"..\" or holding a separator)";
        return nullptr;
    }
    const std::string folder = FileHelper::JoinPath(LevelsPack::PacksRootDir, dir);
    const std::string path = FileHelper::JoinPath(folder, LevelsPackLoader::PACK_FILE);
    const TilesAndEntities* refs = CatalogueOrShared(catalogue);
    // Tested before the reference is passed on, as PackFromJson takes the catalogue by reference
    // and cannot receive a null one.
    if (!refs) {
        why = "level pack " + dir + " cannot be loaded: no catalogue";
        return nullptr;
    }
    auto text = eng::Files::ReadAsset(path);
    if (!text) {
        why = "level pack " + dir + " cannot be started: " + path + " is missing or unreadable";
        return nullptr;
    }
    std::string error;
    auto pack = LevelsPackLoader::PackFromJson(dir, *text, *refs, &error);
    // The parser's message is wrapped with the folder name, so why is complete by itself and can
    // be logged or shown as it is.
    if (!pack) why = "level pack " + dir + " cannot be started: " + error;
    return pack;
}

}  // namespace

// ReadPack gives its reason without logging it; the callers do that, so a failed pack is logged
// once whether it was loaded alone or from the list.
std::shared_ptr<LevelsPack> LevelsPackLoader::LoadPack(const std::string& dir, const TilesAndEntities* catalogue) {
    std::string why;
    auto pack = ReadPack(dir, catalogue, why);
    if (!pack) eng::Log::Error(why);
    return pack;
}

std::vector<std::shared_ptr<LevelsPack>> LevelsPackLoader::LoadAll(const TilesAndEntities* catalogue,
                                                                   std::vector<std::string>* problems) {
    std::vector<std::shared_ptr<LevelsPack>> packs;
    // One path for all failures below, so the log and the caller's list receive the same texts in
    // the same order.
    auto problem = [problems](const std::string& text) {
        eng::Log::Error(text);
        if (problems) problems->push_back(text);
    };
    const std::string path = FileHelper::JoinPath(LevelsPack::PacksRootDir, PACK_LIST_FILE);
    auto text = eng::Files::ReadAsset(path);
    if (!text) {
        problem("no level packs: " + path + " is missing or unreadable");
        return packs;
    }
    std::string error;
    auto parsed = ParseJson(*text, path, &error);
    if (!parsed) {
        problem("no level packs: " + error);
        return packs;
    }
    std::vector<std::string> dirs;
    // A root of another type is replaced by an empty object, and the reader then reports 'Packs'
    // as missing. This must happen before the reader is made, which keeps a reference to it.
    if (!parsed->is_object()) *parsed = json::object();
    FieldReader r(*parsed, path, "", &error);
    r.TextList("Packs", dirs, true);
    if (!r.Ok()) {
        problem("no level packs: " + error);
        return packs;
    }
    // Without the catalogue no pack can be read: said once, with its own reason.
    if (!dirs.empty() && !CatalogueOrShared(catalogue)) {
        // Said only when the list names at least one folder; an empty list gives no packs and no
        // problem.
        problem("no level packs: the catalogue cannot be read: " + TilesAndEntities::LoadError());
        return packs;
    }
    // A pack that fails does not stop the ones after it, and those that load keep the order of the
    // list. Names are not compared, so a folder listed twice gives two separate packs.
    for (const auto& dir : dirs) {
        std::string why;
        if (auto pack = ReadPack(dir, catalogue, why))
            packs.push_back(std::move(pack));
        else
            problem(why);
    }
    return packs;
}

}  // namespace tg
