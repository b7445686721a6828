#pragma once
// The game in its window: window flags, then the game's own flags (LaunchOptions).
#include <string>
#include <vector>

namespace tg {

// args: the program's arguments without the program name. Returns the exit status.
int RunWindowGame(const std::vector<std::string>& args);

}  // namespace tg
