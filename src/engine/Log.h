#pragma once
// One logger for the whole program; tests capture its lines with LogCapture.
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Where lines go besides the captures: stderr by default; the tools may silence it.
    static void SetEcho(bool toStderr);
    static const char* LevelName(LogLevel level);
};

// While alive, records every line logged on any thread (tests read Lines()).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some line of that level contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogLine& line);
    struct Impl;
    Impl* _impl;
};

}  // namespace eng
