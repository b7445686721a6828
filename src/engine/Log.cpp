/*
 * Sends each logged line to the captures registered at that moment and, while echo is on, to
 * stderr. The list of captures and the echo flag sit in one shared state under one mutex, and each
 * capture guards its own lines with a second mutex. Write takes the shared mutex first and then
 * the capture's; the readers take only the capture's, so the two locks are never taken in opposite
 * orders.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    // Not owned: each capture adds itself when built and takes itself out when destroyed.
    std::vector<LogCapture*> captures;
    bool echo = true;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    for (LogCapture* c : st.captures) c->Add({level, text});
    // Printed under the same lock, so stderr shows lines in the order the captures got them.
    if (st.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
}

void Log::SetEcho(bool toStderr) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    st.echo = toStderr;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

// The Impl exists before the capture is listed, because another thread may call Add as soon as the
// lock is released.
LogCapture::LogCapture() : _impl(new Impl) {
    LogState& st = State();
    std::lock_guard lock(st.mutex);
    st.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        // Leaves the list before the Impl is deleted. Write holds this mutex while it calls Add,
        // so once the erase is done no thread can still reach the Impl.
        LogState& st = State();
        std::lock_guard lock(st.mutex);
        st.captures.erase(std::remove(st.captures.begin(), st.captures.end(), this), st.captures.end());
    }
    delete _impl;
}

void LogCapture::Add(const LogLine& line) {
    std::lock_guard lock(_impl->mutex);
    _impl->lines.push_back(line);
}

// Returns a copy, which the caller can walk through while other threads go on logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->lines;
}

bool LogCapture::Contains(const std::string& text) const {
    std::lock_guard lock(_impl->mutex);
    for (const LogLine& l : _impl->lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    std::lock_guard lock(_impl->mutex);
    for (const LogLine& l : _impl->lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_impl->mutex);
    return static_cast<size_t>(std::count_if(_impl->lines.begin(), _impl->lines.end(),
                                             [level](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_impl->mutex);
    _impl->lines.clear();
}

}  // namespace eng
