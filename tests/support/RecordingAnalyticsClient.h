#pragma once
// An analytics client for tests: records every report, and answers the dependency check
// when the test says so (at once, or later from any thread).
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "analytics/GameAnalytics.h"

namespace tgtest {

struct RecordingAnalyticsClient : tg::IAnalyticsClient {
    struct Report {
        std::string kind;  // event, screen, property
        std::string name;
        std::string param;
        std::string value;
    };

    bool answerAtOnce = false;
    tg::AnalyticsDependencyStatus answer{true, "AVAILABLE"};
    tg::AnalyticsApp app{"test app"};

    void CheckAndFixDependencies(std::function<void(const tg::AnalyticsDependencyStatus&)> done) override {
        {
            std::lock_guard lock(mutex);
            ++checks;
            pending = std::move(done);
        }
        if (answerAtOnce) Complete(answer);
    }
    // Runs the stored completion with status (on the calling thread).
    void Complete(const tg::AnalyticsDependencyStatus& status) {
        std::function<void(const tg::AnalyticsDependencyStatus&)> done;
        {
            std::lock_guard lock(mutex);
            done = std::move(pending);
        }
        if (done) done(status);
    }
    const tg::AnalyticsApp* DefaultApp() override { return &app; }
    void LogEvent(const std::string& name) override { Add({"event", name, "", ""}); }
    void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
        Add({"event", name, p, v});
    }
    void LogScreenView(const std::string& name) override { Add({"screen", name, "", ""}); }
    void SetUserProperty(const std::string& name, const std::string& v) override { Add({"property", name, "", v}); }

    void Add(Report r) {
        std::lock_guard lock(mutex);
        reports.push_back(std::move(r));
    }
    std::vector<Report> Reports() const {
        std::lock_guard lock(mutex);
        return reports;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Report& r : Reports()) out.push_back(r.name);
        return out;
    }
    int Checks() const {
        std::lock_guard lock(mutex);
        return checks;
    }

    mutable std::mutex mutex;
    std::vector<Report> reports;
    int checks = 0;
    std::function<void(const tg::AnalyticsDependencyStatus&)> pending;
};

// GameAnalytics as at a new launch, reporting to client and already READY.
inline void MakeAnalyticsReady(RecordingAnalyticsClient& client) {
    tg::GameAnalytics::ResetForNewLaunch();
    tg::GameAnalytics::SetClient(&client);
    tg::GameAnalytics::EnableAnalytics = true;
    client.answerAtOnce = true;
    tg::GameAnalytics::CheckAppCreation();
}

// Back to no client at all, for the suites that follow.
inline void ForgetAnalytics() {
    tg::GameAnalytics::ResetForNewLaunch();
    tg::GameAnalytics::SetClient(nullptr);
    tg::GameAnalytics::EnableAnalytics = true;
    tg::GameAnalytics::DebugLog = false;
}

}  // namespace tgtest
