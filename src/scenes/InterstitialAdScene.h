#pragma once
// Builds the "interstitial ad scene": the stop between a level run and the next menu. It
// holds the advertising controller (made here when no screen made it before), the stop's
// controller, and a quiet dark screen with a waiting line while the stop decides and waits.
namespace eng {
class Scene;
}

namespace tg {

class InterstitialAdSceneController;

class InterstitialAdScene {
public:
    // The scene builder registered under "interstitial ad scene".
    static void Build(eng::Scene& scene);
    static InterstitialAdSceneController* BuildObjects(eng::Scene& scene);
};

}  // namespace tg
