#pragma once
// The five screens of the game, loaded by exactly these names. Here, below every screen,
// so that each one names the screens it opens instead of spelling them out.
namespace tg {

struct GameScenes {
    static constexpr const char* MAIN_MENU = "main menu";
    static constexpr const char* PLAY = "play";
    static constexpr const char* INTERSTITIAL_AD = "interstitial ad scene";
    static constexpr const char* EDITOR_MENU = "editor - menu";
    static constexpr const char* EDITOR_EDIT = "editor - edit";
};

}  // namespace tg
