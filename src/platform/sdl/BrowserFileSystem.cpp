/*
 * Passes each change to the plain disk code and, in an Emscripten build, asks the page to store
 * the folder after one that succeeded.
 */
#include "platform/sdl/BrowserFileSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's boot code copies the folder out, one copy at a time (web/boot.js).
EM_JS(void, tg_page_store_user_folder, (), {
    if (Module['storeUserFolder']) Module['storeUserFolder']();
});
#endif

namespace eng::sdl {

// Hands back the result it was given, so callers see the disk's own answer; a failed change
// requests no copy.
bool BrowserFileSystem::Stored(bool changed) {
#ifdef __EMSCRIPTEN__
    if (changed) tg_page_store_user_folder();
#endif
    return changed;
}

bool BrowserFileSystem::WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                                        FileTrouble* trouble) {
    return Stored(DiskFileSystem::WriteFileAtomic(path, data, error, trouble));
}

bool BrowserFileSystem::Remove(const std::string& path) { return Stored(DiskFileSystem::Remove(path)); }

bool BrowserFileSystem::Rename(const std::string& from, const std::string& to) {
    return Stored(DiskFileSystem::Rename(from, to));
}

}  // namespace eng::sdl
