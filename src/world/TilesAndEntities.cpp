/*
 * Builds the catalogue of tiles, entity templates and effects from JSON and keeps one shared copy.
 * FromJson fills the catalogue's own members in place, finding each by the position of its name in
 * a fixed list, and gives up with a reason at the first slip. One set of tokens spans tiles and
 * entities, so a character in a level has a single meaning. LoadFromAssets feeds it the asset file
 * and records why a load failed, and Shared calls that on first use.
 */
#include "world/TilesAndEntities.h"

#include <set>

#include "engine/Files.h"
#include "engine/Log.h"
#include "world/TemplateSettingRules.h"
#include "world/TextLevelParser.h"

namespace tg {
namespace {

// Owns the shared catalogue. Being local to a function, it is made on first use and does not
// depend on the order in which other statics are set up.
std::unique_ptr<TilesAndEntities>& SharedSlot() {
    static std::unique_ptr<TilesAndEntities> shared;
    return shared;
}

// One 16-bit character (not a surrogate) from a JSON string.
bool ReadToken(const nlohmann::json& j, char16_t& out) {
    if (!j.is_string()) return false;
    const std::string text = j.get<std::string>();
    std::string error;
    // Refuses an empty text, a NUL byte and a lone byte order mark, which LevelRows strips. So no
    // token is 0, the value WriteLines takes as "no entity".
    if (!TextLevelParser::ValidateLevelLines({text}, &error)) return false;
    const std::u16string decoded = TextLevelParser::DecodeLine(text);
    // A character beyond U+FFFF decodes to two surrogates, so it fails on the size.
    if (decoded.size() != 1 || (decoded[0] >= 0xD800 && decoded[0] <= 0xDFFF)) return false;
    if (decoded[0] == TextLevelParser::NOT_TEXT) return false;  // what a byte that is not text reads as
    out = decoded[0];
    return true;
}

bool ReadColor(const nlohmann::json& j, eng::Color& out) {
    if (!j.is_array() || j.size() != 4) return false;
    // All four are checked before out is written, so a failure leaves it as it was.
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
}

// A value of the wrong type reads like a missing one; FromJson uses WrongType to turn that into an
// error.
std::string StringOr(const nlohmann::json& obj, const char* key, const std::string& fallback = "") {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::map<std::string, std::string> StringMap(const nlohmann::json& obj, const char* key) {
    std::map<std::string, std::string> out;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_object()) return out;
    // Keys starting with "_" are notes and are left out of the map.
    for (auto& [k, v] : it->items())
        if (k.empty() || k[0] != '_') out[k] = v.is_string() ? v.get<std::string>() : "";
    return out;
}

// The first of the keys present with a value of the wrong type, or empty: a slip in the data
// must not silently read as a default.
std::string WrongType(const nlohmann::json& obj, std::initializer_list<const char*> texts,
                      std::initializer_list<const char*> maps = {}) {
    // The text returned starts inside a quote that the caller has opened: "field '" and "type'
    // must be a text" join into one message.
    for (const char* key : texts)
        if (auto it = obj.find(key); it != obj.end() && !it->is_string()) return std::string(key) + "' must be a text";
    for (const char* key : maps) {
        auto it = obj.find(key);
        if (it == obj.end()) continue;
        // Entries whose key starts with "_" may hold a value of any type, in step with StringMap,
        // which leaves them out.
        bool ok = it->is_object();
        if (ok)
            for (auto& [k, v] : it->items()) ok = ok && (v.is_string() || (!k.empty() && k[0] == '_'));
        if (!ok) return std::string(key) + "' must be an object of texts";
    }
    return "";
}

}  // namespace

// The position of a name here is the index of its tile in Tiles, so the order must match the list
// in OnEnable.
const std::vector<std::string>& TilesAndEntities::TileNames() {
    static const std::vector<std::string> names{"VoidTile", "EarthTile", "WallTile", "DestructibleWallTile"};
    return names;
}

const std::vector<std::string>& TilesAndEntities::TemplateNames() {
    static const std::vector<std::string> names{"Hero",
                                                "Exit",
                                                "Diamond",
                                                "ExtraDiamond",
                                                "Boulder",
                                                "MonsterAntWorkerOrange",
                                                "MonsterAntWorkerGreen",
                                                "MonsterMole",
                                                "MonsterMinerBot",
                                                "MonsterEaterSlug",
                                                "SpawnerAntWorkerOrange",
                                                "SpawnerAntWorkerGreen",
                                                "SpawnerMole",
                                                "BonusTime"};
    // The item templates follow in the order of ITEM_KINDS. OnEnable appends Items after the
    // others, so Items must hold them in that same order or names would find the wrong template.
    static const std::vector<std::string> withItems = [] {
        std::vector<std::string> all = names;
        for (const ItemKindRow& row : ITEM_KINDS) all.push_back(row.Template);
        return all;
    }();
    return withItems;
}

// Lists the members in the order of TileNames and TemplateNames, which the lookups by name depend
// on. The lists hold addresses inside this object, so a copy would still point into the original
// until it ran this itself.
void TilesAndEntities::OnEnable() {
    Tiles = {&VoidTile, &EarthTile, &WallTile, &DestructibleWallTile};
    Entities = {&Hero,
                &Exit,
                &Diamond,
                &ExtraDiamond,
                &Boulder,
                &MonsterAntWorkerOrange,
                &MonsterAntWorkerGreen,
                &MonsterMole,
                &MonsterMinerBot,
                &MonsterEaterSlug,
                &SpawnerAntWorkerOrange,
                &SpawnerAntWorkerGreen,
                &SpawnerMole,
                &BonusTime};
    for (const EntityTemplate& item : Items) Entities.push_back(&item);
}

GameTile* TilesAndEntities::TileByName(const std::string& name) {
    const auto& names = TileNames();
    // Tiles must be filled before this is called, as the index found among the names is used on it
    // unchecked.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return Tiles[i];
    return nullptr;
}

EntityTemplate* TilesAndEntities::TemplateByName(const std::string& name) {
    const auto& names = TemplateNames();
    // Entities holds pointers to const, though they lead to this object's own members. The cast
    // lets FromJson fill in the template it finds.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return const_cast<EntityTemplate*>(Entities[i]);
    return nullptr;
}

const EntityTemplate* TilesAndEntities::TemplateByName(const std::string& name) const {
    // Const is dropped only to reuse the search above, which changes nothing, and the result is
    // handed out as const again.
    return const_cast<TilesAndEntities*>(this)->TemplateByName(name);
}

// The pointer leads into Effects and does not outlive the catalogue. FromJson also uses this to
// spot a repeated name among the effects added so far.
const EffectTemplate* TilesAndEntities::EffectByName(const std::string& name) const {
    for (const EffectTemplate& fx : Effects)
        if (fx.Name == name) return &fx;
    return nullptr;
}

// Returns a complete catalogue or null. On failure the half-filled one is destroyed, and error,
// which may be null, gets the reason.
std::unique_ptr<TilesAndEntities> TilesAndEntities::FromJson(const std::string& json, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<TilesAndEntities> {
        if (error) *error = why;
        return nullptr;
    };
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) return fail("the catalogue is not a JSON object");

    auto cat = std::make_unique<TilesAndEntities>();
    // A missing EmptyTile keeps the member's default; one that is present but unreadable fails the
    // load.
    if (auto it = root.find("EmptyTile"); it != root.end() && !ReadToken(*it, cat->EmptyTile))
        return fail("EmptyTile is not one character");

    // EmptyTile is claimed first, so no tile or template can take the character that stands for an
    // empty cell.
    std::set<char16_t> tokens{cat->EmptyTile};
    auto claimToken = [&tokens](char16_t t) { return tokens.insert(t).second; };

    const auto tiles = root.find("tiles");
    if (tiles == root.end() || !tiles->is_array()) return fail("no \"tiles\" list");
    std::set<std::string> seen;
    for (const auto& t : *tiles) {
        if (!t.is_object()) return fail("a tile entry is not an object");
        // Read before the type check so that the message can name the entry. If the name itself is
        // not a text, it shows as empty and the check below reports it.
        const std::string name = StringOr(t, "name");
        if (const std::string bad = WrongType(t, {"name", "type", "SpriteWhenVoidAbove", "SpriteWhenEarthAbove",
                                                  "SpriteWhenWallAbove", "ExplosionFx"});
            !bad.empty())
            return fail("tile \"" + name + "\" field '" + bad);
        GameTile* tile = cat->TileByName(name);
        if (!tile) return fail("unknown tile \"" + name + "\"");
        // Only known names get this far and repeats are refused, so comparing the count after the
        // loop is enough to show that none is missing.
        if (!seen.insert(name).second) return fail("tile \"" + name + "\" is listed twice");
        if (!t.contains("token") || !ReadToken(t["token"], tile->MapFileToken))
            return fail("tile \"" + name + "\" has no one-character token");
        if (!claimToken(tile->MapFileToken)) return fail("tile \"" + name + "\" reuses a token");
        if (!TileTypeFromString(StringOr(t, "type"), tile->Type))
            return fail("tile \"" + name + "\" has an unknown type");
        tile->SpriteWhenVoidAbove = StringOr(t, "SpriteWhenVoidAbove");
        tile->SpriteWhenEarthAbove = StringOr(t, "SpriteWhenEarthAbove");
        tile->SpriteWhenWallAbove = StringOr(t, "SpriteWhenWallAbove");
        tile->ExplosionFx = StringOr(t, "ExplosionFx");
        if (t.contains("ExplosionTint") && !ReadColor(t["ExplosionTint"], tile->ExplosionTint))
            return fail("tile \"" + name + "\" has a bad ExplosionTint");
    }
    if (seen.size() != TileNames().size()) return fail("the catalogue lacks some of the four tiles");

    const auto entities = root.find("entities");
    if (entities == root.end() || !entities->is_array()) return fail("no \"entities\" list");
    // The names start afresh for the entities, but tokens is kept: ParseLevel looks each character
    // up among both tiles and templates, so a shared token would mean two things.
    seen.clear();
    for (const auto& e : *entities) {
        if (!e.is_object()) return fail("an entity entry is not an object");
        const std::string name = StringOr(e, "name");
        if (const std::string bad =
                WrongType(e, {"name", "class", "kind", "sprite", "explosion"}, {"animations", "sounds"});
            !bad.empty())
            return fail("entity template \"" + name + "\" field '" + bad);
        EntityTemplate* tmpl = cat->TemplateByName(name);
        if (!tmpl) return fail("unknown entity template \"" + name + "\"");
        if (!seen.insert(name).second) return fail("entity template \"" + name + "\" is listed twice");
        tmpl->Name = name;
        tmpl->Class = StringOr(e, "class");
        if (tmpl->Class.empty()) return fail("entity template \"" + name + "\" has no class");
        if (!e.contains("token") || !ReadToken(e["token"], tmpl->MapFileToken))
            return fail("entity template \"" + name + "\" has no one-character token");
        if (!claimToken(tmpl->MapFileToken)) return fail("entity template \"" + name + "\" reuses a token");
        if (!EntityKindFromString(StringOr(e, "kind"), tmpl->Kind))
            return fail("entity template \"" + name + "\" has an unknown kind");
        tmpl->Sprite = StringOr(e, "sprite");
        tmpl->Animations = StringMap(e, "animations");
        tmpl->Sounds = StringMap(e, "sounds");
        tmpl->ExplosionTemplate = StringOr(e, "explosion");
        if (e.contains("explosionTint") && !ReadColor(e["explosionTint"], tmpl->ExplosionTint))
            return fail("entity template \"" + name + "\" has a bad explosionTint");
        if (auto s = e.find("settings"); s != e.end()) {
            if (!s->is_object()) return fail("entity template \"" + name + "\" has settings that are not an object");
            tmpl->Settings = *s;
        }
        // Runs once Class and Settings are filled in, since the class decides which settings are
        // allowed.
        if (std::string why; !TemplateSettingRules::Check(*tmpl, &why))
            return fail("entity template \"" + name + "\" " + why);
    }
    if (seen.size() != TemplateNames().size())
        return fail("the catalogue lacks some of its " + std::to_string(TemplateNames().size()) + " templates");

    // Unlike tiles and entities, the effects may be left out altogether, and their names are not
    // held to a fixed list.
    if (auto fxs = root.find("effects"); fxs != root.end()) {
        if (!fxs->is_array()) return fail("\"effects\" is not a list");
        for (const auto& f : *fxs) {
            if (!f.is_object()) return fail("an effect entry is not an object");
            EffectTemplate fx;
            fx.Name = StringOr(f, "name");
            if (const std::string bad = WrongType(f, {"name", "animation", "sfx"}); !bad.empty())
                return fail("effect \"" + fx.Name + "\" field '" + bad);
            if (auto order = f.find("sortingOrder");
                order != f.end() &&
                !(order->is_number_integer() && order->get<int64_t>() >= -32768 && order->get<int64_t>() <= 32767))
                return fail("effect \"" + fx.Name +
                            "\" field 'sortingOrder' must be a whole number from -32768 to 32767");
            // Comes after the type check, so a name that is not a text is reported as such and not
            // as missing.
            if (fx.Name.empty()) return fail("an effect has no name");
            if (cat->EffectByName(fx.Name)) return fail("effect \"" + fx.Name + "\" is listed twice");
            fx.Animation = StringOr(f, "animation");
            fx.Sfx = StringOr(f, "sfx");
            if (auto order = f.find("sortingOrder"); order != f.end() && order->is_number_integer())
                fx.SortingOrder = order->get<int>();
            cat->Effects.push_back(std::move(fx));
        }
    }

    cat->OnEnable();
    return cat;
}

namespace {
std::string& LastLoadError() {
    static std::string error;
    return error;
}
}  // namespace

std::unique_ptr<TilesAndEntities> TilesAndEntities::LoadFromAssets() {
    // A reference to the stored reason, so writing to why is what LoadError later returns. It is
    // cleared first, so that an old failure does not outlast a load that works.
    std::string& why = LastLoadError();
    why.clear();
    const auto text = eng::Files::ReadAsset("catalogue.json");
    if (!text) {
        why = "catalogue.json not found";
        eng::Log::Error("error while loading catalogue: " + why);
        return nullptr;
    }
    std::string error;
    auto cat = FromJson(*text, &error);
    if (!cat) {
        why = "catalogue.json: " + error;
        eng::Log::Error("error while loading catalogue: " + why);
    }
    return cat;
}

const std::string& TilesAndEntities::LoadError() { return LastLoadError(); }

// Loads on the first call. A failed load leaves the slot empty, so null is returned and the next
// call tries again. The slot keeps ownership; callers must not delete the result.
TilesAndEntities* TilesAndEntities::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = LoadFromAssets();
    return slot.get();
}

// Destroys the catalogue held until now, so pointers taken from it must no longer be used. Passing
// null makes the next call of Shared load from the assets.
void TilesAndEntities::SetSharedForTests(std::unique_ptr<TilesAndEntities> catalogue) {
    SharedSlot() = std::move(catalogue);
}

}  // namespace tg
