/*
 * Reads whole regular files, replaces files atomically and holds the process-wide choice of asset
 * reader, user folder and file system. DirAssetReader and DiskFileSystem share one reading helper,
 * so both refuse folders, pipes and devices alike. The static functions of Files work on one
 * shared state object. ClearStaleTemp and SetAside go through the current FileSystem, so a
 * replacement set by a test sees their calls, while CanCreateIn and CanWriteFile probe the disk
 * directly. ReadAsset finds nothing until SetAssets has supplied a reader.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace eng {

namespace {

// Reads errno at the time of the call, so it must run before any cleanup, such as close, that may
// overwrite it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Opened without blocking and checked before a byte is read, so that a pipe waits for no
// writer and a device such as /dev/zero is not read until memory runs out.
std::optional<std::string> ReadRegularFile(const std::string& path, std::string* error, FileTrouble* trouble) {
    auto fail = [&](FileTrouble why, const std::string& message) -> std::optional<std::string> {
        if (error) *error = message;
        if (trouble) *trouble = why;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder ("a.txt/b" where a.txt is a file), so
        // the file cannot exist either. The empty message sets a missing file apart from one that
        // is there but failed.
        if (errno == ENOENT || errno == ENOTDIR) return fail(FileTrouble::MISSING, "");
        return fail(FileTrouble::UNREADABLE, ErrnoText("cannot open", path));
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileTrouble::NOT_PLAIN, path + " is not a regular file");
    }
    std::string data;
    // The size only saves reallocations. The loop below reads until read returns 0, so a file that
    // grows or shrinks meanwhile still ends correctly.
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string message = ErrnoText("cannot read", path);
            ::close(fd);
            return fail(FileTrouble::UNREADABLE, message);
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (error) error->clear();
    if (trouble) *trouble = FileTrouble::NONE;
    return data;
}

// "saves/a.json" gives "saves" and "a.json" gives ".". "/a.json" needs its own case, since cutting
// at position 0 would leave an empty name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

struct FilesState {
    std::shared_ptr<AssetReader> assets;
    std::string userDir = ".";
    std::shared_ptr<FileSystem> fs = std::make_shared<DiskFileSystem>();
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
FilesState& State() {
    static FilesState state;
    return state;
}

}  // namespace

// An errnum of 0, from a write step that failed without setting errno, falls to OTHER.
FileTrouble WriteTroubleOf(int errnum) {
    switch (errnum) {
        case ENOSPC:
        case EDQUOT: return FileTrouble::DISK_FULL;
        case EROFS:
        case EACCES:
        case EPERM: return FileTrouble::READ_ONLY;
        default: return FileTrouble::OTHER;
    }
}

std::optional<std::string> DirAssetReader::Read(const std::string& relativePath) {
    return ReadRegularFile(_root + "/" + relativePath, nullptr, nullptr);
}

std::optional<std::string> DiskFileSystem::ReadFile(const std::string& path, std::string* error, FileTrouble* trouble) {
    return ReadRegularFile(path, error, trouble);
}

// write may take fewer bytes than asked: if 1000 of 4096 are taken, the loop goes on with the
// remaining 3096. An interrupted call is repeated, not counted as a failure.
bool DiskFileSystem::WriteChunk(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool DiskFileSystem::SyncFile(int fd) { return ::fsync(fd) == 0; }

bool DiskFileSystem::WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                                     FileTrouble* trouble) {
    // Each failure keeps its errno: the player is told whether the disk is full or read-only.
    auto fail = [&](const std::string& message, int errnum) {
        if (error) *error = message;
        if (trouble) *trouble = WriteTroubleOf(errnum);
        return false;
    };
    // The temp file stands beside the target because rename cannot move a file to another file
    // system.
    const std::string tmp = Files::TempPathOf(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText("cannot create", tmp), errno);

    // Written in pieces so a failing disk can stop it part-way (tests simulate that).
    constexpr size_t kChunk = 4096;
    bool ok = true;
    int failedErrno = 0;
    std::string message;
    // 10000 bytes go out as 4096, 4096 and 1808. Empty data skips the loop and still yields an
    // empty file.
    for (size_t at = 0; ok && at < data.size(); at += kChunk) {
        // An overriding WriteChunk may return false without touching errno. Clearing it first
        // keeps an older error out of the message.
        errno = 0;
        if (!WriteChunk(fd, data.data() + at, std::min(kChunk, data.size() - at))) {
            ok = false;
            failedErrno = errno;
            message = errno ? ErrnoText("cannot write", tmp) : "cannot write " + tmp;
        }
    }
    if (ok) {
        // The bytes must reach the disk before the rename, or a power cut could leave the target's
        // name on incomplete contents.
        errno = 0;
        if (!SyncFile(fd)) {
            ok = false;
            failedErrno = errno;
            message = errno ? ErrnoText("cannot flush", tmp) : "cannot flush " + tmp;
        }
    }
    // The descriptor is closed in every case, but a close error counts only when nothing failed
    // earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failedErrno = errno;
        message = ErrnoText("cannot close", tmp);
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        failedErrno = errno;
        message = ErrnoText("cannot rename " + tmp + " to", path);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(message, failedErrno);
    }

    // Flushing the folder makes the rename itself survive a power cut.
    const std::string folder = FolderOf(path);
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        const bool synced = ::fsync(dfd) == 0 || errno == EINVAL;  // some file systems refuse folder syncs
        // Kept now, because building the message and closing the folder may change errno.
        const int syncErrno = errno;
        const std::string syncError = synced ? "" : ErrnoText("cannot flush folder", folder);
        ::close(dfd);
        if (!synced) return fail(syncError, syncErrno);
    }
    if (trouble) *trouble = FileTrouble::NONE;
    return true;
}

// Follows symbolic links, and is true for folders and devices as well as plain files.
bool DiskFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool DiskFileSystem::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool DiskFileSystem::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void Files::SetAssets(std::shared_ptr<AssetReader> reader) { State().assets = std::move(reader); }

AssetReader* Files::Assets() { return State().assets.get(); }

std::optional<std::string> Files::ReadAsset(const std::string& relativePath) {
    AssetReader* reader = Assets();
    if (!reader) return std::nullopt;
    return reader->Read(relativePath);
}

// A failure to create the folder is only logged. The name is kept all the same, and UserPath goes
// on building paths from it.
void Files::SetUserDir(const std::string& dir) {
    State().userDir = dir.empty() ? "." : dir;
    std::error_code ec;
    std::filesystem::create_directories(State().userDir, ec);
    if (ec) Log::Error("cannot create user folder " + State().userDir + ": " + ec.message());
}

const std::string& Files::UserDir() { return State().userDir; }

std::string Files::UserPath(const std::string& fileName) { return State().userDir + "/" + fileName; }

// Null brings back the plain disk, so System() always has an object to return. A reference taken
// from System() should not be kept across this call, which may destroy the old object.
void Files::SetFileSystem(std::shared_ptr<FileSystem> fs) {
    State().fs = fs ? std::move(fs) : std::make_shared<DiskFileSystem>();
}

FileSystem& Files::System() { return *State().fs; }

// True tells that a temp file was found, even when removing it failed.
bool Files::ClearStaleTemp(const std::string& path) {
    FileSystem& fs = System();
    const std::string tmp = TempPathOf(path);
    if (!fs.Exists(tmp)) return false;
    if (!fs.Remove(tmp)) Log::Warning("cannot remove the stale " + tmp);
    return true;
}

std::string Files::SetAsidePath(const std::string& path, int n) {
    return n <= 1 ? path + ".bad" : path + ".bad." + std::to_string(n);
}

bool Files::SetAside(const std::string& path, std::string* aside) {
    FileSystem& fs = System();
    // Earlier files kept aside stay: the first free name is taken, the last one once all are.
    int n = 1;
    while (n < MAX_SET_ASIDE && fs.Exists(SetAsidePath(path, n))) ++n;
    const std::string to = SetAsidePath(path, n);
    if (aside) *aside = to;
    return fs.Rename(path, to);
}

bool Files::CanCreateIn(const std::string& dir, std::string* error, FileTrouble* trouble) {
    auto fail = [&](const std::string& message, FileTrouble why) {
        if (error) *error = message;
        if (trouble) *trouble = why;
        return false;
    };
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return fail(ErrnoText("cannot open", dir), FileTrouble::MISSING);
    if (!S_ISDIR(st.st_mode)) return fail(dir + " is not a folder", FileTrouble::NOT_PLAIN);
    // mkstemp turns the six X's into a name not yet in use, so no existing file is touched. It
    // writes into the string, which therefore cannot be const.
    std::string probe = (dir.empty() ? std::string(".") : dir) + "/.tumblegrot-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return fail(ErrnoText("cannot create a file in", dir), WriteTroubleOf(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    if (trouble) *trouble = FileTrouble::NONE;
    return true;
}

// A path where nothing exists yet passes the first check, and its folder decides.
bool Files::CanWriteFile(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) *error = path + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a plain file");
        return false;
    }
    return CanCreateIn(FolderOf(path), error);
}

// "a\r\nb\n\nc" gives "a", "b", "" and "c"; "a\n" gives just "a", and empty text gives no lines.
std::vector<std::string> Files::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;  // a line has started (possibly empty) but not ended
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is emptied before the next line
            // is gathered.
            current.clear();
            pending = false;
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current.push_back(ch);
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(current));
    return lines;
}

}  // namespace eng
