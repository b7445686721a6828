#pragma once
// An append-only file of JSON objects, one a line. Each line goes to the file in a single
// write, so a game killed mid-write leaves at most one torn last line, which the reader
// skips and the next open cuts off; a line the disk took only part of (a full disk) is cut
// off before the next one is written, so no two lines are ever glued into one. When the file
// has grown to the rotation size it is moved aside (one older file is kept, as NAME.1.EXT)
// and a new one begun.
#include <sys/types.h>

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
    virtual ~JsonLinesFile();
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

protected:
    // The one write of (part of) a line: a seam for tests of a disk that fills up.
    virtual ssize_t WriteSome(int fd, const char* data, size_t size);

private:
    bool OpenLocked();
    void CloseLocked();
    // Cuts the file back to the end of its last whole line; false when it cannot.
    bool CutTornLineLocked();
    // The disk's refusal, logged the first time.
    void ReportFailureLocked(const std::string& why);

    std::string _path;
    size_t _rotateAtBytes;
    std::mutex _mutex;
    int _fd = -1;
    bool _reportedFailure = false;
    bool _torn = false;  // the last write stopped part-way: a torn line ends the file
};

}  // namespace tg
