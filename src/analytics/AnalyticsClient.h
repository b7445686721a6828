#pragma once
// What the game asks of an analytics service: an asynchronous check of its dependencies,
// an application handle once ready, events with at most one string parameter, screen views
// and user properties. A platform's own client stands behind this; the local sink writing
// analytics.jsonl is the one this program ships.
#include <functional>
#include <string>

namespace tg {

// The outcome of the dependency check: available, or an error status with its name.
struct AnalyticsDependencyStatus {
    bool Available = false;
    std::string Name;
};

// The service's application handle (owned by the client).
struct AnalyticsApp {
    std::string Name;
};

class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    // Starts the check-and-fix of the service's dependencies; done runs once, on any thread
    // (possibly before this returns).
    virtual void CheckAndFixDependencies(std::function<void(const AnalyticsDependencyStatus& status)> done) = 0;
    virtual const AnalyticsApp* DefaultApp() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) = 0;
    // The service's standard screen-view event with its standard screen-name parameter.
    virtual void LogScreenView(const std::string& screenName) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace tg
