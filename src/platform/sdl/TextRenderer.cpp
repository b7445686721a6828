/*
 * Turns UI labels into textures and copies them to the screen. Draw and Measure share Place, which
 * builds a key from the label's text, size, wrap width, column, spacing and colour, looks it up
 * among the kept entries and calls Build on a miss. Build picks one font for the whole text,
 * breaks it into lines and renders them into one block. The frame counter ties the rest together:
 * Place stamps the entry it hands out, and EndFrame destroys those not stamped lately. Loading a
 * font empties the entries, since the key does not say which font made them.
 */
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace eng::sdl {

namespace {

// An entry last used in frame 10 goes when EndFrame moves the counter to 131, the first difference
// above 120.
constexpr int64_t kKeepFrames = 120;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// A width that cannot be measured counts as 0, so in Lines such text passes for fitting.
int WidthOf(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap; a word longer than the width keeps a line of its own.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapWidth) {
    // There is at least one line, even for an empty text, and Build relies on that when it takes
    // size() - 1. A '\n' at the end adds an empty last line.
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
            // The bound includes para.size(), so a space at the end yields one more, empty word
            // and stays in the line.
            while (i <= para.size()) {
                const size_t sp = para.find(' ', i);
                const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // With a width of 100, if "one two" measures 70 and "one two three" 120, "one two"
                // is pushed and "three" starts the next line; the space between them is dropped.
                if (!line.empty() && WidthOf(font, candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Each code point of UTF-8 text but line breaks; a broken sequence reads as U+FFFD.
template <typename F>
void ForEachCodePoint(const std::string& text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes after the lead; 4 marks a byte that cannot start a character.
        const size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
        // The mask strips the length bits of the lead: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
        // bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        Uint32 cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra < 4 && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // After a broken sequence only one byte is skipped, so a good character right behind a
        // stray lead is still read.
        i += ok ? extra + 1 : 1;
        if (!ok)
            f(0xFFFDu);
        else if (cp != '\n')
            f(cp);
    }
}

// An empty text counts as covered. Line breaks are not looked up, so a font without a glyph for
// them still passes.
bool Covers(TTF_Font* font, const std::string& text) {
    bool all = true;
    ForEachCodePoint(text, [&](Uint32 cp) { all = all && TTF_GlyphIsProvided32(font, cp) != 0; });
    return all;
}

}  // namespace

// The open font goes on reading from bytes, so bytes must not be replaced until Close has run. The
// 1 hands the stream to SDL_ttf, which frees it even when opening fails.
TTF_Font* TextRenderer::Face::At(int px) {
    if (auto it = sizes.find(px); it != sizes.end()) return it->second;
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, px);
    if (font) sizes[px] = font;
    return font;
}

void TextRenderer::Face::Close() {
    for (auto& [px, f] : sizes) TTF_CloseFont(f);
    sizes.clear();
}

// The renderer must still exist here: SDL frees a renderer's textures with it, and they would
// otherwise be destroyed twice.
TextRenderer::~TextRenderer() {
    DropTextures();
    _main.Close();
    _fallback.Close();
}

// Fonts are closed before bytes is replaced because they read from the old buffer. Opening size 16
// is the trial that tells whether the data is a usable font.
bool TextRenderer::LoadFont(std::string bytes) {
    _main.Close();
    DropTextures();
    _main.bytes = std::move(bytes);
    return Font(16) != nullptr;
}

bool TextRenderer::LoadFallbackFont(std::string bytes) {
    _fallback.Close();
    DropTextures();
    _fallback.bytes = std::move(bytes);
    if (_fallback.At(16)) return true;
    Log::Error(std::string("cannot open the fallback font: ") + TTF_GetError());
    // With the bytes gone HasFallbackFont is false, and labels stay in the UI font.
    _fallback.bytes.clear();
    return false;
}

TTF_Font* TextRenderer::Font(int px) {
    TTF_Font* font = _main.At(px);
    if (!font && !_main.bytes.empty()) {
        Log::Error(std::string("cannot open the UI font: ") + TTF_GetError());
        // Emptying the bytes makes HasFont false, so Place gives up early and the error is not
        // logged for each label and frame.
        _main.bytes.clear();
    }
    return font;
}

// One missing character moves the whole text to the fallback, so a label does not mix fonts. The
// result is null only when the UI font cannot be opened.
TTF_Font* TextRenderer::FontFor(const std::string& text, int px) {
    TTF_Font* font = Font(px);
    if (!font || Covers(font, text)) return font;
    if (TTF_Font* fallback = _fallback.At(px)) return fallback;
    if (_fallbackWanted && !_fallbackAsked) {
        // Set before the call, so a callback that comes back here does not ask again.
        _fallbackAsked = true;
        _fallbackWanted();
    }
    return font;
}

TextRenderer::Entry* TextRenderer::Build(const Key& key) {
    const auto& [str, px, wrapWidth, column, spacingPct, rgb] = key;
    // Opaque on purpose: Draw applies the alpha, so a fading label keeps its texture.
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    TTF_Font* font = FontFor(str, px);
    if (!font) return nullptr;
    const std::vector<std::string> lines = Lines(font, str, wrapWidth);
    const int lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacingPct / 100.0)));
    int blockW = 1;
    for (const std::string& l : lines) blockW = std::max(blockW, WidthOf(font, l));
    // The last line takes the font's height instead of a step: three lines with step 24 and height
    // 22 make 2 * 24 + 22 = 70.
    const int blockH = std::max(1, lineStep * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    int y = 0;
    for (const std::string& l : lines) {
        if (!l.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), colour)) {
                // Lines never overlap, so copying keeps the glyph alpha as rendered.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                // Column 0, 1 or 2 sets a line left, centred or right: a line of 40 in a block of
                // 100 starts at 0, 30 or 60.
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
    // Stored only once the texture exists, so a failed build is tried again at the next use. The
    // pointer survives later insertions into the map, but not EndFrame or DropTextures.
    Entry& e = _entries[key];
    e = {tex, blockW, blockH, _frame};
    ++_made;
    return &e;
}

TextRenderer::Entry* TextRenderer::Place(const ui::Text& text, const SDL_FRect& rect, float pixelScale,
                                         float animatedScale, SDL_FRect& dst) {
    if (text.text.empty() || !HasFont()) return nullptr;
    const float k = animatedScale > 0 ? animatedScale : 1.f;
    // pixelScale includes the pulse, so dividing by k gives the size at rest: 2.2 with a pulse of
    // 1.1 gives 2, and the key stays the same throughout.
    const int px = std::clamp(static_cast<int>(std::lround(text.PixelSize(pixelScale / k))), 1, 512);
    // The width at rest, whatever rounding the pulse's scale went through.
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(rect.w / k + 1e-3f))) : 0;
    const int column = ui::Text::Column(text.alignment);
    const Color c = text.DrawColor();
    const uint32_t rgb = static_cast<uint32_t>(Byte(c.r)) << 16 | static_cast<uint32_t>(Byte(c.g)) << 8 | Byte(c.b);
    const Key key{text.text, px, wrapWidth, column, static_cast<int>(std::lround(text.lineSpacing * 100)), rgb};
    Entry* e = nullptr;
    if (auto it = _entries.find(key); it != _entries.end())
        e = &it->second;
    else
        e = Build(key);
    if (!e || !e->texture) return nullptr;
    e->lastUsed = _frame;
    const int row = ui::Text::Row(text.alignment);  // 0 bottom, 1 middle, 2 top
    const float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
    const float x = rect.x + (rect.w - w) * static_cast<float>(column) * 0.5f;
    // Rows count from the bottom while y runs down, hence 2 - row: the top row gets offset 0, the
    // bottom row the full spare height.
    const float y = rect.y + (rect.h - h) * static_cast<float>(2 - row) * 0.5f;
    // At rest the label lands on whole pixels, as it was made.
    dst = k == 1.f ? SDL_FRect{std::round(x), std::round(y), w, h} : SDL_FRect{x, y, w, h};
    return e;
}

bool TextRenderer::Measure(const ui::Text& text, const SDL_FRect& rect, float pixelScale, float animatedScale,
                           SDL_FRect& dst) {
    return Place(text, rect, pixelScale, animatedScale, dst) != nullptr;
}

void TextRenderer::Draw(const ui::Text& text, const SDL_FRect& rect, float pixelScale, float animatedScale) {
    SDL_FRect dst{};
    Entry* e = Place(text, rect, pixelScale, animatedScale, dst);
    if (!e) return;
    // Labels that differ only in alpha share a texture, so the alpha is set before each copy.
    SDL_SetTextureAlphaMod(e->texture, Byte(text.DrawColor().a));
    SDL_RenderCopyF(_renderer, e->texture, nullptr, &dst);
}

void TextRenderer::EndFrame() {
    ++_frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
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
