#include "engine/Prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"

namespace eng {

namespace {

std::string& PathRef() {
    static std::string path;
    return path;
}

// depth counts the Batch objects alive, and pending records that Save was called meanwhile. Three
// saves inside two nested batches end in a single write.
struct BatchState {
    int depth = 0;
    bool pending = false;
};

BatchState& Batching() {
    static BatchState state;
    return state;
}

struct DiskState {
    bool unsaved = false;   // the last write failed: the store holds what the file does not
    bool heldBack = false;  // the file was there but could not be read: it is never written over
};

DiskState& Disk() {
    static DiskState state;
    return state;
}

// Non-finite floats have no JSON number form; written as text so the file stays loadable.
nlohmann::json FloatToJson(float f) {
    // The JSON library would write a NaN or an infinity as null, which FloatFromJson refuses, and
    // the next Open would then reject the whole file.
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return f;
}

float FloatFromJson(const nlohmann::json& j, const std::string& key) {
    // Whole numbers are accepted too, so {"f": 2} loads as 2.0.
    if (j.is_number()) {
        // Beyond the float range is infinity, as the float itself would have overflowed.
        const double d = j.get<double>();
        if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
        if (d < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
    }
    throw std::runtime_error("bad float value for key \"" + key + "\"");
}

int IntFromJson(const nlohmann::json& j, const std::string& key) {
    // Unsigned has to be tested first, since the library also reports unsigned numbers as
    // integers. 2147483648 is refused here, and 2.5 matches neither branch; both end in the throw,
    // never in a rounded or clamped value.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return j.get<int>();
    } else if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    throw std::runtime_error("bad int value for key \"" + key + "\"");
}

}  // namespace

std::map<std::string, Prefs::Value>& Prefs::Store() {
    static std::map<std::string, Value> store;
    return store;
}

std::string Prefs::SetAsidePath(const std::string& path, int n) { return Files::SetAsidePath(path, n); }

void Prefs::Open(const std::string& path) {
    Store().clear();
    PathRef() = path;
    Batching().pending = false;
    Disk() = {};
    FileSystem& fs = Files::System();
    if (Files::ClearStaleTemp(path)) Log::Info("removed the temp file of an unfinished save of " + path);
    std::string readError;
    FileTrouble trouble = FileTrouble::NONE;
    std::optional<std::string> text = fs.ReadFile(path, &readError, &trouble);
    if (!text) {
        if (!readError.empty()) Log::Error("error while loading preferences: " + readError);
        // The player's progress may be in there (a file made unreadable by a run as another
        // user, a failing disk): play goes on with the defaults, and nothing replaces it.
        if (trouble == FileTrouble::UNREADABLE) {
            Disk().heldBack = true;
            Log::Warning("nothing is saved over " + path + " while it cannot be read");
            SaveTroubles::Report(SaveTroubles::Cause::UNREADABLE);
        }
        // Anything else standing there (a pipe) is replaced by the first save.
        return;
    }
    try {
        const nlohmann::json root = nlohmann::json::parse(*text);
        if (!root.is_object()) throw std::runtime_error("the file does not hold a JSON object");
        std::map<std::string, Value> loaded;
        for (const auto& [key, entry] : root.items()) {
            // One bad entry condemns the whole file: keys are never dropped quietly.
            if (!entry.is_object() || entry.size() != 1) throw std::runtime_error("bad entry for key \"" + key + "\"");
            if (entry.contains("i"))
                loaded[key] = IntFromJson(entry["i"], key);
            else if (entry.contains("f"))
                loaded[key] = FloatFromJson(entry["f"], key);
            else
                throw std::runtime_error("bad entry for key \"" + key + "\"");
        }
        Store() = std::move(loaded);
    } catch (const std::exception& e) {
        Log::Error(std::string("error while loading preferences: ") + e.what());
        std::string aside;
        if (!Files::SetAside(path, &aside)) Log::Error("cannot set aside " + path + " as " + aside);
        Store().clear();
    }
}

void Prefs::OpenDefault() { Open(Files::UserPath("prefs.json")); }

void Prefs::CloseForTests() {
    Store().clear();
    PathRef().clear();
    Batching().pending = false;
    Disk() = {};
}

bool Prefs::HasKey(const std::string& key) { return Store().count(key) != 0; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = Store().find(key);
    if (it == Store().end()) return defaultValue;
    // A value of the other type is not converted: a key stored as a float reads here as the
    // default.
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = Store().find(key);
    if (it == Store().end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

// Both limits are allowed: with a range of 0 to 5 and a default of 3, a stored 5 is returned,
// while a stored 7 logs a warning and gives 3. The store keeps the 7 until something sets the key
// again.
int Prefs::GetIntInRange(const std::string& key, int defaultValue, int min, int max) {
    const int value = GetInt(key, defaultValue);
    if (value >= min && value <= max) return value;
    Log::Warning("ignoring stored " + key + " = " + std::to_string(value) + " (expected " + std::to_string(min) +
                 " to " + std::to_string(max) + "), using " + std::to_string(defaultValue));
    return defaultValue;
}

float Prefs::GetFiniteFloat(const std::string& key, float defaultValue) {
    const float value = GetFloat(key, defaultValue);
    // NaN and infinities survive saving and loading, so callers that calculate with the value need
    // this check rather than GetFloat.
    if (std::isfinite(value)) return value;
    Log::Warning("ignoring stored " + key + " = " +
                 (std::isnan(value) ? "nan"
                  : value > 0       ? "inf"
                                    : "-inf") +
                 ", using " + std::to_string(defaultValue));
    return defaultValue;
}

// Replaces the type along with the value: after SetInt on a key that held a float, GetFloat
// returns its default.
void Prefs::SetInt(const std::string& key, int value) { Store()[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { Store()[key] = value; }
void Prefs::DeleteKey(const std::string& key) { Store().erase(key); }
void Prefs::DeleteAll() { Store().clear(); }

// Inside a batch, true means only that the write is put off; a failure then shows up in the log
// alone.
bool Prefs::Save() {
    if (Batching().depth > 0) {
        Batching().pending = true;
        return true;
    }
    return Write();
}

bool Prefs::Write() {
    // Without an opened file the store lives in memory only (tests, tools).
    if (PathRef().empty()) return true;
    std::string text;
    try {
        nlohmann::json root = nlohmann::json::object();
        for (const auto& [key, value] : Store()) {
            if (const int* i = std::get_if<int>(&value))
                root[key] = {{"i", *i}};
            else
                root[key] = {{"f", FloatToJson(std::get<float>(value))}};
        }
        text = root.dump(2) + "\n";
    } catch (const std::exception& e) {  // a key that is not UTF-8 text
        Log::Error(std::string("error while saving preferences: ") + e.what());
        return false;
    }
    FileSystem& fs = Files::System();
    // A file that could not be read is written over only once it has gone (the player moved
    // it away); until then the store stays in memory.
    if (Disk().heldBack && fs.Exists(PathRef())) {
        Log::Error("error while saving preferences: " + PathRef() + " could not be read, so it is not written over");
        Disk().unsaved = true;
        SaveTroubles::Report(SaveTroubles::Cause::UNREADABLE);
        return false;
    }
    Disk().heldBack = false;
    std::string error;
    FileTrouble trouble = FileTrouble::NONE;
    if (!fs.WriteFileAtomic(PathRef(), text, &error, &trouble)) {
        Log::Error("error while saving preferences: " + error);
        Disk().unsaved = true;
        SaveTroubles::Report(trouble == FileTrouble::NONE ? FileTrouble::OTHER : trouble);
        return false;
    }
    Disk().unsaved = false;
    return true;
}

bool Prefs::HasUnsavedChanges() { return Disk().unsaved; }

bool Prefs::IsHeldBack() { return Disk().heldBack; }

bool Prefs::SaveIfUnsaved() {
    if (!Disk().unsaved || Batching().depth > 0) return !Disk().unsaved;
    return Write();
}

Prefs::Batch::Batch() { ++Batching().depth; }

Prefs::Batch::~Batch() {
    BatchState& b = Batching();
    // The count goes down first, whatever the rest decides. Only the outermost batch gets past
    // this line, and only if a Save was asked for.
    if (--b.depth > 0 || !b.pending) return;
    b.pending = false;
    // A destructor has no way to return the result, but Write has already logged a failure.
    Write();
}

// Empty while no file is open.
const std::string& Prefs::Path() { return PathRef(); }

}  // namespace eng
