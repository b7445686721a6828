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

SpriteAtlas::~SpriteAtlas() {
    Unload();
    if (_white) SDL_DestroyTexture(_white);
}

void SpriteAtlas::Unload() {
    for (SDL_Texture* t : _textures)
        if (t) SDL_DestroyTexture(t);
    _textures.clear();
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
    _cache.emplace(name, s);
    return s;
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
