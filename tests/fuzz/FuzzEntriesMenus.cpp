/*
 * Runs arbitrary bytes through the readers of the game globals and the main menu values, and
 * answers with an empty string or the first rule that broke. The text and link rules are worked
 * out again here, so a reader is judged by a second reckoning and not by its own helpers. Each
 * entry opens a RunScope, puts the bytes in place of the asset, captures the log before loading,
 * and compares the loaded values with a direct FromJson. What was read then goes to its user: the
 * about panel's links or the roulette's draw.
 */
#include "FuzzEntriesMenus.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "menus/AboutPanel.h"
#include "menus/GameGlobalsInfo.h"
#include "menus/MainMenuController.h"
#include "scenes/MainMenuData.h"

namespace tgfuzz {
namespace {

using nlohmann::json;

// Text a label can show: whole UTF-8 characters, no control character but the line break.
bool Showable(const std::string& text) {
    // The index moves on by whole characters at the bottom of the loop, so each pass starts on a
    // lead byte.
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
        // byte on its own matches no pattern, gets 0 and is refused, as is a character cut off by
        // the end of the text.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        // Masks off the length bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and the loop
        // makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Checked on the decoded character, since the controls from 0x80 to 0x9F take two bytes in
        // UTF-8. Tab and carriage return are refused too.
        if ((cp < 0x20 && cp != '\n') || (cp >= 0x7F && cp < 0xA0)) return false;
        i += n;
    }
    return true;
}

// A link the system may be handed: http or https, a host, and not a byte that a shell or a
// command line would read as the end of one argument or the start of another.
bool SafeLink(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t start = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0) return false;
    for (const char c : url) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    }
    // Without a path, query or fragment the search gives npos; the count is then huge and substr
    // stops at the end of the text.
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host holds colons itself, so it ends at ']' and not at the first ':'. If
    // ']' is missing, npos + 1 wraps to 0 and the host comes out empty, which is refused below.
    const std::string host = authority.substr(0, authority[0] == '[' ? authority.find(']') + 1 : authority.find(':'));
    return !host.empty() && host != "[]";
}

// Compares field by field, so a field added to GameGlobalsInfo must be added here too, or two
// readings that differ in it would pass as equal.
bool SameGlobals(const tg::GameGlobalsInfo& a, const tg::GameGlobalsInfo& b) {
    return a.GameName == b.GameName && a.Version == b.Version && a.Author == b.Author && a.Link == b.Link &&
           a.PrivacyPolicyDocURL == b.PrivacyPolicyDocURL && a.WipeoutOptions == b.WipeoutOptions &&
           a.QuitOnEscPressed == b.QuitOnEscPressed && a.WipeoutGameState == b.WipeoutGameState &&
           a.WipeoutGameAchievements == b.WipeoutGameAchievements;
}

// The list sizes are compared first because the loops below index both sides by the length of a.
bool SameMenuData(const tg::MainMenuData& a, const tg::MainMenuData& b) {
    if (a.RewardBonusRoulette.size() != b.RewardBonusRoulette.size() || a.Tips != b.Tips ||
        a.DiamondsWonFlavors.size() != b.DiamondsWonFlavors.size() ||
        a.DiamondsWonFlavorsLastComment.Comment != b.DiamondsWonFlavorsLastComment.Comment)
        return false;
    for (size_t i = 0; i < a.RewardBonusRoulette.size(); ++i) {
        const auto &x = a.RewardBonusRoulette[i], &y = b.RewardBonusRoulette[i];
        if (x.Weight != y.Weight || x.Type != y.Type || x.Amount != y.Amount) return false;
    }
    for (size_t i = 0; i < a.DiamondsWonFlavors.size(); ++i)
        if (a.DiamondsWonFlavors[i].MaxValue != b.DiamondsWonFlavors[i].MaxValue ||
            a.DiamondsWonFlavors[i].Comment != b.DiamondsWonFlavors[i].Comment)
            return false;
    return a.LockedTint == b.LockedTint && a.ReplayTint == b.ReplayTint && a.PlayToUnlockTint == b.PlayToUnlockTint;
}

// The slot a draw of r in 1..total should give: the first whose running total reaches r.
int ExpectedSlot(const std::vector<tg::RewardBonusSlot>& roulette, int64_t r) {
    // With weights 2, 0, 3 a draw of 2 gives slot 0 and a draw of 3 gives slot 2; the slot of
    // weight 0 is passed over. The sum is 64 bits wide so that adding up weights cannot overflow.
    int64_t sum = 0;
    for (size_t i = 0; i < roulette.size(); ++i) {
        sum += roulette[i].Weight;
        if (roulette[i].Weight > 0 && sum >= r) return static_cast<int>(i);
    }
    // Reached when r is above the total or no slot has weight; the draws made below stay within
    // 1..total.
    return -1;
}

}  // namespace

// Loads the bytes as the globals file, predicts every field from the raw JSON, and compares.
// Unlike the main menu's values, these fall back one field at a time, so one bad field leaves the
// others as the file gave them.
std::string GameGlobalsJson(const uint8_t* data, size_t size) {
    RunScope run;
    const std::string text = Text(data, size);
    run.assets->replaced[tg::GameGlobalsInfo::FILE_NAME] = text;
    eng::LogCapture log;
    const tg::GameGlobalsInfo info = tg::GameGlobalsInfo::LoadFromAssets();
    std::string error;
    if (!SameGlobals(info, tg::GameGlobalsInfo::FromJson(text, &error))) return "two readings of one file differ";

    // Each field is the file's value when that is of its kind and fit to show or open, else its
    // default; a field the file gives that is not taken is named in the log.
    const tg::GameGlobalsInfo defaults;
    // Parsed without exceptions: broken JSON becomes a discarded value, which is no object, so
    // every field is then expected to be its default.
    const json root = json::parse(text, nullptr, false);
    std::vector<std::string> refused;
    auto text_field = [&](const char* key, const std::string& got, const std::string& otherwise, bool link) {
        const auto it = root.is_object() ? root.find(key) : root.end();
        // The kind is tested before the text is taken, since get throws on another kind. An empty
        // link counts as fit: it means there is nothing to open.
        const bool fit = root.is_object() && it != root.end() && it->is_string() && Showable(it->get<std::string>()) &&
                         (!link || it->get<std::string>().empty() || SafeLink(it->get<std::string>()));
        // A key the file leaves out also keeps its default, but is not a refusal and needs no log
        // line.
        if (root.is_object() && it != root.end() && !fit) refused.push_back(key);
        return got == (fit ? it->get<std::string>() : otherwise);
    };
    auto switch_field = [&](const char* key, bool got, bool otherwise) {
        const auto it = root.is_object() ? root.find(key) : root.end();
        // Only a JSON true or false will do; 1 or "true" is refused.
        const bool fit = root.is_object() && it != root.end() && it->is_boolean();
        if (root.is_object() && it != root.end() && !fit) refused.push_back(key);
        return got == (fit ? it->get<bool>() : otherwise);
    };
    if (!text_field("GameName", info.GameName, defaults.GameName, false) ||
        !text_field("Version", info.Version, defaults.Version, false) ||
        !text_field("Author", info.Author, defaults.Author, false) ||
        !text_field("Link", info.Link, defaults.Link, true) ||
        !text_field("PrivacyPolicyDocURL", info.PrivacyPolicyDocURL, defaults.PrivacyPolicyDocURL, true))
        return "a text field is neither what the file gave nor its default";
    if (!switch_field("WipeoutOptions", info.WipeoutOptions, defaults.WipeoutOptions) ||
        !switch_field("QuitOnEscPressed", info.QuitOnEscPressed, defaults.QuitOnEscPressed) ||
        !switch_field("WipeoutGameState", info.WipeoutGameState, defaults.WipeoutGameState) ||
        !switch_field("WipeoutGameAchievements", info.WipeoutGameAchievements, defaults.WipeoutGameAchievements))
        return "a switch is neither what the file gave nor its default";
    // Starts true only when there is nothing to report. A root that is no object refuses no single
    // key, so there an error line starting with the file's name is enough.
    bool named = refused.empty() && root.is_object();
    for (const auto& line : log.Lines()) {
        if (line.level != eng::LogLevel::Error || line.text.find(tg::GameGlobalsInfo::FILE_NAME) != 0) continue;
        if (refused.empty() && root.is_object()) return "a file whose every field was taken logged " + line.text;
        for (const std::string& key : refused)
            if (line.text.find(key) != std::string::npos) named = true;
        if (!root.is_object()) named = true;
    }
    if (!named) return "a field that kept its default was not named in the log";

    // The about panel hands the system only safe links, and does open a safe one.
    tg::AboutPanel panel;
    panel.Info = info;
    panel.PrivacyPolicyDocURL = info.PrivacyPolicyDocURL;
    std::vector<std::string> opened;
    // Records the links in place of opening them, so a run never starts a browser.
    panel.OpenURL = [&](const std::string& url) { opened.push_back(url); };
    panel.OnGamePageClicked();
    panel.OnPrivacyPolicyClicked();
    for (const std::string& url : opened)
        if (!SafeLink(url)) return "the about panel opened an unsafe link";
    // How many of the two clicks should open something: a web link with an empty policy address
    // makes 1.
    const size_t safe =
        static_cast<size_t>(SafeLink(info.Link)) + static_cast<size_t>(SafeLink(info.PrivacyPolicyDocURL));
    if (opened.size() != safe) return "the about panel refused a plain web link";
    return "";
}

// Here a file is taken or refused as a whole: a refusal must leave the default-built data and log
// the same reason FromJson gave. For a file that is taken, the roulette, texts and tints are then
// checked value by value.
std::string MainMenuJson(const uint8_t* data, size_t size) {
    RunScope run;
    const std::string text = Text(data, size);
    std::string error;
    const auto read = tg::MainMenuData::FromJson(text, &error);
    std::string again;
    const auto second = tg::MainMenuData::FromJson(text, &again);
    // The reasons must match as well; the values are compared only when both readings gave some.
    if (read.has_value() != second.has_value() || error != again || (read && !SameMenuData(*read, *second)))
        return "two readings of one file differ";

    // A refused file leaves the defaults in play, and says why in the log.
    run.assets->replaced[tg::MainMenuData::FILE_NAME] = text;
    eng::LogCapture log;
    const tg::MainMenuData loaded = tg::MainMenuData::LoadFromAssets();
    if (!read) {
        if (error.empty()) return "the main menu's values refused without a reason";
        if (!SameMenuData(loaded, tg::MainMenuData{})) return "a refused file did not leave the defaults";
        if (!log.Contains(eng::LogLevel::Error, error)) return "a refused file was not named in the log";
        return "";
    }
    const tg::MainMenuData& d = *read;
    if (!SameMenuData(loaded, d)) return "the menu loaded other values than the file's";

    // The roulette always has something to give, and every draw lands on a slot that can win.
    int64_t total = 0;
    // Added up in 64 bits, so a roulette of very heavy slots shows its true total to the checks
    // below.
    for (const tg::RewardBonusSlot& s : d.RewardBonusRoulette) {
        if (s.Weight < 0) return "a roulette slot of negative weight was taken";
        if (s.Amount < 1) return "a roulette slot that gives nothing was taken";
        if (s.Type == tg::RewardBonusType::NONE) return "a roulette slot without a bonus was taken";
        total += s.Weight;
    }
    if (total <= 0) return "a roulette without a slot of positive weight was taken";
    // Draws are passed on as int32_t, so the total must fit for the cast below to keep its value.
    if (total >= INT32_MAX) return "a roulette too heavy to draw from was taken";
    // Both ends of the range and two points between: a total of 10 draws 1, 4, 6 and 10. Each
    // stays within 1..total, even for a total of 1.
    for (int64_t r : {int64_t{1}, total / 3 + 1, total / 2 + 1, total}) {
        const int got = tg::MainMenuController::ChooseRouletteSlot(d.RewardBonusRoulette, static_cast<int32_t>(r));
        if (got != ExpectedSlot(d.RewardBonusRoulette, r)) return "a draw of the roulette gave another slot";
    }

    // Every text a panel shows can be shown; the tints are colours.
    if (d.Tips.empty()) return "no tip was taken";
    for (const std::string& tip : d.Tips)
        if (tip.empty() || !Showable(tip)) return "a tip that cannot be shown was taken";
    for (const tg::AchievementFlavorText& f : d.DiamondsWonFlavors)
        if (f.Comment.empty() || !Showable(f.Comment)) return "a comment that cannot be shown was taken";
    if (d.DiamondsWonFlavorsLastComment.Comment.empty() || !Showable(d.DiamondsWonFlavorsLastComment.Comment))
        return "a last comment that cannot be shown was taken";
    // Written as a negated "in range", so NaN, which fails every comparison, is caught too.
    for (const eng::Color& c : {d.LockedTint, d.ReplayTint, d.PlayToUnlockTint})
        for (const float v : {c.r, c.g, c.b, c.a})
            if (!(std::isfinite(v) && v >= 0 && v <= 1)) return "a tint outside 0..1 was taken";
    return "";
}

}  // namespace tgfuzz
