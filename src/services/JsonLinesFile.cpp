/*
 * Keeps a log of JSON objects, one per line, that survives a program killed in the middle of a
 * write. Append opens the file on demand, rotates it when it is large, cuts off any torn line and
 * then writes. The descriptor and the torn and reported flags are shared state under one mutex;
 * methods ending in Locked expect the caller to hold it. Read works on a path alone and takes no
 * lock.
 */
#include "services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace tg {

JsonLinesFile::JsonLinesFile(std::string path, size_t rotateAtBytes)
    : _path(std::move(path)), _rotateAtBytes(rotateAtBytes) {}

ssize_t JsonLinesFile::WriteSome(int fd, const char* data, size_t size) { return ::write(fd, data, size); }

JsonLinesFile::~JsonLinesFile() {
    std::lock_guard lock(_mutex);
    CloseLocked();
}

// Puts ".1" before the extension: "logs/run.jsonl" becomes "logs/run.1.jsonl". A dot in a folder
// name does not count, so "a.b/run" becomes "a.b/run.1".
std::string JsonLinesFile::RotatedPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".1";
    return path.substr(0, dot) + ".1" + path.substr(dot);
}

bool JsonLinesFile::OpenLocked() {
    if (_fd >= 0) return true;
    // Without blocking: a pipe of that name would take 64 KiB, then hold the writer for ever.
    _fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    const bool plain = _fd >= 0 && ::fstat(_fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!plain) {
        const std::string why = _fd < 0 ? std::strerror(errno) : "it is not a plain file";
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
        ReportFailureLocked(why);
        return false;
    }
    // A game killed mid-line left a torn line: it goes, so the next object starts a line of its own.
    _torn = true;
    // A failed cut does not fail the opening: _torn stays true and Append tries again before it
    // writes.
    CutTornLineLocked();
    return true;
}

// Searches backwards in blocks for the last line ending and truncates just after it. With 5000
// bytes and the last ending at offset 899, the first block (904 to 4999) has none, the second (0
// to 903) gives 900, and the file is cut to 900 bytes. A file with no line ending is emptied; one
// that ends in a line ending is left as it is.
bool JsonLinesFile::CutTornLineLocked() {
    struct stat st {};
    if (::fstat(_fd, &st) != 0) return false;
    off_t end = st.st_size;
    char buf[4096];
    while (end > 0) {
        const off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = ::pread(_fd, buf, static_cast<size_t>(end - from), from);
        if (n <= 0) return false;
        ssize_t at = n;
        while (at > 0 && buf[at - 1] != '\n') --at;
        if (at > 0) {
            end = from + at;
            break;
        }
        end = from;
    }
    if (end != st.st_size && ::ftruncate(_fd, end) != 0) return false;
    _torn = false;
    return true;
}

void JsonLinesFile::ReportFailureLocked(const std::string& why) {
    // Only the first failure is logged, so a full disk does not add an error for every object.
    if (_reportedFailure) return;
    _reportedFailure = true;
    eng::Log::Error("cannot write the analytics file " + _path + ": " + why);
}

void JsonLinesFile::CloseLocked() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool JsonLinesFile::CanWrite() {
    std::lock_guard lock(_mutex);
    return OpenLocked();
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& object) {
    const std::string line = object.dump() + "\n";
    std::lock_guard lock(_mutex);
    if (!OpenLocked()) return false;
    struct stat st {};
    // The size is checked before writing, so a file may pass the limit by its last line: with a
    // limit of 1000, 990 bytes plus a 50-byte line makes 1040, and the next Append rotates. A
    // limit of 0 turns rotation off. The rename replaces an earlier rotated file, so one old file
    // is kept.
    if (_rotateAtBytes > 0 && ::fstat(_fd, &st) == 0 && static_cast<size_t>(st.st_size) >= _rotateAtBytes) {
        CloseLocked();
        std::rename(_path.c_str(), RotatedPath(_path).c_str());
        if (!OpenLocked()) return false;
    }
    if (_torn && !CutTornLineLocked()) {
        ReportFailureLocked(std::string("cannot cut off a torn line: ") + std::strerror(errno));
        return false;
    }
    // One write for the whole line; a short write (a full disk) is finished if it can be, and
    // what it left is cut off before the next line.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = WriteSome(_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is taken before the cut, whose own system calls may change errno.
            const std::string why = n < 0 ? std::strerror(errno) : "the disk took nothing";
            // If nothing was written there is no torn line; if 60 of 100 bytes were, they are cut
            // off now or, failing that, by the next Append.
            _torn = done > 0;
            if (_torn) CutTornLineLocked();
            ReportFailureLocked(why);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::vector<nlohmann::json> JsonLinesFile::Read(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // no line ending: the torn last line of a killed game
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Parsing without exceptions marks a bad line as discarded, so one damaged line costs only
        // itself.
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        if (!object.is_discarded() && object.is_object()) out.push_back(std::move(object));
    }
    return out;
}

}  // namespace tg
