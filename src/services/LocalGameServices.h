#pragma once
// The local game services: a sign-in that answers on the worker after a short delay (and can
// be set to fail), score reports kept as the local leaderboard, and the leaderboard view drawn
// by the game over the current screen: the player's best totals by day, best first, the
// newest day marked.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "levels/GameServicesClient.h"

namespace tg {

class Worker;

struct LocalGameServicesSettings {
    bool SignInFails = false;
    double SignInSeconds = 0.8;
    // Today's date as "2024-05-01" (the local calendar when empty).
    std::function<std::string()> Today;
};

class LocalGameServices : public IGameServicesClient {
public:
    static constexpr const char* FILE_NAME = "leaderboard.json";
    static constexpr int SHOWN_ROWS = 8;

    // Keeps the table in userDir/leaderboard.json (clearing what a killed save left beside it);
    // worker must outlive every answer it is given.
    LocalGameServices(Worker& worker, const std::string& userDir, LocalGameServicesSettings settings = {});

    void Initialize(const GameServicesConfig& config) override;
    void SetDebugLog(bool on) override { _debugLog = on; }
    bool IsSignedIn() const override { return _signedIn; }
    void SignIn(std::function<void(bool success, const std::string& error)> answer) override;
    void ReportScore(int64_t score, const std::string& leaderboardId,
                     std::function<void(bool success)> answer) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;

    const std::string& TablePath() const { return _tablePath; }
    static std::string LocalDate();

private:
    // Today's best into the table and the table to its file; false (logged, the cause told)
    // when it could not be written. Called with the table's lock held.
    bool RecordScore(int64_t score);

    Worker& _worker;
    LocalGameServicesSettings _settings;
    std::string _tablePath;
    std::atomic<bool> _signedIn{false};
    std::atomic<bool> _signingIn{false};
    bool _debugLog = false;
    bool _initialized = false;
    std::mutex _tableMutex;
};

}  // namespace tg
