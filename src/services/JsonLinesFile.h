#pragma once
// An append-only file of JSON objects, one a line. Each line goes to the file in a single
// write, so a game killed mid-write leaves at most one torn last line, which the reader
// skips. When the file has grown to the rotation size it is moved aside (one older file is
// kept, as NAME.1.EXT) and a new one begun.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tg {

class JsonLinesFile {
public:
    static constexpr size_t DEFAULT_ROTATE_BYTES = 1 << 20;

    JsonLinesFile(std::string path, size_t rotateAtBytes = DEFAULT_ROTATE_BYTES);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends one object as a line; false (logged once) when the file cannot be written.
    bool Append(const nlohmann::ordered_json& object);
    // Whether the file can be opened for appending.
    bool CanWrite();
    const std::string& Path() const { return _path; }
    // The older file a rotation keeps: "analytics.jsonl" -> "analytics.1.jsonl".
    static std::string RotatedPath(const std::string& path);

    // The objects of every whole line of the file; a torn or unreadable line is skipped.
    static std::vector<nlohmann::json> Read(const std::string& path);

private:
    bool OpenLocked();
    void CloseLocked();

    std::string _path;
    size_t _rotateAtBytes;
    std::mutex _mutex;
    int _fd = -1;
    bool _reportedFailure = false;
};

}  // namespace tg
