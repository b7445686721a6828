#pragma once
// Where the headless tools read the packaged assets from.
#include <string>

namespace tg {

// The given folder; else the reader already set up (tests); else "assets" next to the
// program, as the window finds them. False with a message when the folder is missing or
// holds no game data.
bool SetUpToolAssets(const std::string& assetsDir, std::string& error);

}  // namespace tg
