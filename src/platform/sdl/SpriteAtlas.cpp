/*
 * Loads atlas images into textures and resolves a sprite name to a texture and a source rectangle.
 * Load fills a texture list in the index's atlas order; Find turns a sprite's atlas number into a
 * slot of that list and caches the answer. FindCell builds on Find and, with a software renderer,
 * keeps a second set of textures scaled to the current cell size. The object owns the textures it
 * hands out, so a Sprite must not be kept across Load, Reload, Unload or a change of cell size.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <SDL_image.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SpriteIndex.h"

namespace eng::sdl {

namespace {

SDL_Texture* LoadTexture(SDL_Renderer* renderer, const std::string& name) {
    std::optional<std::string> bytes = Files::ReadAsset(name);
    if (!bytes && name.rfind("gfx/", 0) != 0) bytes = Files::ReadAsset("gfx/" + name);
    if (!bytes) return nullptr;
    // SDL_RWFromConstMem does not copy, so bytes must outlive the decoding. The 1 passed to
    // IMG_Load_RW closes rw, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    return tex;
}

}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    // Needs target textures as well as software rendering, because FindCell makes its copies by
    // drawing into one.
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0)
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SpriteAtlas::~SpriteAtlas() {
    Unload();
    if (_white) SDL_DestroyTexture(_white);
}

void SpriteAtlas::Unload() {
    DropCellSized();
    for (SDL_Texture* t : _textures)
        if (t) SDL_DestroyTexture(t);
    _textures.clear();
    // Cached sprites hold raw pointers to the textures just destroyed, so they must go too.
    _cache.clear();
}

bool SpriteAtlas::Load(const SpriteIndex& index) {
    Unload();
    _index = &index;
    _ppu = index.PixelsPerUnit() > 0 ? index.PixelsPerUnit() : 32;
    bool ok = true;
    for (const std::string& name : index.Atlases()) {
        SDL_Texture* tex = LoadTexture(_renderer, name);
        if (!tex) {
            Log::Error("cannot load sprite atlas " + name + ": " + SDL_GetError());
            ok = false;
        }
        // A failed atlas still takes its slot, as null, because SpriteRect's atlas number indexes
        // this list: if atlas 0 fails, atlas 1 must still land in slot 1.
        _textures.push_back(tex);
    }
    return ok;
}

void SpriteAtlas::Reload() {
    if (_white) {
        SDL_DestroyTexture(_white);
        _white = nullptr;
    }
    if (_index) Load(*_index);
}

SpriteAtlas::Sprite SpriteAtlas::Find(const std::string& name) {
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    Sprite s;
    const SpriteRect* r = _index ? _index->Find(name) : nullptr;
    if (r && r->atlas >= 0 && static_cast<size_t>(r->atlas) < _textures.size()) {
        s.texture = _textures[static_cast<size_t>(r->atlas)];
        s.rect = {r->x, r->y, r->w, r->h};
    } else if (_reportedMissing.insert(name).second) {
        Log::Error("sprite not in the sprite index: " + name);
    }
    // Misses are cached as well, so an unknown name costs one index search until the next Unload.
    _cache.emplace(name, s);
    return s;
}

void SpriteAtlas::DropCellSized() {
    for (SDL_Texture* t : _cellTextures) SDL_DestroyTexture(t);
    _cellTextures.clear();
    _cellSized.clear();
}

void SpriteAtlas::SetCellPixels(int pixels) {
    if (pixels == _cellPixels) return;
    DropCellSized();
    _cellPixels = pixels;
}

SpriteAtlas::Sprite SpriteAtlas::FindCell(const std::string& name) {
    const Sprite s = Find(name);
    if (!_software || !s.texture || (s.rect.w == _cellPixels && s.rect.h == _cellPixels)) return s;
    if (auto it = _cellSized.find(name); it != _cellSized.end()) return it->second;
    Sprite scaled = s;  // the atlas's own when no copy can be made
    if (SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _cellPixels,
                                           _cellPixels)) {
        // TileLayerCache calls this while one of its chunk textures is the target, so the target
        // is remembered and put back.
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        // With blending off the sprite's alpha is copied as it is; the atlas texture gets its
        // blending back right after.
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(_renderer, s.texture, &s.rect, nullptr);
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(_renderer, previous);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        scaled = {t, {0, 0, _cellPixels, _cellPixels}};
        _cellTextures.push_back(t);
    }
    // A failed copy is stored too, as the atlas's own sprite, so creation is not tried again until
    // DropCellSized.
    _cellSized.emplace(name, scaled);
    return scaled;
}

SDL_Texture* SpriteAtlas::White() {
    if (_white) return _white;
    _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!_white) return nullptr;
    const Uint32 px = 0xFFFFFFFFu;
    SDL_UpdateTexture(_white, nullptr, &px, 4);
    SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    return _white;
}

}  // namespace eng::sdl
