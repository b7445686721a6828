/*
 * Reads the editor's settings from JSON, all or nothing: FromJson returns a full set of checked
 * values or none, with the first reason for refusal. Reader checks single values and ReadPanels
 * the entity panels. LoadFromAssets puts the file in front of this and falls back to built-in
 * defaults, so its callers get usable settings in either case.
 */
#include "scenes/EditorSceneData.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

using nlohmann::json;

// Checked reads that return false on failure, so they can be chained with &&. Int, Float, Text and
// Colour leave out untouched when they fail; Counter may have filled some of its fields by then.
struct Reader {
    std::string error;

    bool Fail(const std::string& why) {
        // The first reason is kept; later ones do not replace it.
        if (error.empty()) error = why;
        return false;
    }
    bool Int(const json& obj, const char* key, int32_t min, int32_t max, int32_t& out) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_number_integer()) return Fail(std::string(key) + " is not a whole number");
        // Read as 64 bits so that 3000000000 meets the bounds as itself; in 32 bits it could wrap
        // to a value inside them. After the check the narrowing below loses nothing.
        const int64_t v = it->get<int64_t>();
        if (v < min || v > max)
            return Fail(std::string(key) + " must lie between " + std::to_string(min) + " and " + std::to_string(max));
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Float(const json& obj, const char* key, float& out) {
        auto it = obj.find(key);
        // Read wide first: 1e300 made a float is no number at all.
        const double v = it != obj.end() && it->is_number() ? it->get<double>() : 0;
        // A missing or non-numeric value has become 0 and fails here. The last test refuses
        // numbers such as 1e-60, positive as a double but zero as a float, which would break the
        // promise of a positive result.
        if (!(v > 0 && v <= FLT_MAX && static_cast<float>(v) > 0))
            return Fail(std::string(key) + " is not a positive number");
        out = static_cast<float>(v);
        return true;
    }
    bool Text(const json& obj, const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
            return Fail(std::string(key) + " is not a text");
        out = it->get<std::string>();
        return true;
    }
    bool Colour(const json& obj, const char* key, eng::Color& out) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_array() || it->size() != 4)
            return Fail(std::string(key) + " is not four numbers");
        // All four channels are checked before the colour is written, so a bad one cannot leave it
        // half changed.
        for (const json& v : *it)
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1))
                return Fail(std::string(key) + " holds a number outside 0..1");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        return true;
    }
    bool Counter(const json& counters, const char* name, EditorSceneData::CounterRange& out) {
        auto it = counters.find(name);
        if (it == counters.end() || !it->is_object()) return Fail(std::string("counter ") + name + " is missing");
        // All four fields must be present, even for an unbounded counter, which states -1 for its
        // bounds.
        bool ok = Int(*it, "min", -1, 1'000'000, out.min) && Int(*it, "max", -1, 1'000'000, out.max) &&
                  Text(*it, "noun", out.noun) && Text(*it, "plural", out.plural);
        // Bounds are compared only when both are set: 3 with -1 means three or more, 2 with 2
        // means exactly two, and 3 with 2 is refused.
        if (ok && out.min != -1 && out.max != -1 && out.min > out.max)
            return Fail(std::string("counter ") + name + " has its minimum above its maximum");
        return ok;
    }
};

// Every template in exactly one of four panels.
bool ReadPanels(const json& root, Reader& r, std::vector<std::vector<std::string>>& out) {
    auto it = root.find("entityPanels");
    if (it == root.end() || !it->is_array() || it->size() != 4)
        return r.Fail("entityPanels is not a list of four panels");
    std::set<std::string> seen;
    for (const json& panel : *it) {
        if (!panel.is_array()) return r.Fail("an entity panel is not a list");
        std::vector<std::string> names;
        for (const json& n : panel) {
            const std::string name = n.is_string() ? n.get<std::string>() : "";
            const auto& known = TilesAndEntities::TemplateNames();
            if (std::find(known.begin(), known.end(), name) == known.end())
                return r.Fail("entity panel names an unknown template \"" + name + "\"");
            // The set spans all panels, so a name repeated within one panel is refused as well.
            if (!seen.insert(name).second) return r.Fail("template \"" + name + "\" stands in two panels");
            names.push_back(name);
        }
        out.push_back(std::move(names));
    }
    // Each name in the set is known and distinct, so equal sizes mean that no template is left
    // out, as long as TemplateNames holds no repeats.
    if (seen.size() != TilesAndEntities::TemplateNames().size()) return r.Fail("the entity panels leave templates out");
    return true;
}

}  // namespace

std::optional<EditorSceneData> EditorSceneData::FromJson(const std::string& text, std::string* error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    Reader r;
    EditorSceneData d;
    // Null when the root is not an object or has no counters; the chain below then reports it.
    const json counters = root.is_object() && root.contains("counters") ? root["counters"] : json();
    // The chain stops at the first failure, so the order here decides which error is reported.
    // Fail returns false, which lets the || parts record a reason and end the chain. The zoom
    // limits are compared only after both have been read.
    const bool ok =
        root.is_object() && r.Int(root, "LivesPerLevel", 1, 1'000'000, d.LivesPerLevel) &&
        r.Int(root, "TimerPerLevel", 1, 1'000'000, d.TimerPerLevel) && r.Float(root, "ZoomStep", d.ZoomStep) &&
        r.Float(root, "ZoomMin", d.ZoomMin) && r.Float(root, "ZoomMax", d.ZoomMax) &&
        (d.ZoomMin <= d.ZoomMax || r.Fail("ZoomMin is above ZoomMax")) &&
        r.Float(root, "StartZoomWide", d.StartZoomWide) && r.Float(root, "StartZoomTall", d.StartZoomTall) &&
        (counters.is_object() || r.Fail("no counters")) && r.Counter(counters, "Hero", d.Hero) &&
        r.Counter(counters, "Exit", d.Exit) && r.Counter(counters, "Diamond", d.Diamond) &&
        r.Counter(counters, "ExtraDiamond", d.ExtraDiamond) && ReadPanels(root, r, d.EntityPanels) &&
        r.Colour(root, "FreeSlotColor", d.FreeSlotColor) && r.Colour(root, "UsedSlotColor", d.UsedSlotColor) &&
        r.Colour(root, "DisabledSlotColor", d.DisabledSlotColor) &&
        r.Colour(root, "LevelValidColor", d.LevelValidColor) &&
        r.Colour(root, "LevelInvalidColor", d.LevelInvalidColor);
    if (!ok) {
        // With a root that is no object the chain ends before Reader is used, so its error is
        // empty and the text comes from here.
        if (error) *error = root.is_object() ? r.error : "the settings are not a JSON object";
        return std::nullopt;
    }
    return d;
}

EditorSceneData EditorSceneData::LoadFromAssets() {
    // This text stands if the asset cannot be read; a failing FromJson replaces it with its own
    // reason.
    std::string error = "editor.json not found";
    if (auto text = eng::Files::ReadAsset("editor.json"))
        if (auto data = FromJson(*text, &error)) return *data;
    eng::Log::Error("error while loading editor settings: " + error);
    EditorSceneData fallback;
    const auto& names = TilesAndEntities::TemplateNames();
    fallback.EntityPanels.resize(4);
    // Five templates to a panel, the rest in the fourth: index 4 goes to panel 0, index 5 to panel
    // 1, and index 22, where 22 / 5 is 4, is held at panel 3. Each template still lands in exactly
    // one panel.
    for (size_t i = 0; i < names.size(); ++i) fallback.EntityPanels[std::min<size_t>(i / 5, 3)].push_back(names[i]);
    return fallback;
}

}  // namespace tg
