// The UI font read from the assets: a font draws, and a font file that is there but empty is
// said in the log instead of leaving every label blank without a word.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "platform/sdl/SdlRenderer.h"

TEST(UiFont, AnEmptyFontFileIsLoggedAndAGoodOneLoads) {
    const auto root = std::filesystem::temp_directory_path() / ("tg_ui_font_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "fonts");
    std::ofstream(root / "fonts/empty.ttf");
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(root.string()));
    {
        eng::sdl::SdlRenderer draw(renderer);
        eng::LogCapture log;
        EXPECT_FALSE(draw.LoadFont("fonts/empty.ttf"));
        EXPECT_TRUE(
            log.Contains(eng::LogLevel::Error, "the UI font fonts/empty.ttf is an empty file: no text can be drawn"));
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        EXPECT_TRUE(draw.LoadFont());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
    eng::Files::SetAssets(nullptr);
    std::filesystem::remove_all(root);
}
