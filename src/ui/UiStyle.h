#pragma once
// The look every screen shares, in one place: the colours of labels and panels, and the
// order in which root canvases draw over each other.
#include "engine/Math.h"

namespace tg {

struct UiStyle {
    static constexpr eng::Color LABEL{1, 1, 1, 1};
    static constexpr eng::Color DARK_LABEL{0.06f, 0.08f, 0.2f, 1};  // on the light button picture
    static constexpr eng::Color GOLD{1, 0.85f, 0.25f, 1};           // titles, headlines, hiscores

    // Root canvases, bottom first: a screen's own (0), the main menu's panels, the options
    // panel, then the services' views (a test ad, the leaderboard) above everything.
    static constexpr int MENU_PANELS_ORDER = 10;
    static constexpr int OPTIONS_ORDER = 20;
    static constexpr int SERVICE_VIEW_ORDER = 1000;
};

}  // namespace tg
