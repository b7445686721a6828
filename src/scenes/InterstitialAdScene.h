#pragma once
// Builds the "interstitial ad scene": the stop between a level run and the next menu. It
// holds the advertising controller (made here when no screen made it before), the stop's
// controller, and a quiet dark screen with a waiting line while the stop decides and waits.
namespace eng {
class Scene;
}

namespace tg {

class GameContext;
class InterstitialAdSceneController;

class InterstitialAdScene {
public:
    // The scene builder registered under "interstitial ad scene", on the context's play
    // state and services.
    static void Build(eng::Scene& scene, GameContext& context);
    static InterstitialAdSceneController* BuildObjects(eng::Scene& scene, GameContext& context);
};

}  // namespace tg
