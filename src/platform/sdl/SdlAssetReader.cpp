#include "platform/sdl/SdlAssetReader.h"

#include <SDL.h>
#include <sys/stat.h>

namespace eng::sdl {

std::optional<std::string> SdlAssetReader::Read(const std::string& relativePath) {
    const std::string path = _root.empty() ? relativePath : _root + "/" + relativePath;
    // A folder opens as a file here, with a "size" no memory can hold, and a pipe blocks; an
    // asset inside a phone's package has no such entry and is left to SDL.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    constexpr Sint64 kMostReserved = Sint64{1} << 28;  // the reads below grow past it if need be
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size <= kMostReserved) data.reserve(static_cast<size_t>(size));
    char buf[16384];
    for (;;) {
        const size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) break;
        data.append(buf, n);
    }
    SDL_RWclose(rw);
    return data;
}

std::string SdlAssetReader::DefaultRoot() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string root = std::string(base) + "assets";
    SDL_free(base);
    return root;
}

}  // namespace eng::sdl
