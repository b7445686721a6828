#pragma once
// The entry points of the readers that came with the main menu; listed with the others in
// FuzzEntries.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tgfuzz {

// assets/game_globals.json as the main menu reads it, and the about panel's two links opened.
std::string GameGlobalsJson(const uint8_t* data, size_t size);
// assets/main_menu.json, and the bonus roulette drawn on what was read.
std::string MainMenuJson(const uint8_t* data, size_t size);

}  // namespace tgfuzz
