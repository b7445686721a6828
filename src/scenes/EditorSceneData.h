#pragma once
// The authored settings of the editor's screens, read from assets/editor.json: the user level
// run, the zoom, the counters' ranges, the entity panels and the colours.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tg {

struct EditorSceneData {
    struct CounterRange {
        int32_t min = -1;  // -1: no bound
        int32_t max = -1;
        std::string noun;
        std::string plural;
    };

    int32_t LivesPerLevel = 1;
    int32_t TimerPerLevel = 60;
    float ZoomStep = 0.2f;
    float ZoomMin = 0.25f;
    float ZoomMax = 2;
    float StartZoomWide = 1;  // the zoom the editing screen opens with on a wide screen
    float StartZoomTall = 1;  // and on a tall one, where the same world width is fewer pixels
    CounterRange Hero{-1, -1, "hero", "heroes"};
    CounterRange Exit{-1, -1, "exit", "exits"};
    CounterRange Diamond{-1, -1, "diamond", "diamonds"};
    CounterRange ExtraDiamond{-1, -1, "extra diamond", "extra diamonds"};
    // Catalogue template names, four panels; each template in exactly one.
    std::vector<std::vector<std::string>> EntityPanels;
    eng::Color FreeSlotColor{0.85f, 0.92f, 1, 1};
    eng::Color UsedSlotColor{0.55f, 1, 0.6f, 1};
    eng::Color DisabledSlotColor{0.45f, 0.45f, 0.5f, 1};
    eng::Color LevelValidColor{0, 0, 0, 0};
    eng::Color LevelInvalidColor{1, 0.1f, 0.1f, 0.55f};

    // The settings in a JSON text; empty (and error filled) when something is missing or wrong.
    static std::optional<EditorSceneData> FromJson(const std::string& text, std::string* error);
    // "editor.json" of the packaged assets. When it cannot be read, the error is logged and the
    // screens get counters without bounds and the catalogue's templates in its own order.
    static EditorSceneData LoadFromAssets();
};

}  // namespace tg
