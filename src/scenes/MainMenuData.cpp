/*
 * Reads the main menu's settings as all or nothing: one bad field rejects the whole text, and
 * LoadFromAssets then logs the reason and returns the defaults. FromJson runs one reader per
 * field, and each reader checks its value before storing it and returns false on failure. The
 * reason travels in a shared error string in which the first message stays, so the most exact one,
 * set deepest in the calls, is what gets logged.
 */
#include "scenes/MainMenuData.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "menus/MenuText.h"

namespace tg {

namespace {

using nlohmann::json;

// Returns false so that a reader can fail in one statement. A reason already present is kept: for
// a bad Weight, ReadInt's message survives the general one ReadRoulette tries to add. The caller
// must therefore pass in an empty string.
bool Fail(std::string* error, const std::string& why) {
    if (error && error->empty()) *error = why;
    return false;
}

bool ReadInt(const json& obj, const char* key, int64_t min, int64_t max, int32_t& out, std::string* error) {
    auto it = obj.find(key);
    // A number written as 3.0 is refused too, since the parser stores it as a floating-point
    // value.
    if (it == obj.end() || !it->is_number_integer()) return Fail(error, std::string(key) + " is not a whole number");
    const int64_t v = it->get<int64_t>();
    // The range is checked in 64 bits before narrowing, so the bounds passed in must themselves
    // fit an int32_t.
    if (v < min || v > max)
        return Fail(error,
                    std::string(key) + " must lie between " + std::to_string(min) + " and " + std::to_string(max));
    out = static_cast<int32_t>(v);
    return true;
}

bool ReadText(const json& obj, const char* key, std::string& out, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
        return Fail(error, std::string(key) + " is not a text");
    if (!IsShowableText(it->get<std::string>()))
        return Fail(error, std::string(key) + " holds a character that cannot be shown");
    out = it->get<std::string>();
    return true;
}

bool ReadColour(const json& obj, const char* key, eng::Color& out, std::string* error) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_array() || it->size() != 4)
        return Fail(error, std::string(key) + " is not four numbers");
    // Gathered here first, so a colour with a bad third number leaves out untouched.
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        const json& v = (*it)[i];
        if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1)
            return Fail(error, std::string(key) + " holds a number outside 0..1");
        c[i] = v.get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadBonusType(const json& obj, RewardBonusType& out, std::string* error) {
    std::string name;
    if (!ReadText(obj, "Type", name, error)) return false;
    if (RewardBonusTypeFromString(name, out)) return true;
    return Fail(error, "a roulette slot has the unknown bonus type " + name);
}

bool ReadRoulette(const json& root, std::vector<RewardBonusSlot>& out, std::string* error) {
    auto it = root.find("RewardBonusRoulette");
    if (it == root.end() || !it->is_array()) return Fail(error, "RewardBonusRoulette is not a list");
    // Summed in 64 bits: at the top weight of 1,000,000, a list of 2,148 slots already passes the
    // int32_t limit, and the check below must see the true sum.
    int64_t total = 0;
    for (const json& s : *it) {
        RewardBonusSlot slot;
        // The tests stop at the first failure, which has already set its own reason; the message
        // below is kept only when the entry is not an object.
        if (!s.is_object() || !ReadInt(s, "Weight", 0, 1'000'000, slot.Weight, error) ||
            !ReadBonusType(s, slot.Type, error) || !ReadInt(s, "Amount", 1, 1'000, slot.Amount, error))
            return Fail(error, "a roulette slot is not {Weight, Type, Amount}");
        total += slot.Weight;
        out.push_back(slot);
    }
    // Single slots may weigh 0 as long as another weighs more. An empty list ends here as well,
    // with a total of 0.
    if (total <= 0) return Fail(error, "RewardBonusRoulette has no slot of positive weight");
    // The roulette draws a whole number from 1 to the total.
    if (total >= std::numeric_limits<int32_t>::max())
        return Fail(error, "RewardBonusRoulette weighs more than " +
                               std::to_string(std::numeric_limits<int32_t>::max() - 1) + " in all");
    return true;
}

bool ReadTips(const json& root, std::vector<std::string>& out, std::string* error) {
    auto it = root.find("Tips");
    if (it == root.end() || !it->is_array() || it->empty()) return Fail(error, "Tips is not a list of texts");
    for (const json& t : *it) {
        if (!t.is_string() || t.get<std::string>().empty()) return Fail(error, "a tip is not a text");
        if (!IsShowableText(t.get<std::string>())) return Fail(error, "a tip holds a character that cannot be shown");
        // Appends to out without clearing it, as the roulette and comment readers do, so the
        // caller must hand in an empty list.
        out.push_back(t.get<std::string>());
    }
    return true;
}

bool ReadFlavors(const json& root, std::vector<AchievementFlavorText>& out, std::string* error) {
    auto it = root.find("DiamondsWonFlavors");
    if (it == root.end() || !it->is_array()) return Fail(error, "DiamondsWonFlavors is not a list");
    // Unlike the tips, this list may be empty. The entries keep the order of the file.
    for (const json& f : *it) {
        AchievementFlavorText entry;
        if (!f.is_object() ||
            !ReadInt(f, "MaxValue", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     entry.MaxValue, error) ||
            !ReadText(f, "Comment", entry.Comment, error))
            return Fail(error, "a diamond comment is not {MaxValue, Comment}");
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

std::optional<MainMenuData> MainMenuData::FromJson(const std::string& text, std::string* error) {
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object, so
    // the next test catches it too.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    MainMenuData d;
    // These two lists start with default entries, which would otherwise stay in front of those
    // from the file; the list of comments starts empty.
    d.RewardBonusRoulette.clear();
    d.Tips.clear();
    // Reading stops at the first bad field, and the half-filled d is dropped. For the last comment
    // only the text is read; its number keeps the default.
    if (!ReadRoulette(root, d.RewardBonusRoulette, error) || !ReadTips(root, d.Tips, error) ||
        !ReadFlavors(root, d.DiamondsWonFlavors, error) ||
        !ReadText(root, "DiamondsWonFlavorsLastComment", d.DiamondsWonFlavorsLastComment.Comment, error) ||
        !ReadColour(root, "LockedTint", d.LockedTint, error) || !ReadColour(root, "ReplayTint", d.ReplayTint, error) ||
        !ReadColour(root, "PlayToUnlockTint", d.PlayToUnlockTint, error))
        return std::nullopt;
    return d;
}

MainMenuData MainMenuData::LoadFromAssets() {
    // Stands as the reason if the asset cannot be read. It is cleared before parsing because Fail
    // would otherwise keep it and hide the real one.
    std::string error = std::string(FILE_NAME) + " not found";
    if (auto text = eng::Files::ReadAsset(FILE_NAME)) {
        error.clear();
        if (auto data = FromJson(*text, &error)) return *data;
    }
    eng::Log::Error("error while loading the main menu's settings: " + error);
    return {};
}

}  // namespace tg
