#pragma once
// File access: the read-only packaged assets and the writable per-user data folder.
// Writes of user files replace the old file atomically, so a crash never leaves half a file.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Reads packaged assets by relative path ("LevelsPacks/packs.json"). The SDL backend reads
// through SDL_RWops (which also reaches inside an Android package); tests read a folder.
class AssetReader {
public:
    virtual ~AssetReader() = default;
    // The file's bytes; nothing when it is missing or is not a plain file (a folder, a pipe).
    virtual std::optional<std::string> Read(const std::string& relativePath) = 0;
};

// What kept a file from being read or written, in the terms a player is told.
enum class FileTrouble {
    NONE,
    MISSING,     // no such file
    NOT_PLAIN,   // a folder, a pipe or a device stands there
    UNREADABLE,  // there, but its bytes cannot be had (no permission, a failing disk)
    DISK_FULL,   // no space left, or the quota used up
    READ_ONLY,   // the folder takes no new files (a read-only disk, no permission)
    OTHER,       // any other refusal of the disk
};

// The trouble a failed write's errno stands for.
FileTrouble WriteTroubleOf(int errnum);

class DirAssetReader : public AssetReader {
public:
    explicit DirAssetReader(std::string root) : _root(std::move(root)) {}
    std::optional<std::string> Read(const std::string& relativePath) override;
    const std::string& Root() const { return _root; }

private:
    std::string _root;
};

// The writable side. Tests derive from DiskFileSystem to fail a write part-way.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The whole file, or nothing: missing (error left empty), unreadable, or not a regular
    // file. A folder, a pipe or a device is never read, since it may block or never end.
    // trouble, when given, says which (NONE when the file was read).
    virtual std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                                FileTrouble* trouble = nullptr) = 0;
    // Writes to a temp file in the same folder, flushes it, renames it over the target and
    // flushes the folder. On failure returns false with a message (and the trouble, when
    // asked) and the old file intact.
    virtual bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                                 FileTrouble* trouble = nullptr) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
};

class DiskFileSystem : public FileSystem {
public:
    std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                        FileTrouble* trouble = nullptr) override;
    bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                         FileTrouble* trouble = nullptr) override;
    bool Exists(const std::string& path) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;

protected:
    // Seams for fault tests: each returns false to simulate a failing disk.
    virtual bool WriteChunk(int fd, const char* data, size_t size);
    virtual bool SyncFile(int fd);
};

// Process-wide access points, set up by the backend at start.
class Files {
public:
    static void SetAssets(std::shared_ptr<AssetReader> reader);
    static AssetReader* Assets();
    static std::optional<std::string> ReadAsset(const std::string& relativePath);

    static void SetUserDir(const std::string& dir);  // created when missing
    static const std::string& UserDir();
    static std::string UserPath(const std::string& fileName);  // UserDir + "/" + fileName

    static void SetFileSystem(std::shared_ptr<FileSystem> fs);
    static FileSystem& System();

    // Where WriteFileAtomic puts the new bytes before they replace path.
    static std::string TempPathOf(const std::string& path) { return path + ".tmp"; }
    // Removes the temp file a save killed part-way left beside path; true when there was one.
    static bool ClearStaleTemp(const std::string& path);

    // Where the n-th file kept aside goes (1: path.bad, 2: path.bad.2, ...).
    static std::string SetAsidePath(const std::string& path, int n);
    // How many files are kept aside beside one path before the last one is replaced.
    static constexpr int MAX_SET_ASIDE = 5;
    // Moves a file that could not be used out of the way, to the first free SetAsidePath
    // (the last one once all are taken), so that a save never writes over it. The name it
    // got goes to aside; false when the move failed.
    static bool SetAside(const std::string& path, std::string* aside);

    // Whether a new file can be made in dir (it must be a folder): a file is made and removed
    // again. False with the reason in error (and trouble, when asked).
    static bool CanCreateIn(const std::string& dir, std::string* error, FileTrouble* trouble = nullptr);
    // Whether path can be written whole, as WriteFileAtomic does, before a run whose results
    // go there: its folder takes new files and path is no folder, pipe or device (a write would
    // rename a plain file over it).
    static bool CanWriteFile(const std::string& path, std::string* error);

    // Splits at LF, CR or CRLF; a final line ending does not add an empty line.
    static std::vector<std::string> SplitLines(const std::string& text);
};

}  // namespace eng
