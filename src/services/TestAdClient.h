#pragma once
// The local advertising service: test ads that load after a delay on the worker, and show
// as a full-screen panel drawn by the game ("TEST AD", the seconds left, a close button).
// A rewarded video pays out only when it was watched to the end. The switch sets every
// load to succeed, to fail, or to take longer than a level; "off" means no service at all.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdClient.h"

namespace tg {

class Worker;

enum class TestAdMode { OK, FAIL, SLOW };

struct TestAdSettings {
    TestAdMode Mode = TestAdMode::OK;
    double LoadSeconds = 0.5;     // a load's answer, ok or fail
    double SlowLoadSeconds = 20;  // a load's answer when slow
    double AdSeconds = 5;         // how long an ad runs before it is watched to the end
    double RewardAmount = 1;
    std::string RewardType = "test reward";
};

class TestAdClient : public IAdClient {
public:
    // worker must outlive every ad object made here.
    TestAdClient(Worker& worker, TestAdSettings settings);

    void Initialize() override;
    std::unique_ptr<IAdObject> CreateInterstitial(const std::string& adUnitId, InterstitialAdEvents events) override;
    std::unique_ptr<IAdObject> CreateRewarded(const std::string& adUnitId, RewardedAdEvents events) override;

    // "ok", "fail" and "slow"; anything else (including "off") gives none.
    static std::optional<TestAdMode> ParseMode(const std::string& text);

private:
    std::unique_ptr<IAdObject> Make(const std::string& adUnitId, bool rewarded, RewardedAdEvents events);

    Worker& _worker;
    TestAdSettings _settings;
    bool _initialized = false;
};

}  // namespace tg
