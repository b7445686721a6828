#pragma once
// The visible UI of the screen in window pixels, as --ui-out keeps it for window tests and
// tools: they read it while the game runs, find a button by its object path and click its
// centre. The file:
//   {"screen": "play", "window": [1280, 720], "dpi": 96, "widgets": [
//    {"path": "Canvas/HudGroup/PauseButton", "text": "", "rect": [1200, 12, 64, 64], "hit": [1200, 12, 64, 64],
//     "interactable": true, "focused": false},
//    {"path": "Canvas/HudGroup/LivesBg/LivesText", "text": "3", "rect": [...], "hit": [...], "textSize": 34,
//     "interactable": false, "focused": false},
//    ...]}
// rect is [x, y, w, h] in window pixels from the top-left corner, from the layout (a pulse's
// scale left out); hit is where the pointer reaches the widget (its picture's rect grown to a
// fingertip's size where it is smaller); textSize the height its text is drawn at, in window
// pixels, for a widget with text; focused marks the one widget the keys and the pad act on
// (none while the keys are the game's); dpi the window's density in dots per window pixel.
// The widgets come in draw order, one a line. On the play screen it also tells what the
// camera shows, after "dpi":
//   "level": [W, H]                the cave's size in cells
//   "view": [x0, y0, x1, y1]       the part of the cave the HUD leaves visible, in cells: the
//                                  cave spans [0, W] x [0, H], y upwards from the bottom row
//   "viewport": [x, y, w, h]       that part of the window, in window pixels from the top-left
//   "hero": [x, y]                 the hero's cell (absent without a hero)
#include <optional>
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
        int hitX = 0, hitY = 0, hitW = 0, hitH = 0;
        float textSize = 0;  // 0: no text
        bool focused = false;
        bool operator==(const Widget&) const = default;
    };
    struct PlayView {
        int levelW = 0, levelH = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rounded to thousandths of a cell
        int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
        std::optional<std::pair<int, int>> hero;
        bool operator==(const PlayView&) const = default;
    };
    std::string screen;
    int windowWidth = 0, windowHeight = 0;
    float dpi = 0;
    std::optional<PlayView> play;
    std::vector<Widget> widgets;
    bool operator==(const UiSnapshot&) const = default;

    // The scene's visible widgets in a window of that size (in the window's own pixels,
    // which may differ from the drawing's on a high-density display), and on the play screen
    // what its camera shows.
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
