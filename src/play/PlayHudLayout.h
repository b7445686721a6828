#pragma once
// Where the play screen's widgets stand, for every shape of window from a phone held upright
// to a wide desktop. The top bar (diamonds, lives, title, timer, exit, options, pause) is one
// row when the HUD group is wide enough for a readable title between its two ends, and two
// rows otherwise (a phone held upright, a narrow window): counters and buttons above, title
// and timer below; where even that is too wide (a small phone held upright), three rows:
// lives and buttons, diamonds and timer, then the title. The "PERFECT x2" tag sits under the diamond counter, the item
// hint under the bar. Banners and end-of-run buttons stack in the band left between the bar and the on-screen controls.
// The HUD group keeps covering the screen whatever its scale, so its corners stay in the screen's corners. Nothing
// overlaps and nothing leaves the screen. The on-screen controls are the options applier's (corners, inset, scale).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class GameObject;
class SpriteIndex;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

struct PlayHudWidgets;

class PlayHudLayout {
public:
    // HUD group units (canvas units at HUD scale 1).
    static constexpr float MARGIN = 12;
    static constexpr float GAP = 10;
    static constexpr float ROW = 64;  // a row of the top bar: the icon buttons' height
    static constexpr float COUNTER_H = 56;
    static constexpr float DIAMONDS_W = 210, LIVES_W = 120, TIMER_W = 140;
    static constexpr float ICON_BUTTON = 64;
    static constexpr float TITLE_MIN = 260;  // narrower than this, the title goes to a second row
    static constexpr float TITLE_SIZE = 24;
    static constexpr float TAG_H = 40;  // the "PERFECT x2" tag
    static constexpr float HINT_SIZE = 22;
    // Canvas units: the banners and end-of-run buttons.
    static constexpr float PAUSED_H = 84;
    static constexpr float BANNER_H = 96;
    static constexpr float BANNER_LINE_H = 34;
    static constexpr float BUTTON_W = 300, BUTTON_H = 72;
    static constexpr float BUTTON_LINE_H = 26;

    explicit PlayHudLayout(const PlayHudWidgets& widgets) : _w(widgets) {}

    // Sprite sizes, so a pixel-art icon is not drawn smaller than its own pixels where its
    // button has room for them (null: icons keep their sizes).
    const eng::SpriteIndex* Sprites = nullptr;

    // Places everything for the screen as it is now; does nothing when nothing it depends on
    // changed since the last call.
    void Arrange();
    // The top bar's rows: 1, 2, or 3 on a narrow screen.
    int Rows() const { return _rows; }
    bool TwoRows() const { return _twoRows; }  // more than one row
    // Where the top bar ends, in canvas units from the top edge.
    float TopBarBottom() const { return _topBarBottom; }
    // The same for the bar's counters and buttons alone (not the passing hint or tag), what
    // always covers the cave.
    float BarBottom() const { return _barBottom; }
    // The parts of the screen, in pixels from its bottom-left corner, the camera may frame the
    // cave in: below the bar and, when the player plays by touch, clear of the on-screen
    // controls: the band above them, and the column between them. As last arranged.
    std::vector<eng::Rect> CaveAreas(bool touchControls) const;

    // The width the longest line of text takes at that size, by the font's letter widths (an
    // estimate a little on the wide side).
    static float TextWidth(const std::string& text, float size);

private:
    struct Inputs {
        eng::Vec2 canvas;
        float scaleFactor = 0, hudScale = 0;
        std::string title, hint, tryLine, continueLine, extraLine, replayLine, nextLine;
        uint32_t shown = 0;  // one bit per optional widget shown
        float controlsTop = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs Read() const;
    void PlaceTopBar(const Inputs& in, eng::Vec2 group);
    void PlaceMiddle(const Inputs& in);
    void FitHeadline(const eng::GameObject* banner, float width);
    void PlaceIcon(eng::ui::RectTransform* icon, const std::string& sprite, float wanted, float room,
                   float pixelsPerUnit) const;

    const PlayHudWidgets& _w;
    Inputs _last;
    bool _arranged = false;
    bool _twoRows = false;
    int _rows = 1;
    std::map<const eng::ui::Text*, float> _headlineSizes;  // as the screen made them
    float _topBarBottom = 0;
    float _barBottom = 0;
};

}  // namespace tg
