/*
 * Gathers pointers to the game context's services, so that context must outlive every screen using
 * the result.
 */
#include "scenes/EditorSceneContext.h"

#include "play/GameContext.h"

namespace tg {

EditorContext MakeEditorContext(GameContext& context) {
    EditorContext c;
    c.Refs = context.Catalogue();
    c.Play = &context.Play();
    c.Analytics = &context.Analytics();
    c.Scenes = &context.Scenes();
    c.SfxVolume = context.Options().SfxVolume;
    return c;
}

}  // namespace tg
