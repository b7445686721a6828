#pragma once
// The window's command-line flags: --window WxH, --fullscreen, --data-dir DIR, --assets DIR,
// --screenshot FILE, --frames N, --dpi N. The window program reads them together with the game's own
// flags through Flags(); Parse reads them alone. Plain C++, no SDL.
#include <optional>
#include <string>
#include <vector>

#include "engine/ArgParser.h"

namespace eng::sdl {

struct ParsedWindowOptions;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string dataDir;         // empty: the platform's per-user folder
    std::string assetsDir;       // empty: "assets" next to the executable
    std::string screenshotPath;  // empty: no screenshot
    int frames = 0;              // > 0: quit after this many frames (the screenshot is of the last)
    int dpi = 0;                 // > 0: the display's density, in place of what the system says
    // Not a flag: the game's name, the window's title and its per-user folder's name.
    std::string appName = "game";

    // The flag table, filling o.
    static std::vector<Flag> Flags(WindowOptions& o);
    // What the flags leave implied: a screenshot without a frame count is of the first frame.
    void Settle();
    // The window flags alone (anything else is an unknown argument).
    static ParsedWindowOptions Parse(const std::vector<std::string>& args);
};

struct ParsedWindowOptions {
    std::optional<WindowOptions> options;  // empty on an error
    std::string error;                     // why, naming the flag
};

}  // namespace eng::sdl
