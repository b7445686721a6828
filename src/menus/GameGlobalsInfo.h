#pragma once
// The game's global information (assets/game_globals.json): name, version and author shown
// by the about panel, the two outside links it opens, and the developer switches read when
// the main menu and the pack holder are created. Every field has its default, so a missing
// or broken file leaves a playable game (and a logged error).
#include <string>

namespace tg {

struct GameGlobalsInfo {
    static constexpr const char* FILE_NAME = "game_globals.json";

    std::string GameName = "Tumblegrot";
    std::string Version = "version 1.0";  // shown as it stands: it begins with the word
    std::string Author = "Ollivane";
    std::string Link;                      // the game's page in the application store
    std::string PrivacyPolicyDocURL;       // the privacy policy, opened by the about panel
    bool WipeoutOptions = false;           // reset and save the options when the main menu is created
    bool QuitOnEscPressed = true;          // the back key on the main menu quits the game
    bool WipeoutGameState = false;         // wipe every pack's progress when the pack holder is created
    bool WipeoutGameAchievements = false;  // reset and save the diamond total when the main menu is created

    // The packaged file; the defaults (and a logged error) when it is missing or broken.
    static GameGlobalsInfo LoadFromAssets();
    // The fields a text gives; a field of the wrong kind, a text with a control character or
    // a link that is no web address keeps its default and is named in error (the first
    // one), as is text that is no JSON object.
    static GameGlobalsInfo FromJson(const std::string& text, std::string* error);
};

}  // namespace tg
