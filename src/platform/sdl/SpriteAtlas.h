#pragma once
// The atlas textures named by the sprite index, and sprite name -> texture and rectangle.
// Reload() after a render-device reset brings the textures back.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>

namespace eng {
class SpriteIndex;
}

namespace eng::sdl {

class SpriteAtlas {
public:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{0, 0, 0, 0};
    };

    explicit SpriteAtlas(SDL_Renderer* renderer);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Loads every atlas of the index from the packaged assets; false if one is missing.
    bool Load(const SpriteIndex& index);
    void Reload();
    void Unload();
    // Null texture for an unknown name (logged once per name).
    Sprite Find(const std::string& name);
    int PixelsPerUnit() const { return _ppu; }
    bool Loaded() const { return _index != nullptr; }
    // A white 1x1 texture for plain-colour quads.
    SDL_Texture* White();

    // The size in pixels of a cell on screen now. A software renderer keeps every sprite drawn
    // at that size as a copy scaled once, since scaling at every draw costs it more than the
    // rest of the frame; FindCell hands those out.
    void SetCellPixels(int pixels);
    int CellPixels() const { return _cellPixels; }
    // The sprite to draw at exactly CellPixels() square: the scaled copy with a software
    // renderer, the atlas's own otherwise (or when the copy cannot be made).
    Sprite FindCell(const std::string& name);
    // The copies lost their content (render targets reset): they are made again when asked.
    void DropCellSized();

private:
    SDL_Renderer* _renderer;
    const SpriteIndex* _index = nullptr;
    std::vector<SDL_Texture*> _textures;
    std::unordered_map<std::string, Sprite> _cache;
    std::unordered_set<std::string> _reportedMissing;
    SDL_Texture* _white = nullptr;
    int _ppu = 32;
    bool _software = false;
    int _cellPixels = 32;
    std::unordered_map<std::string, Sprite> _cellSized;
    std::vector<SDL_Texture*> _cellTextures;  // the copies' own
};

}  // namespace eng::sdl
