/*
 * Turns each analytics call into one JSON object and appends it to the file during the call
 * itself; only the dependency check goes through the worker. Every object starts from Line, which
 * stamps it with the time and the install id settled at construction. The append result is not
 * passed on, so the game carries on the same whether or not the line reached the disk.
 */
#include "services/LocalAnalyticsClient.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/Files.h"
#include "engine/Log.h"
#include "services/Worker.h"

namespace tg {

namespace {

// Accepts just what LoadOrCreateInstallId writes: 32 lowercase hex digits. Anything else,
// uppercase included, leads to a new id.
bool IsInstallId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

LocalAnalyticsClient::LocalAnalyticsClient(Worker& worker, const std::string& userDir, LocalAnalyticsSettings settings)
    : _worker(worker),
      _settings(settings),
      _installId(LoadOrCreateInstallId(userDir)),
      _file(userDir + "/" + FILE_NAME, settings.RotateAtBytes) {}

std::string LocalAnalyticsClient::LoadOrCreateInstallId(const std::string& userDir) {
    const std::string path = userDir + "/" + INSTALL_ID_FILE;
    eng::FileSystem& fs = eng::Files::System();
    eng::Files::ClearStaleTemp(path);
    if (auto stored = fs.ReadFile(path)) {
        // The id is stored with a newline after it, so the ending must come off before the length
        // test: 33 characters become 32.
        std::string id = *stored;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsInstallId(id)) return id;
    }
    std::random_device entropy;
    std::string id;
    // Four draws of eight digits make the 32. The zero padding matters: a draw of 0xab must give
    // "000000ab", or the id would be too short to be accepted at the next start.
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        id += part;
    }
    std::string error;
    // When storing fails the id still serves this run, and the next start makes another.
    if (!fs.WriteFileAtomic(path, id + "\n", &error))
        eng::Log::Warning("cannot store the analytics install id: " + error);
    return id;
}

std::string LocalAnalyticsClient::TimeStamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading so that they belong together:
    // 1714567890123 ms gives "2024-05-01T12:51:30.123Z".
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    // tm counts years from 1900 and months from 0, so 124 and 4 print as 2024 and 05.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void LocalAnalyticsClient::CheckAndFixDependencies(std::function<void(const AnalyticsDependencyStatus& status)> done) {
    // The task keeps a bare this and runs later, so the worker must be stopped before this client
    // is destroyed. The answer comes from wherever the worker runs its tasks, and done must hold a
    // function.
    _worker.Post(_settings.CheckSeconds, [this, done = std::move(done)] {
        AnalyticsDependencyStatus status;
        if (_settings.FailCheck)
            status = {false, "UNAVAILABLE_SET_TO_FAIL"};
        else if (!_file.CanWrite())
            status = {false, "UNAVAILABLE_CANNOT_WRITE"};
        else
            status = {true, "AVAILABLE"};
        done(status);
    });
}

nlohmann::ordered_json LocalAnalyticsClient::Line(const char* kind, const std::string& name) const {
    // ordered_json keeps insertion order, so these four fields lead every line and those added by
    // the callers follow.
    return {{"time", TimeStamp()}, {"install", _installId}, {"kind", kind}, {"name", name}};
}

void LocalAnalyticsClient::LogEvent(const std::string& name) { _file.Append(Line("event", name)); }

void LocalAnalyticsClient::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    nlohmann::ordered_json line = Line("event", name);
    // The pair becomes a nested object, such as "params": {"level": "3"}; the value stays a string
    // even when it looks like a number.
    line["params"] = {{parameter, value}};
    _file.Append(line);
}

void LocalAnalyticsClient::LogScreenView(const std::string& screenName) { _file.Append(Line("screen", screenName)); }

void LocalAnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line = Line("user_property", name);
    line["value"] = value;
    _file.Append(line);
}

}  // namespace tg
