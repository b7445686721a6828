#include "platform/sdl/SdlAssetReader.h"

#include <SDL.h>

namespace eng::sdl {

std::optional<std::string> SdlAssetReader::Read(const std::string& relativePath) {
    const std::string path = _root.empty() ? relativePath : _root + "/" + relativePath;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(static_cast<size_t>(size));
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
