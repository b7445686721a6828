#include "menus/GameGlobalsInfo.h"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace tg {

namespace {

using nlohmann::json;

// The field at key, when the text has it and it is of the field's kind; else its default.
template <class T>
void Read(const json& root, const char* key, T& out, std::string* error) {
    auto it = root.find(key);
    if (it == root.end()) return;
    const bool flag = std::is_same_v<T, bool>;
    if (flag ? !it->is_boolean() : !it->is_string()) {
        if (error && error->empty()) *error = std::string(key) + (flag ? " is not true or false" : " is not a text");
        return;
    }
    out = it->get<T>();
}

}  // namespace

GameGlobalsInfo GameGlobalsInfo::FromJson(const std::string& text, std::string* error) {
    GameGlobalsInfo info;
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        if (error) *error = "not a JSON object";
        return info;
    }
    for (auto [key, field] : {std::pair{"GameName", &GameGlobalsInfo::GameName},
                              {"Version", &GameGlobalsInfo::Version},
                              {"Author", &GameGlobalsInfo::Author},
                              {"Link", &GameGlobalsInfo::Link},
                              {"PrivacyPolicyDocURL", &GameGlobalsInfo::PrivacyPolicyDocURL}})
        Read(root, key, info.*field, error);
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
