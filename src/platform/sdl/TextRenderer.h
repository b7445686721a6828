#pragma once
// UI labels with SDL2_ttf: lines broken at '\n' and, when wrapping, at spaces to fit the
// width; each distinct label is rendered once to a texture, in its colour (a copy that tints
// costs the software renderer six times a plain one; the alpha is applied when drawn), and
// kept while it is shown in recent frames.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Math.h"

namespace eng::ui {
class Text;
}

namespace eng::sdl {

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The TTF file bytes (assets/fonts/DejaVuSans.ttf); false when unreadable.
    bool LoadFont(std::string bytes);
    bool HasFont() const { return !_main.bytes.empty(); }
    // A label with a character the UI font lacks (a page's font keeps only the characters the
    // game's own texts use) is drawn in the fallback font once there is one; before that,
    // wanted is called, once, and the label shows the UI font's empty boxes meanwhile.
    void WantFallbackFont(std::function<void()> wanted) { _fallbackWanted = std::move(wanted); }
    // The fallback's TTF bytes; every label is drawn again. False when unreadable.
    bool LoadFallbackFont(std::string bytes);
    bool HasFallbackFont() const { return !_fallback.bytes.empty(); }
    // Draws the label inside the rect (screen pixels, y-down) at pixelScale pixels per unit.
    // animatedScale: the part of both that a pulse adds; the label's texture is made at its
    // size at rest and drawn stretched, so a pulsing label makes no texture of its own.
    void Draw(const ui::Text& text, const SDL_FRect& rect, float pixelScale, float animatedScale = 1);
    // Where Draw puts the label's pixels (making its texture if need be, and keeping it as in
    // use); false when it draws nothing.
    bool Measure(const ui::Text& text, const SDL_FRect& rect, float pixelScale, float animatedScale, SDL_FRect& dst);
    // Textures made since the renderer was made (one per label shown and per change of it).
    int64_t TexturesMade() const { return _made; }
    // Drops textures not drawn for a while; call once per frame.
    void EndFrame();
    // After a render-device reset every texture is gone.
    void DropTextures();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    // text, px, wrap width, column, spacing%, colour (0xRRGGBB)
    using Key = std::tuple<std::string, int, int, int, int, uint32_t>;
    // One font file opened at the sizes asked for.
    struct Face {
        std::string bytes;
        std::map<int, TTF_Font*> sizes;
        TTF_Font* At(int px);
        void Close();
    };
    TTF_Font* Font(int px);
    // The font a text is drawn in: the UI font, or the fallback for a character it lacks.
    TTF_Font* FontFor(const std::string& text, int px);
    Entry* Build(const Key& key);
    // The label's texture, made if need be and marked as in use, and where it goes in rect.
    Entry* Place(const ui::Text& text, const SDL_FRect& rect, float pixelScale, float animatedScale, SDL_FRect& dst);

    SDL_Renderer* _renderer;
    Face _main;
    Face _fallback;
    std::function<void()> _fallbackWanted;
    bool _fallbackAsked = false;
    std::map<Key, Entry> _entries;
    int64_t _frame = 0;
    int64_t _made = 0;
};

}  // namespace eng::sdl
