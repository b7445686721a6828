#pragma once
// The game in its window: window flags, then the game's own flags (LaunchOptions).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
namespace sdl {
class SdlPlatform;
}
}  // namespace eng

namespace tg {

// One launch of the game. Start opens the window on the first screen, the caller runs the
// engine's frames (a loop on the desktop, the page's frame callback in a browser), Finish
// writes what the flags asked for.
class WindowGame {
public:
    WindowGame();
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // args: the program's arguments without the program name. The exit status when the game
    // cannot start (bad flags or files, no window); empty once it runs.
    std::optional<int> Start(const std::vector<std::string>& args);
    // Both valid once Start returned empty.
    eng::Engine& Engine();
    eng::sdl::SdlPlatform& Platform();
    // The level run as --state-out writes it (the sim JSON).
    std::string StateText() const;
    // Writes the --record and --state-out files; the exit status.
    int Finish();

private:
    struct Session;
    std::unique_ptr<Session> _s;
};

// args: the program's arguments without the program name. Returns the exit status.
int RunWindowGame(const std::vector<std::string>& args);

}  // namespace tg
