#pragma once
// The drawn look of one tile map, kept in textures of 16 x 16 cells at the art's pixel size.
// Only cells the map reports as changed are redrawn; a reset redraws everything.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"

namespace eng {
class TileMap;
class Camera;
}  // namespace eng

namespace eng::sdl {

class SpriteAtlas;

class TileLayerCache {
public:
    static constexpr int kChunkCells = 16;

    TileLayerCache(SDL_Renderer* renderer, SpriteAtlas& atlas) : _renderer(renderer), _atlas(&atlas) {}
    ~TileLayerCache();
    TileLayerCache(const TileLayerCache&) = delete;
    TileLayerCache& operator=(const TileLayerCache&) = delete;

    // Brings the textures up to date with the map (dirty cells only, unless reset or resized).
    void Sync(TileMap& map);
    void Draw(const TileMap& map, const Camera& camera);
    // The textures lost their content (render targets reset) or their existence (device reset).
    void Invalidate() { _needFull = true; }
    void Release();
    // Cells redrawn by the last Sync (the benchmark and the tests read it).
    size_t LastRedrawnCells() const { return _lastRedrawn; }

private:
    struct Chunk {
        SDL_Texture* texture = nullptr;
    };
    bool Rebuild(const TileMap& map);
    void DrawCells(const TileMap& map, const std::vector<Vec2i>& cells);
    Chunk* ChunkOf(Vec2i cell);

    SDL_Renderer* _renderer;
    SpriteAtlas* _atlas;
    BoundsInt _bounds{};
    int _ppu = 32;
    int _chunksX = 0, _chunksY = 0;
    std::vector<Chunk> _chunks;
    bool _needFull = true;
    bool _direct = false;  // no render targets: tiles are drawn straight each frame
    size_t _lastRedrawn = 0;
};

}  // namespace eng::sdl
