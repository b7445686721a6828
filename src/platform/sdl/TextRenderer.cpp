/*
 * Turns UI labels into textures and draws them aligned in a rectangle. Draw reduces a label to a
 * key of text, pixel size, wrap width, column and line spacing, and Build renders a texture only
 * when that key has no entry yet. Colour is left out of the key because it is applied as a tint,
 * so recolouring a label costs no new texture. Fonts are opened once per pixel size from bytes
 * held in memory. EndFrame advances the frame counter by which unused entries age.
 */
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace eng::sdl {

namespace {

constexpr int64_t kKeepFrames = 120;

// Clamps first, so values outside 0 to 1 cannot wrap round in the byte; 0.5 gives 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

int WidthOf(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap; a word longer than the width keeps a line of its own.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                const size_t sp = para.find(' ', i);
                const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // The test for an empty line lets a first word through at any width; without it an
                // overlong word would push an empty line before itself.
                if (!line.empty() && WidthOf(font, candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                // After a trailing space i equals para.size(), where substr still returns an empty
                // word, so the loop bound includes that value.
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

TextRenderer::~TextRenderer() {
    DropTextures();
    for (auto& [px, f] : _fonts) TTF_CloseFont(f);
}

bool TextRenderer::LoadFont(std::string bytes) {
    // The open fonts read from _fontBytes, so they are closed before the bytes are replaced.
    for (auto& [px, f] : _fonts) TTF_CloseFont(f);
    _fonts.clear();
    DropTextures();
    _fontBytes = std::move(bytes);
    // Opening one size tests the bytes. On failure Font empties them, HasFont turns false and Draw
    // returns at once.
    return Font(16) != nullptr;
}

TTF_Font* TextRenderer::Font(int px) {
    if (auto it = _fonts.find(px); it != _fonts.end()) return it->second;
    if (_fontBytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(_fontBytes.data(), static_cast<int>(_fontBytes.size()));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, px);
    if (!font) {
        Log::Error(std::string("cannot open the UI font: ") + TTF_GetError());
        _fontBytes.clear();
        return nullptr;
    }
    _fonts[px] = font;
    return font;
}

TextRenderer::Entry* TextRenderer::Build(const Key& key) {
    const auto& [str, px, wrapWidth, column, spacingPct] = key;
    TTF_Font* font = Font(px);
    if (!font) return nullptr;
    const std::vector<std::string> lines = Lines(font, str, wrapWidth);
    // A line skip of 20 at 120 percent gives a step of 24. The step is at least 1, so a tiny
    // spacing cannot stack or reverse the lines.
    const int lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacingPct / 100.0)));
    int blockW = 1;
    for (const std::string& l : lines) blockW = std::max(blockW, WidthOf(font, l));
    // The last line counts with its full font height, not a step: three lines with step 24 and
    // height 22 make 70 pixels.
    const int blockH = std::max(1, lineStep * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    int y = 0;
    for (const std::string& l : lines) {
        if (!l.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255})) {
                // Lines never overlap, so copying keeps the glyph alpha as rendered.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                // In a block 100 wide, a line of 40 starts at 0, 30 or 60 for column 0, 1 or 2.
                const int x = (blockW - s->w) * column / 2;
                SDL_Rect dst{x, y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, block, &dst);
                SDL_FreeSurface(s);
            }
        }
        y += lineStep;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, block);
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Entry& e = _entries[key];
    e = {tex, blockW, blockH, _frame};
    return &e;
}

void TextRenderer::Draw(const ui::Text& text, const SDL_FRect& rect, float pixelScale) {
    if (text.text.empty() || !HasFont()) return;
    const int px = std::clamp(static_cast<int>(std::lround(text.fontSize * pixelScale)), 1, 512);
    // A wrap width of 0 means no wrapping, so a wrapped label in a very narrow rectangle gets at
    // least 1.
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rect.w))) : 0;
    const int column = ui::Text::Column(text.alignment);
    // Spacing is keyed as a whole percentage, 1.2 becoming 120, so the key holds no floats to
    // compare.
    const Key key{text.text, px, wrapWidth, column, static_cast<int>(std::lround(text.lineSpacing * 100))};
    Entry* e = nullptr;
    if (auto it = _entries.find(key); it != _entries.end())
        e = &it->second;
    else
        e = Build(key);
    if (!e || !e->texture) return;
    e->lastUsed = _frame;
    const int row = ui::Text::Row(text.alignment);  // 0 bottom, 1 middle, 2 top
    const float x = rect.x + (rect.w - static_cast<float>(e->w)) * static_cast<float>(column) * 0.5f;
    // Screen y runs down, hence 2 - row: a 40 pixel block in a 100 pixel rectangle is offset by 0
    // at the top, 30 in the middle and 60 at the bottom.
    const float y = rect.y + (rect.h - static_cast<float>(e->h)) * static_cast<float>(2 - row) * 0.5f;
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e->w), static_cast<float>(e->h)};
    const Color c = text.DrawColor();
    SDL_SetTextureColorMod(e->texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(e->texture, Byte(c.a));
    SDL_RenderCopyF(_renderer, e->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A label last drawn in frame 0 survives until the counter reaches 121.
        if (_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::DropTextures() {
    for (auto& [k, e] : _entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _entries.clear();
}

}  // namespace eng::sdl
