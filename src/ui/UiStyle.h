#pragma once
// The look every screen shares, in one place: the colours of labels, panels and plates, the
// sizes the widget kit gives what it makes, and the order in which root canvases draw over
// each other. Sizes are canvas units: a canvas is 720 units on its short side (engine/ui/
// Canvas.h), whatever the screen's pixels.
#include "engine/Math.h"

namespace tg {

struct UiStyle {
    static constexpr eng::Color LABEL{1, 1, 1, 1};
    static constexpr eng::Color DARK_LABEL{0.06f, 0.08f, 0.2f, 1};  // on the light button picture
    static constexpr eng::Color GOLD{1, 0.85f, 0.25f, 1};           // headlines, the perfect win
    static constexpr eng::Color PANEL{0.05f, 0.05f, 0.08f, 0.72f};  // a group of the editor's widgets
    // Behind small text, so it reads on bricks, earth and open cave alike.
    static constexpr eng::Color PLATE{0, 0, 0, 0.72f};
    // The play screen's counters and round buttons while nothing special is going on.
    static constexpr eng::Color HUD_BACKGROUND{92 / 255.f, 92 / 255.f, 92 / 255.f, 127 / 255.f};
    static constexpr eng::Color BANNER_BACKGROUND{0, 0, 0, 0.6f};
    static constexpr eng::Color PLAIN_BUTTON{0.16f, 0.17f, 0.24f, 0.95f};  // a palette button without stone
    static constexpr eng::Color BACKDROP{0, 0, 0, 0.6f};                   // dims the screen under a panel
    static constexpr eng::Color FRAME{0.42f, 0.4f, 0.55f, 1};              // a panel's lighter edge
    static constexpr eng::Color FRAME_FILL{0.11f, 0.1f, 0.17f, 0.97f};     // and its dark inside

    // What a finger needs, in dp (160 dpi = one dp a pixel): every widget the player presses
    // takes the pointer over at least this square, padded round its picture where that is
    // smaller; no text is drawn smaller than the least text size.
    static constexpr float TARGET_DP = 48;
    static constexpr float TEXT_DP = 12;

    // The least dp a unit of the canvases laid out for a phone's width (the play screen, the
    // services' views, the save notice) spans: a 64-unit button is a fingertip wide on any
    // phone, and a narrow phone gets fewer units across instead of smaller ones.
    static constexpr float PHONE_UNIT_DP = 0.75f;

    // The focus ring: a bright band between two dark edges, so it reads on light buttons,
    // dark panels and the open cave alike; the mouse's hover glow, a thin light frame.
    static constexpr eng::Color FOCUS_RING{1, 1, 1, 1};
    static constexpr eng::Color FOCUS_EDGE{0.02f, 0.02f, 0.06f, 0.9f};
    static constexpr eng::Color HOVER_GLOW{0.55f, 0.9f, 1, 0.7f};

    static constexpr eng::Vec2 WIDGET_SIZE{64, 64};  // what a node is until its layout sizes it
    static constexpr float FRAME_WIDTH = 3;          // a panel's edge, on each side
    static constexpr float SELECTION_OVERHANG = 6;   // the selection frame beyond a palette button
    static constexpr float FOCUS_GAP = 3;            // between a widget and its focus ring
    static constexpr float FOCUS_EDGE_WIDTH = 2;     // each dark edge of the ring
    static constexpr float FOCUS_BAND = 4;           // the ring's bright band
    static constexpr float HOVER_BAND = 3;

    // Root canvases, bottom first: a screen's own (0), the main menu's panels, the options
    // panel, a question to the player, the failed-save notice, then the services' views (a
    // test ad, the leaderboard) above everything, and over them the focus ring.
    static constexpr int MENU_PANELS_ORDER = 10;
    static constexpr int OPTIONS_ORDER = 20;
    static constexpr int DIALOG_ORDER = 30;
    // The failed-save notice: over every screen, under the services' views, which the back key
    // waits for.
    static constexpr int SAVE_NOTICE_ORDER = 999;
    static constexpr int SERVICE_VIEW_ORDER = 1000;
    static constexpr int FOCUS_RING_ORDER = 2000;
};

}  // namespace tg
