#pragma once
// What the game asks of a game-services client (the leaderboard): start-up with a default
// configuration, sign-in, score reports and the leaderboard view. A platform's own client
// stands behind this; the local sign-in and leaderboard are the ones this program ships.
// Answers may arrive on any thread: callers only record them.
#include <cstdint>
#include <functional>
#include <string>

namespace tg {

// The client's configuration; default settings are all the game uses.
struct GameServicesConfig {
    bool RequestServerAuthCode = false;
};

class IGameServicesClient {
public:
    virtual ~IGameServicesClient() = default;
    virtual void Initialize(const GameServicesConfig& config) = 0;
    virtual void SetDebugLog(bool on) = 0;
    virtual bool IsSignedIn() const = 0;
    // Signs the local user in; answer(success, error text) comes later, on any thread.
    virtual void SignIn(std::function<void(bool success, const std::string& error)> answer) = 0;
    // Reports score to the leaderboard; answer(success) comes later, on any thread.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> answer) = 0;
    // Opens the leaderboard view over the game.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
};

// The process's game-services clients: the one this platform provides, and the active one
// (absent until the game makes the provided client active).
class GameServices {
public:
    // The one leaderboard: the total of diamonds won.
    static constexpr const char* leaderboard_diamonds = "diamonds_won";

    static void SetPlatformClient(IGameServicesClient* client) { _platform = client; }
    static IGameServicesClient* PlatformClient() { return _platform; }
    static void Activate(IGameServicesClient* client) { _active = client; }
    static IGameServicesClient* Active() { return _active; }

private:
    static inline IGameServicesClient* _platform = nullptr;
    static inline IGameServicesClient* _active = nullptr;
};

}  // namespace tg
