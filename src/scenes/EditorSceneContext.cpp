#include "scenes/EditorSceneContext.h"

#include "levels/GameOptions.h"
#include "levels/PlayState.h"
#include "scenes/SceneChange.h"
#include "scenes/SceneNames.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

// Scene changes of the editor go through the engine; the interstitial stop brings a level
// played from the editor back to it.
class EditorSceneChanger : public ISceneChanger {
public:
    void LoadScene(const std::string& name) override { SceneChange::Go(name); }
};

EditorSceneChanger g_sceneChanger;

}  // namespace

EditorContext MakeEditorContext() {
    EditorContext c;
    c.Refs = TilesAndEntities::Shared();
    c.Play = &PlayState::Current;
    c.Analytics = nullptr;  // none yet: the editor's events go nowhere
    c.Scenes = &g_sceneChanger;
    c.SfxVolume = GameOptions::SfxVolume;
    return c;
}

}  // namespace tg
