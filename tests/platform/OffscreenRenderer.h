#pragma once
// The game's SDL renderer drawing into a surface of its own instead of a window, so that
// what a frame draws can be read back pixel for pixel without a display. The scene comes
// from a headless engine; Draw draws it as the window would.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/SpriteIndex.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderer.h"

namespace tgtest {

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height) : headless(width, height), engine(&headless) {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        if (!TTF_WasInit()) TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        draw = std::make_unique<eng::sdl::SdlRenderer>(renderer);
        eng::SpriteIndex& index = eng::SpriteIndex::Shared();
        if (index.Atlases().empty()) index.LoadFromAssets();
        draw->LoadSprites(index);
        draw->LoadFont();
    }
    ~OffscreenRenderer() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Runs one engine frame of frameSeconds, then draws the scene as it stands.
    void Frame(double frameSeconds = 1.0 / 60) {
        engine.RunFrame(frameSeconds);
        Draw();
    }
    void Draw() {
        draw->Draw(engine.ActiveScene());
        SDL_RenderFlush(renderer);
    }
    // The pixel (x, y down) as 0xRRGGBB.
    uint32_t At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    eng::HeadlessPlatform headless;
    eng::Engine engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SdlRenderer> draw;
};

}  // namespace tgtest
