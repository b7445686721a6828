#pragma once
// Key-value preference storage: ints and floats under string keys, kept in prefs.json in the
// user folder. Nothing reaches the disk until Save(), which replaces the file atomically.
// A corrupt file is logged, set aside (prefs.json.bad, then prefs.json.bad.2 and on, a few
// kept), and the defaults are used. One that is there but cannot be read is never written
// over. A save that fails keeps the store as it is: the next one writes all of it.
#include <map>
#include <string>
#include <variant>

#include "engine/Files.h"

namespace eng {

class Prefs {
public:
    // Loads from the given path (FileSystem of Files::System()). Missing file: empty store.
    // The temp file of a save that was killed part-way is removed; a path that is not a
    // regular file (a pipe, a device, a folder) is refused unread.
    static void Open(const std::string& path);
    static void OpenDefault();    // Files::UserPath("prefs.json")
    static void CloseForTests();  // forget everything, no file

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    // The stored int when it lies in [min, max]; otherwise a warning naming the key, and the
    // default. For values that would be meaningless or overflow what they feed.
    static int GetIntInRange(const std::string& key, int defaultValue, int min, int max);
    // The stored float when it is finite; otherwise a warning naming the key, and the default.
    static float GetFiniteFloat(const std::string& key, float defaultValue);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store out; false (and a logged error, and the cause told to SaveTroubles)
    // when the disk refused. Inside a Batch it only notes that the store changed.
    static bool Save();
    // Whether the last write failed, so the file is behind the store.
    static bool HasUnsavedChanges();
    // Writes the store again when the last write failed (at quit, going to the background);
    // true when the file is up to date.
    static bool SaveIfUnsaved();
    // The file was there at Open but could not be read: saves leave it alone until it is gone.
    static bool IsHeldBack();
    static const std::string& Path();

    // While one is alive, Save() waits: the last batch to end writes the store once, so what
    // one event changes reaches the disk in one piece or not at all. Batches nest.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // How many corrupt files are kept aside before the last one is replaced.
    static constexpr int MAX_SET_ASIDE = Files::MAX_SET_ASIDE;
    // Where the n-th corrupt file goes (1: prefs.json.bad, 2: prefs.json.bad.2, ...).
    static std::string SetAsidePath(const std::string& path, int n);

private:
    using Value = std::variant<int, float>;
    static std::map<std::string, Value>& Store();
    static bool Write();
};

}  // namespace eng
