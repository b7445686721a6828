#pragma once
// Key-value preference storage: ints and floats under string keys, kept in prefs.json in the
// user folder. Nothing reaches the disk until Save(), which replaces the file atomically.
// A corrupt file is logged, set aside as prefs.json.bad, and the defaults are used.
#include <map>
#include <string>
#include <variant>

namespace eng {

class Prefs {
public:
    // Loads from the given path (FileSystem of Files::System()). Missing file: empty store.
    static void Open(const std::string& path);
    static void OpenDefault();    // Files::UserPath("prefs.json")
    static void CloseForTests();  // forget everything, no file

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store out; false (and a logged error) when the disk refused.
    static bool Save();
    static const std::string& Path();

private:
    using Value = std::variant<int, float>;
    static std::map<std::string, Value>& Store();
};

}  // namespace eng
