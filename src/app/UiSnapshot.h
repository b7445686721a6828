#pragma once
// The visible UI of the screen in window pixels, as --ui-out keeps it for window tests and
// tools: they read it while the game runs, find a button by its object path and click its
// centre. The file:
//   {"screen": "play", "window": [1280, 720], "widgets": [
//    {"path": "Canvas/HudGroup/PauseButton", "text": "", "rect": [1200, 12, 64, 64], "interactable": true,
//     "focused": false},
//    ...]}
// rect is [x, y, w, h] in window pixels from the top-left corner, from the layout (a pulse's
// scale left out); focused marks the one widget the keys and the pad act on (none while the
// keys are the game's); the widgets come in draw order, one a line.
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Scene;
}

namespace tg {

struct UiSnapshot {
    struct Widget {
        std::string path;
        std::string text;
        int x = 0, y = 0, w = 0, h = 0;
        bool interactable = false;
        bool focused = false;
        bool operator==(const Widget&) const = default;
    };
    std::string screen;
    int windowWidth = 0, windowHeight = 0;
    std::vector<Widget> widgets;
    bool operator==(const UiSnapshot&) const = default;

    // The scene's visible widgets in a window of that size (in the window's own pixels,
    // which may differ from the drawing's on a high-density display).
    static UiSnapshot Take(const eng::Scene& scene, int windowWidth, int windowHeight);
    std::string ToJson() const;
};

// Keeps a snapshot file up to date: rewritten (atomically, so a reader never sees half a
// file) when the snapshot differs from the one last written.
class UiOutFile {
public:
    explicit UiOutFile(std::string path) : _path(std::move(path)) {}
    // Writes when changed, or always with force (at exit). False when the write failed.
    bool Observe(const UiSnapshot& snapshot, bool force = false);

private:
    std::string _path;
    UiSnapshot _written;
    bool _hasWritten = false;
    bool _warned = false;
};

}  // namespace tg
