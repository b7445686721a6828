/*
 * Reads the game's global settings from JSON over a record that starts with its defaults.
 * LoadFromAssets gets the text and logs problems; FromJson walks tables of keys and member
 * pointers and hands each field to the Read overload for its kind. A refused field is left alone
 * and the rest are still read, so one bad value costs just that field.
 */
#include "menus/GameGlobalsInfo.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "menus/AboutPanel.h"
#include "menus/MenuText.h"

namespace tg {

namespace {

using nlohmann::json;

void Refuse(const char* key, const char* why, std::string* error) {
    // The first message stays, so the caller must pass in an empty string; later refusals keep
    // their defaults without being named.
    if (error && error->empty()) *error = std::string(key) + why;
}

// The field at key, when the text has it and it is of the field's kind; else its default.
void Read(const json& root, const char* key, bool& out, std::string* error) {
    auto it = root.find(key);
    if (it == root.end()) return;
    // No conversion is tried: the number 1 or the text "true" is refused.
    if (!it->is_boolean()) return Refuse(key, " is not true or false", error);
    out = it->get<bool>();
}

// A text the about panel shows as it stands, or a link it hands to the system's browser
// (none, or a web address).
void Read(const json& root, const char* key, std::string& out, bool link, std::string* error) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_string()) return Refuse(key, " is not a text", error);
    const std::string text = it->get<std::string>();
    if (!IsShowableText(text)) return Refuse(key, " holds a character that cannot be shown", error);
    // An empty link is accepted and means there is none, so the address test is skipped for it.
    if (link && !text.empty() && !AboutPanel::IsWebLink(text))
        return Refuse(key, " is not an http or https address with a host", error);
    out = text;
}

}  // namespace

GameGlobalsInfo GameGlobalsInfo::FromJson(const std::string& text, std::string* error) {
    GameGlobalsInfo info;
    // With exceptions off, text that cannot be parsed gives a discarded value, which is no object
    // and so ends in the branch below, as a valid array does.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        if (error) *error = "not a JSON object";
        return info;
    }
    // The first entry names std::pair so that the list's type can be deduced; the entries after it
    // convert to that type.
    for (auto [key, field] : {std::pair{"GameName", &GameGlobalsInfo::GameName},
                              {"Version", &GameGlobalsInfo::Version},
                              {"Author", &GameGlobalsInfo::Author}})
        Read(root, key, info.*field, false, error);
    for (auto [key, field] :
         {std::pair{"Link", &GameGlobalsInfo::Link}, {"PrivacyPolicyDocURL", &GameGlobalsInfo::PrivacyPolicyDocURL}})
        Read(root, key, info.*field, true, error);
    for (auto [key, field] : {std::pair{"WipeoutOptions", &GameGlobalsInfo::WipeoutOptions},
                              {"QuitOnEscPressed", &GameGlobalsInfo::QuitOnEscPressed},
                              {"WipeoutGameState", &GameGlobalsInfo::WipeoutGameState},
                              {"WipeoutGameAchievements", &GameGlobalsInfo::WipeoutGameAchievements}})
        Read(root, key, info.*field, error);
    return info;
}

GameGlobalsInfo GameGlobalsInfo::LoadFromAssets() {
    const auto text = eng::Files::ReadAsset(FILE_NAME);
    if (!text) {
        eng::Log::Error(std::string(FILE_NAME) + " is missing or unreadable: the game's defaults are used");
        return {};
    }
    std::string error;
    GameGlobalsInfo info = FromJson(*text, &error);
    if (!error.empty()) eng::Log::Error(std::string(FILE_NAME) + ": " + error + "; its default is used");
    return info;
}

}  // namespace tg
