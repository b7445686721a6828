#pragma once
// The drawn look of one tile map, kept in textures of 16 x 16 cells at the art's pixel size,
// for the chunks in view only: a chunk gets its texture (drawn whole) when it comes into view,
// and the least recently seen lose theirs beyond about twice what the view holds, so a huge
// map costs what is shown. Only cells the map reports as changed are redrawn; a reset redraws
// what is kept.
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

    TileLayerCache(SDL_Renderer* renderer, SpriteAtlas& atlas);
    ~TileLayerCache();
    TileLayerCache(const TileLayerCache&) = delete;
    TileLayerCache& operator=(const TileLayerCache&) = delete;

    // Brings the kept textures up to date with the map (dirty cells only, unless reset or
    // resized, which leaves every chunk to be drawn whole when next in view). A software
    // renderer keeps its chunks at the camera's scale, so that showing one is a plain copy
    // (scaling each frame costs it more than the rest of the frame); others keep the art's.
    void Sync(TileMap& map, const Camera& camera);
    // Draws the chunks in view, making the textures they lack.
    void Draw(const TileMap& map, const Camera& camera);
    // The textures lost their content (render targets reset) or their existence (device reset).
    void Invalidate() { _needFull = true; }
    void Release();
    // Cells redrawn by the last Sync and Draw (the benchmark and the tests read it).
    size_t LastRedrawnCells() const { return _lastRedrawn; }
    // The cells whose look the last Sync took from the map, and whether it took the whole
    // map (a reset, a new size): what changed on the screen since.
    const std::vector<Vec2i>& LastChangedCells() const { return _changed; }
    bool LastSyncWasWhole() const { return _changedWhole; }
    // The screen pixels (y down) of a cell, as Draw puts it there.
    SDL_Rect CellOnScreen(const TileMap& map, const Camera& camera, Vec2i cell) const;
    // Chunks holding a texture now.
    size_t KeptChunks() const { return _kept; }

private:
    struct Chunk {
        SDL_Texture* texture = nullptr;
        bool stale = true;  // its texture must be drawn whole before it is shown
        int64_t lastShown = 0;
    };
    bool Rebuild(const TileMap& map, int cellPixels);
    void DrawCells(const TileMap& map, const std::vector<Vec2i>& cells);
    Chunk* ChunkOf(Vec2i cell);
    // Makes the chunk's texture; false when the renderer cannot (then tiles are drawn straight).
    bool MakeTexture(int cx, int cy);
    void RedrawChunk(const TileMap& map, int cx, int cy);
    void DropUnseen(size_t keep);

    SDL_Renderer* _renderer;
    SpriteAtlas* _atlas;
    BoundsInt _bounds{};
    int _ppu = 32;
    int _chunksX = 0, _chunksY = 0;
    std::vector<Chunk> _chunks;
    bool _needFull = true;
    bool _direct = false;  // no render targets: tiles are drawn straight each frame
    bool _software = false;
    size_t _lastRedrawn = 0;
    size_t _kept = 0;
    int64_t _frame = 0;
    std::vector<Vec2i> _cells;  // scratch of the cells being redrawn
    std::vector<Vec2i> _changed;
    bool _changedWhole = true;
};

}  // namespace eng::sdl
