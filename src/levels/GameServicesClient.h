#pragma once
// What the game asks of a game-services client (the leaderboard of diamonds won): start-up
// with a default configuration, sign-in, score reports and the leaderboard view. A
// platform's own client stands behind this; the local sign-in and leaderboard are the ones
// this program ships, and the context hands it to the main menu. Answers may arrive on any
// thread: callers only record them.
#include <cstdint>
#include <functional>
#include <string>

namespace tg {

// The one leaderboard: the total of diamonds won.
inline constexpr const char* leaderboard_diamonds = "diamonds_won";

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

}  // namespace tg
