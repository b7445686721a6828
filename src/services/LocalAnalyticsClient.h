#pragma once
// The local analytics service: every event, screen view and user property becomes one JSON
// line of analytics.jsonl in the per-user folder, with a time stamp and the random install
// id, and nothing else about the player: no name, no path, no device identifier. Its
// dependency check answers on the worker after a short delay; the switch makes it fail.
#include <functional>
#include <memory>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "services/JsonLinesFile.h"

namespace tg {

class Worker;

struct LocalAnalyticsSettings {
    bool FailCheck = false;     // the dependency check answers with an error status
    double CheckSeconds = 0.2;  // delay of the dependency check's answer
    size_t RotateAtBytes = JsonLinesFile::DEFAULT_ROTATE_BYTES;
};

class LocalAnalyticsClient : public IAnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* INSTALL_ID_FILE = "analytics_install_id.txt";

    // Writes to userDir/analytics.jsonl; worker must outlive the check it is given.
    LocalAnalyticsClient(Worker& worker, const std::string& userDir, LocalAnalyticsSettings settings = {});

    void CheckAndFixDependencies(std::function<void(const AnalyticsDependencyStatus& status)> done) override;
    const AnalyticsApp* DefaultApp() override { return &_app; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override;
    void LogScreenView(const std::string& screenName) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::string& InstallId() const { return _installId; }
    const std::string& FilePath() const { return _file.Path(); }

    // The install id kept in the folder: 32 random hex digits, made and stored on first use.
    static std::string LoadOrCreateInstallId(const std::string& userDir);
    // "2024-05-01T12:34:56.789Z", the current time in UTC.
    static std::string TimeStamp();

private:
    nlohmann::ordered_json Line(const char* kind, const std::string& name) const;

    Worker& _worker;
    LocalAnalyticsSettings _settings;
    std::string _installId;
    JsonLinesFile _file;
    AnalyticsApp _app{"local analytics"};
};

}  // namespace tg
