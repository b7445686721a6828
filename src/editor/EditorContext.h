#pragma once
// What the editor's two screens reach outside themselves: the catalogue, the hand-off record
// of the play screen, the player's sound volume, analytics and scene changes. The scene
// builders fill it; tests fill it with their own. Null services do nothing.
#include "play/ScreenServices.h"

namespace tg {

class TilesAndEntities;
struct PlayState;

struct EditorContext {
    TilesAndEntities* Refs = nullptr;
    PlayState* Play = nullptr;  // the record a user level run is set up in
    IAnalytics* Analytics = nullptr;
    ISceneChanger* Scenes = nullptr;
    float SfxVolume = 0;  // the player's sound volume, for the buttons' click

    // The service, or one that does nothing when none is set.
    IAnalytics& AnalyticsOrNull() const;
    ISceneChanger& ScenesOrNull() const;
};

}  // namespace tg
