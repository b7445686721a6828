/*
 * Moves pixels between PngImage and SDL surfaces, using one packed 32-bit format both ways so that
 * a value keeps its 0xRRGGBBAA meaning.
 */
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng::sdl {

bool PngFile::Write(const std::string& path, const PngImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // SDL wants writable memory and the surface only borrows it, so this copy has to outlive the
    // surface.
    std::vector<uint32_t> copy = image.pixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), image.width, image.height, 32, image.width * 4,
                                                        SDL_PIXELFORMAT_RGBA8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::optional<PngImage> PngFile::Read(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    PngImage image(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by the pitch in bytes, since a surface may pad its rows beyond width *
        // 4.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) image.At(x, y) = row[x];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return image;
}

}  // namespace eng::sdl
