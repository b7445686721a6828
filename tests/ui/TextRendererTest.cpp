// The labels' fallback font: a character the UI font lacks asks for it once, and once it is
// there the label is drawn as the full font draws it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/Text.h"
#include "platform/sdl/TextRenderer.h"

namespace {

// DejaVu Sans Mono lacks "DŽ" (U+01C4), which DejaVu Sans has.
constexpr const char* kCutFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kFullFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The bytes C7 84 are the UTF-8 form of U+01C4: the bits 00111 and 000100 join to 0x1C4. The
// letters before it are in both fonts, so one label mixes covered and missing characters.
constexpr const char* kMissing = "Pack \xC7\x84";

// Reads the whole file as raw bytes. A path that does not open gives an empty string and reports
// nothing here.
std::string Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws in software into a surface in memory, so a test can read back the pixels without a window.
// A test's TextRenderer is a local, so it is gone before TearDown destroys the renderer and closes
// SDL_ttf.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    // The pixels of one label drawn alone.
    std::vector<Uint32> Drawn(eng::sdl::TextRenderer& text, const std::string& what) {
        // Clearing to the same black each time leaves nothing of the last label, so two results
        // differ only by what was drawn.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        eng::ui::Text label;
        label.text = what;
        label.wrap = false;
        text.Draw(label, SDL_FRect{0, 0, 200, 60}, 1);
        // SDL may hold draw calls back in a batch; the flush carries them out before the pixels
        // are read.
        SDL_RenderFlush(renderer);
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        // Takes the rows as lying end to end: 200 pixels of 4 bytes make 800 bytes a row, with no
        // padding, and 12000 pixels in all.
        return {px, px + surface->w * surface->h};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(TextRendererTest, ACharacterTheFontLacksAsksForTheFallbackOnceAndThenDrawsInIt) {
    eng::sdl::TextRenderer full(renderer);
    ASSERT_TRUE(full.LoadFont(Read(kFullFont)));
    const std::vector<Uint32> wanted = Drawn(full, kMissing);

    eng::sdl::TextRenderer text(renderer);
    ASSERT_TRUE(text.LoadFont(Read(kCutFont)));
    int asked = 0;
    text.WantFallbackFont([&asked] { ++asked; });
    Drawn(text, "Pack 12");
    EXPECT_EQ(asked, 0) << "the font has every character";
    const std::vector<Uint32> boxes = Drawn(text, kMissing);
    // U+01C5 and U+01C6, two more characters the font lacks, must not raise the count.
    Drawn(text, "\xC7\x85 and \xC7\x86");
    EXPECT_EQ(asked, 1) << "asked once, however many labels want it";
    // If the boxes already matched, the comparison after the fallback loads would prove nothing.
    EXPECT_NE(boxes, wanted);

    ASSERT_TRUE(text.LoadFallbackFont(Read(kFullFont)));
    EXPECT_TRUE(text.HasFallbackFont());
    // The same text was drawn as boxes above, so a result kept from then must not be used again.
    EXPECT_EQ(Drawn(text, kMissing), wanted) << "drawn again, in the fallback";
    EXPECT_NE(Drawn(text, "Pack 12"), Drawn(full, "Pack 12")) << "a label the font covers keeps it";
    EXPECT_EQ(asked, 1);
}

TEST_F(TextRendererTest, AFallbackThatIsNoFontIsRefusedAndLabelsKeepTheFont) {
    eng::sdl::TextRenderer text(renderer);
    ASSERT_TRUE(text.LoadFont(Read(kCutFont)));
    const std::vector<Uint32> boxes = Drawn(text, kMissing);
    EXPECT_FALSE(text.LoadFallbackFont("not a font"));
    EXPECT_FALSE(text.HasFallbackFont());
    EXPECT_EQ(Drawn(text, kMissing), boxes);
    // Broken UTF-8 is a character no font has, never a crash.
    EXPECT_FALSE(Drawn(text, "\xC7").empty());
}

}  // namespace
