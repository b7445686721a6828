/*
 * Decides whether a template's settings fit its class and words the reason when they do not. A
 * table built once maps each class name to its rules, with shared lists joined in for what several
 * classes have in common. Check looks up the class, finds the rule for each setting and hands both
 * to Mismatch, which answers with an empty text or with what the value must be. A particle setting
 * goes on to ParticlesMismatch, which calls Mismatch again for the fields inside it.
 */
#include "world/TemplateSettingRules.h"

#include <cmath>
#include <map>
#include <vector>

#include "world/EntityTemplate.h"
#include "world/ItemKinds.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// A new kind needs its own case in Mismatch; without one its values are refused as having no rule.
enum class Kind { Bool, Int, Float, Color, Template, OneOf, Particles };

// One setting that a class accepts. Rules are written as brace lists, so the order of the fields
// matters. A numeric rule that leaves out min and max accepts only 0.
struct Rule {
    const char* key;
    Kind kind;
    double min = 0, max = 0;               // Int and Float
    std::vector<std::string> values = {};  // OneOf
};

using Rules = std::vector<Rule>;

Rule Seconds(const char* key) { return {key, Kind::Float, 0, TemplateSettingRules::MAX_SECONDS}; }

// base is a copy, so a shared list can be joined into several classes without being changed
// itself.
Rules Join(Rules base, const Rules& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Each class with what it reads itself and what its base classes read.
const std::map<std::string, Rules>& RulesByClass() {
    // Built on the first call and kept until the program ends, so pointers to its rules stay
    // valid.
    static const std::map<std::string, Rules> byClass = [] {
        const Rules moving = {Seconds("MoveTime")};
        const Rules falling =
            Join(moving, {{"RotateWhenFallingAndRolling", Kind::Bool}, {"RotationSpeed", Kind::Float, -36000, 36000}});
        const Rules monster = Join(
            moving, {Seconds("IdleDelay"), {"SpriteFaceDirection", Kind::Bool}, {"FaceFreeCellOnStart", Kind::Bool}});
        Rule kindOfItem{"ItemKind", Kind::OneOf, 0, 0, {"NONE"}};
        // NONE is accepted besides the item kinds. A new row in ITEM_KINDS is accepted here with
        // no further edit.
        for (const ItemKindRow& row : ITEM_KINDS) kindOfItem.values.push_back(row.Name);
        const Rules item = Join(falling, {kindOfItem});
        Rules itemTemplates;
        // The hero gets one setting per item kind, keyed by the row's HeroSetting, whose value
        // must name a template.
        for (const ItemKindRow& row : ITEM_KINDS) itemTemplates.push_back({row.HeroSetting, Kind::Template});
        std::map<std::string, Rules> m;
        const Rule particles{"Particles", Kind::Particles};
        m["Hero"] =
            Join(Join(Join(moving, {particles, Seconds("LimboTime"), Seconds("SpawningTime"), Seconds("ExitingTime")}),
                      itemTemplates),
                 {{"ButtonOnColor", Kind::Color}, {"ButtonOffColor", Kind::Color}});
        m["Exit"] = {particles};
        m["Explosion"] = {};
        m["Boulder"] = falling;
        m["Diamond"] = Join(falling, {{"IsRequiredToWinLevel", Kind::Bool},
                                      {"DiamondCollectValue", Kind::Int, 0, TemplateSettingRules::MAX_DIAMOND_VALUE}});
        m["Bonus"] = Join(falling, {{"BonusKind", Kind::OneOf, 0, 0, {"TIME"}},
                                    {"BonusValue", Kind::Int, 1, TemplateSettingRules::MAX_BONUS_VALUE}});
        m["AntMonster"] = Join(monster, {{"AntColony", Kind::OneOf, 0, 0, {"ORANGE", "GREEN"}}});
        m["MoleMonster"] = Join(monster, {{"IntersectionProb", Kind::Float, 0, 1}});
        m["MinerBotMonster"] = Join(monster, {{"TravelCells", Kind::Int, 0, TextLevelParser::MAX_LEVEL_SIDE},
                                              {"LongIdleDelay", Kind::Int, 0, TemplateSettingRules::MAX_SECONDS}});
        m["EaterSlugMonster"] = Join(monster, {{"SenseRange", Kind::Int, 0, TemplateSettingRules::MAX_SENSE_RANGE}});
        m["MonsterSpawner"] = {{"MonsterTemplate", Kind::Template},
                               Seconds("DelayBetweenSpawns"),
                               Seconds("SpawnTime"),
                               {"DigSpawn", Kind::Bool},
                               {"MaxAlive", Kind::Int, 0, 1000}};
        m["Bomb"] = Join(item, {Seconds("FuseTimer"),
                                {"UseShakeEffect", Kind::Bool},
                                {"ShakeMinAmplitude", Kind::Float, 0, 10},
                                {"ShakeMaxAmplitude", Kind::Float, 0, 10},
                                {"ShakeMinSpeed", Kind::Float, 0, 1000},
                                {"ShakeMaxSpeed", Kind::Float, 0, 1000},
                                {"FuseMaxPitchModifer", Kind::Float, 0, 10},
                                {"IsStickyBomb", Kind::Bool}});
        m["Mine"] = Join(item, {Seconds("TriggerCheckPeriod")});
        return m;
    }();
    return byClass;
}

// Writes a limit for a message without needless zeros: 3600 gives "3600", and 0.7 goes through
// "0.700000" to "0.7".
std::string Number(double v) {
    // The size test keeps the cast within the range of long long; converting a double beyond it
    // would be undefined.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string text = std::to_string(v);
    // The decimal point stops the stripping, so zeros of the whole part stay. A point left at the
    // end is dropped next.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Declared ahead because it and ParticlesMismatch call each other. The recursion ends after one
// level, as no particle field is itself of kind Particles.
std::string Mismatch(const Rule& rule, const nlohmann::json& v);

// What a "Particles" setting holds: an emitter's rate, burst, lifetime, speed, colours, sizes.
std::string ParticlesMismatch(const nlohmann::json& v) {
    static const Rules fields = {
        {"rate", Kind::Float, 0, 10000},    {"burst", Kind::Int, 0, 10000},  Seconds("lifetime"),
        {"speed", Kind::Float, 0, 1000},    {"colorStart", Kind::Color},     {"colorEnd", Kind::Color},
        {"sizeStart", Kind::Float, 0, 100}, {"sizeEnd", Kind::Float, 0, 100}};
    if (!v.is_object()) return "must be an object of particle settings";
    for (const auto& [key, value] : v.items()) {
        const Rule* rule = nullptr;
        for (const Rule& r : fields)
            if (key == r.key) rule = &r;
        // Unlike in Check, keys starting with "_" are not skipped here, so a note inside a
        // particle object is refused.
        if (!rule) return "holds \"" + key + "\", which is no particle setting";
        if (std::string what = Mismatch(*rule, value); !what.empty()) return "\"" + key + "\" " + what;
    }
    return "";
}

// Empty when the value fits the rule, else what it must be.
std::string Mismatch(const Rule& rule, const nlohmann::json& v) {
    const std::string range = " from " + Number(rule.min) + " to " + Number(rule.max);
    switch (rule.kind) {
        case Kind::Bool: return v.is_boolean() ? "" : "must be true or false";
        case Kind::Int:
            // The JSON library reads 3.0 as a floating-point number, so it fails here although it
            // is whole. Both limits are inclusive.
            if (v.is_number_integer() && v.get<double>() >= rule.min && v.get<double>() <= rule.max) return "";
            return "must be a whole number" + range;
        case Kind::Float:
            // Whole numbers pass too, so 2 is as good as 2.0.
            if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= rule.min &&
                v.get<double>() <= rule.max)
                return "";
            return "must be a number" + range;
        case Kind::Color: {
            bool ok = v.is_array() && v.size() == 4;
            // Testing ok in the loop condition keeps v[i] from being read when v is not a list of
            // four.
            for (size_t i = 0; ok && i < 4; ++i)
                ok = v[i].is_number() && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
            return ok ? "" : "must be a colour: four numbers from 0 to 1";
        }
        case Kind::Template: {
            // A value that is not a string skips the search and gets the same message as an
            // unknown name.
            if (v.is_string())
                for (const std::string& name : TilesAndEntities::TemplateNames())
                    if (name == v.get<std::string>()) return "";
            return "must name a template of the catalogue";
        }
        case Kind::OneOf: {
            std::string list;
            // The list for the message grows during the search and is dropped if a match returns
            // first. For AntColony with no match it ends as "ORANGE, GREEN".
            for (const std::string& value : rule.values) {
                if (v.is_string() && v.get<std::string>() == value) return "";
                list += (list.empty() ? "" : ", ") + value;
            }
            return "must be one of " + list;
        }
        case Kind::Particles: return ParticlesMismatch(v);
    }
    return "has no rule";
}

}  // namespace

// Stops at the first setting that fails, so one call reports one problem. why may be null, and it
// is left untouched on success.
bool TemplateSettingRules::Check(const EntityTemplate& tmpl, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    const auto cls = RulesByClass().find(tmpl.Class);
    if (cls == RulesByClass().end()) return fail("has an unknown class \"" + tmpl.Class + "\"");
    if (!tmpl.Settings.is_object()) return fail("has settings that are not an object");
    for (const auto& [key, value] : tmpl.Settings.items()) {
        if (!key.empty() && key[0] == '_') continue;
        const Rule* rule = nullptr;
        for (const Rule& r : cls->second)
            if (key == r.key) rule = &r;
        if (!rule) return fail("setting \"" + key + "\" is not one that class " + tmpl.Class + " reads");
        if (std::string what = Mismatch(*rule, value); !what.empty()) {
            // The value is quoted as JSON and kept short: a text of 50 characters becomes its
            // first 37 plus three dots, 40 in all.
            std::string given = value.dump();
            if (given.size() > 40) given = given.substr(0, 37) + "...";
            return fail("setting \"" + key + "\" " + what + " (it is " + given + ")");
        }
    }
    return true;
}

}  // namespace tg
