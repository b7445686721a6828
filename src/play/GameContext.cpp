/*
 * Builds the program's one context and backs the accessors in the header. A context marked as the
 * program's falls back to the shared catalogue and packs, looked up at each call, while its own
 * pointer is unset; other contexts then return null.
 */
#include "play/GameContext.h"

#include "engine/SpriteIndex.h"
#include "levels/PacksHolder.h"
#include "presentation/AnimationLibrary.h"
#include "world/TilesAndEntities.h"

namespace tg {

GameContext::GameContext() : _animations(&AnimationLibrary::Shared()), _sprites(&eng::SpriteIndex::Shared()) {}

GameContext& GameContext::Program() {
    // Made on the first call and not deleted, so references to it hold until the process ends.
    static GameContext* program = [] {
        auto* ctx = new GameContext();
        ctx->_program = true;
        ctx->_options = &GameOptions::Current;
        ctx->_play = &PlayState::Current;
        return ctx;
    }();
    return *program;
}

TilesAndEntities* GameContext::Catalogue() const {
    if (!_catalogue && _program) return TilesAndEntities::Shared();
    return _catalogue;
}

PacksHolder* GameContext::Packs() const {
    if (!_packs && _program) return PacksHolder::It;
    return _packs;
}

IAdService& GameContext::NullAds() {
    static IAdService none;
    return none;
}

IAnalytics& GameContext::NullAnalytics() {
    static IAnalytics none;
    return none;
}

ISceneChanger& GameContext::NullScenes() {
    static ISceneChanger none;
    return none;
}

}  // namespace tg
