#pragma once
// A short-lived visual effect as authored in the catalogue's "effects" list: an explosion
// or the dust of a dug cell. Entities and tiles name the effect they show.
#include <string>

namespace tg {

struct EffectTemplate {
    std::string Name;       // how entities and tiles refer to it, "explosion_fx"
    std::string Animation;  // animation played once
    std::string Sfx;        // clip played when it appears; empty: silent
    int SortingOrder = 20;  // drawn above the entities
};

}  // namespace tg
