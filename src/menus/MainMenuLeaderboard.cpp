// The main menu's leaderboard button: the game-services client set up on the first press of
// a launch, the player signed in when needed (the waiting panel shown meanwhile), the diamond
// total reported and the leaderboard view opened.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "levels/GameAchievements.h"
#include "levels/GameServicesClient.h"
#include "menus/MainMenuController.h"
#include "play/GameContext.h"

namespace tg {

void MainMenuController::InitGpg() {
    eng::Log::Info("initializing the game services client");
    IGameServicesClient* client = Context().GameServices();
    if (!client) {
        eng::Log::Warning("no game services client on this platform: no leaderboard");
        return;
    }
    client->Initialize(GameServicesConfig{});
    client->SetDebugLog(DebugGameServices);
    Context().ActivateGameServices(client);
    InitializedGpg = true;
}

void MainMenuController::HandleGpgClicked() {
    if (_isWaitingForLeaderboard) return;
    if (!InitializedGpg) InitGpg();
    IGameServicesClient* client = Context().ActiveGameServices();
    if (!client) return;
    if (client->IsSignedIn()) {
        ShowGpgLeaderboard();
        return;
    }
    _isWaitingForLeaderboard = true;
    if (WaitForGpgPanel) WaitForGpgPanel->SetActive(true);
    // The answer may come from another thread: it is only kept, and the frame step acts on it.
    // A menu that is gone by then hears nothing.
    auto record = _callbacks.Bind<bool, const std::string&>([this](bool success, const std::string& error) {
        std::lock_guard lock(_signInMutex);
        _signInAnswer = SignInAnswer{success, error};
    });
    client->SignIn([record](bool success, const std::string& error) { record(success, error); });
}

void MainMenuController::TakeSignInAnswer() {
    std::optional<SignInAnswer> answer;
    {
        std::lock_guard lock(_signInMutex);
        answer.swap(_signInAnswer);
    }
    if (!answer) return;
    _isWaitingForLeaderboard = false;
    if (WaitForGpgPanel) WaitForGpgPanel->SetActive(false);
    if (!IsActiveAndEnabled()) return;
    if (answer->success)
        ShowGpgLeaderboard();
    else
        eng::Log::Error("could not connect to the game services, so the leaderboard cannot be shown: " + answer->error);
}

void MainMenuController::ShowGpgLeaderboard() {
    Analytics().SendEvent("e_show_leaderboard");
    IGameServicesClient* client = Context().ActiveGameServices();
    if (!client) return;
    if (GameAchievements::DiamondsWon > 0)
        client->ReportScore(GameAchievements::DiamondsWon, leaderboard_diamonds, [](bool success) {
            if (!success) eng::Log::Error("could not send leaderboard score");
        });
    client->ShowLeaderboard(leaderboard_diamonds);
}

}  // namespace tg
