#include "engine/SpriteName.h"

#include <mutex>
#include <unordered_set>

namespace eng {

namespace {

// The names met so far; a set's nodes never move, so the pointers stay good.
const std::string* Intern(const std::string& name) {
    if (name.empty()) return nullptr;
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard lock(mutex);
    return &*names.insert(name).first;
}

}  // namespace

SpriteName::SpriteName(const std::string& name) : _name(Intern(name)) {}

SpriteName::SpriteName(const char* name) : _name(name ? Intern(name) : nullptr) {}

const std::string& SpriteName::Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace eng
