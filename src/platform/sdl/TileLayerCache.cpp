/*
 * Keeps a tile map drawn in chunk textures and copies the visible ones to the screen. Sync comes
 * before Draw: it takes the map's changes, lays out the chunk grid again when bounds or cell size
 * differ, and repaints changed cells in chunks that are already up to date. Draw then makes
 * missing textures, paints stale chunks whole, shows them and gives back old ones. Without render
 * targets, or once a texture cannot be made, _direct is set and Draw copies the tiles one by one.
 */
#include "platform/sdl/TileLayerCache.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/TileMap.h"
#include "platform/sdl/SpriteAtlas.h"

namespace eng::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

}  // namespace

TileLayerCache::TileLayerCache(SDL_Renderer* renderer, SpriteAtlas& atlas) : _renderer(renderer), _atlas(&atlas) {
    // Zeroed first, so a failed query reads as a renderer that is not software.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TileLayerCache::~TileLayerCache() { Release(); }

// _bounds is left alone, so the next Sync notices the loss by the empty chunk list, not by a
// change of size. The renderer must still exist when this runs, also from the destructor.
void TileLayerCache::Release() {
    for (Chunk& c : _chunks)
        if (c.texture) SDL_DestroyTexture(c.texture);
    _chunks.clear();
    _chunksX = _chunksY = 0;
    _kept = 0;
    _needFull = true;
}

bool TileLayerCache::Rebuild(const TileMap& map, int cellPixels) {
    Release();
    _bounds = map.CellBounds();
    _ppu = cellPixels;
    // Rounds up, so a map 40 cells wide gets (40 + 15) / 16 = 3 chunks, the last one covering 8
    // cells.
    _chunksX = (_bounds.size.x + kChunkCells - 1) / kChunkCells;
    _chunksY = (_bounds.size.y + kChunkCells - 1) / kChunkCells;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    // Asked anew at each rebuild, so a _direct set by a failed texture is lifted here if the
    // renderer has render targets.
    _direct = (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0;
    if (_direct) return true;
    // Only the slots are made; their textures wait until Draw first needs them.
    _chunks.assign(static_cast<size_t>(_chunksX) * static_cast<size_t>(_chunksY), Chunk{});
    return true;
}

bool TileLayerCache::MakeTexture(int cx, int cy) {
    Chunk& chunk = _chunks[static_cast<size_t>(cy * _chunksX + cx)];
    // Chunks at the right and top edges are cut to the map: with 40 cells, chunk 2 has min(16, 40
    // - 32) = 8 cells, which is 256 pixels at 32 per cell.
    const int w = std::min(kChunkCells, _bounds.size.x - cx * kChunkCells) * _ppu;
    const int h = std::min(kChunkCells, _bounds.size.y - cy * kChunkCells) * _ppu;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    chunk.texture = t;
    // A new target texture has undefined content, so it must be painted before it is shown.
    chunk.stale = true;
    ++_kept;
    return true;
}

// The chunk must already have its texture: DrawCells skips cells without one, yet stale is cleared
// all the same.
void TileLayerCache::RedrawChunk(const TileMap& map, int cx, int cy) {
    _cells.clear();
    const int x0 = _bounds.min.x + cx * kChunkCells, y0 = _bounds.min.y + cy * kChunkCells;
    for (int y = y0; y < std::min(y0 + kChunkCells, _bounds.YMax()); ++y)
        for (int x = x0; x < std::min(x0 + kChunkCells, _bounds.XMax()); ++x) _cells.push_back({x, y});
    DrawCells(map, _cells);
    _chunks[static_cast<size_t>(cy * _chunksX + cx)].stale = false;
}

// Chunks shown in this frame are not candidates, so more than keep may remain. The rest go in
// order of lastShown, oldest first: with 20 kept and keep at 18, the two longest unseen lose their
// textures.
void TileLayerCache::DropUnseen(size_t keep) {
    if (_kept <= keep) return;
    std::vector<Chunk*> unseen;
    for (Chunk& c : _chunks)
        if (c.texture && c.lastShown != _frame) unseen.push_back(&c);
    std::sort(unseen.begin(), unseen.end(), [](const Chunk* a, const Chunk* b) { return a->lastShown < b->lastShown; });
    for (Chunk* c : unseen) {
        if (_kept <= keep) break;
        SDL_DestroyTexture(c->texture);
        // The slot itself stays; MakeTexture marks it stale when it is needed again.
        c->texture = nullptr;
        --_kept;
    }
}

TileLayerCache::Chunk* TileLayerCache::ChunkOf(Vec2i cell) {
    const int lx = cell.x - _bounds.min.x, ly = cell.y - _bounds.min.y;
    // Tested before dividing, because integer division rounds toward zero and a cell 5 left of the
    // map would land in chunk 0. While _direct is set _chunks is empty, so callers must not get
    // here then.
    if (lx < 0 || ly < 0 || lx >= _bounds.size.x || ly >= _bounds.size.y) return nullptr;
    const int cx = lx / kChunkCells, cy = ly / kChunkCells;
    return &_chunks[static_cast<size_t>(cy * _chunksX + cx)];
}

void TileLayerCache::DrawCells(const TileMap& map, const std::vector<Vec2i>& cells) {
    // The caller's target is put back at the end, since Draw goes on to copy chunks to it.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_Texture* bound = nullptr;
    for (const Vec2i cell : cells) {
        Chunk* chunk = ChunkOf(cell);
        if (!chunk || !chunk->texture) continue;  // drawn whole when it comes into view
        // The target is switched only when the chunk changes, so cells listed chunk by chunk cost
        // one switch each chunk.
        if (chunk->texture != bound) {
            SDL_SetRenderTarget(_renderer, chunk->texture);
            bound = chunk->texture;
        }
        int texH = 0;
        SDL_QueryTexture(chunk->texture, nullptr, nullptr, nullptr, &texH);
        // Chunk textures are y-down; cell rows go up.
        const int lx = (cell.x - _bounds.min.x) % kChunkCells, ly = (cell.y - _bounds.min.y) % kChunkCells;
        // In a texture 512 high with 32 pixels per cell, row 0 lands at 512 - 32 = 480, the
        // bottom, and row 15 at 0.
        const SDL_Rect dst{lx * _ppu, texH - (ly + 1) * _ppu, _ppu, _ppu};
        // Without blending the fill overwrites with full transparency. It comes before the test
        // for an empty cell, so a removed tile disappears too.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(_renderer, &dst);
        const TileData* data = map.CellData({cell.x, cell.y, 0});
        if (!data || data->sprite.empty()) continue;
        // The atlas's cell-sized sprite is asked for only when chunk cells have that very size;
        // otherwise the copy scales the atlas's own.
        const SpriteAtlas::Sprite s =
            _ppu == _atlas->CellPixels() ? _atlas->FindCell(data->sprite) : _atlas->Find(data->sprite);
        if (!s.texture) continue;
        SDL_SetTextureColorMod(s.texture, Byte(data->color.r), Byte(data->color.g), Byte(data->color.b));
        SDL_SetTextureAlphaMod(s.texture, Byte(data->color.a));
        SDL_RenderCopy(_renderer, s.texture, &s.rect, &dst);
        // The tint belongs to the texture, which other sprites may share, so it is reset after
        // each copy.
        SDL_SetTextureColorMod(s.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(s.texture, 255);
    }
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _lastRedrawn += cells.size();
}

void TileLayerCache::Sync(TileMap& map, const Camera& camera) {
    const BoundsInt b = map.CellBounds();
    // For a software renderer a camera scale of 47.6 gives cells of 48 pixels, so zooming to
    // another whole size rebuilds the grid.
    const int cellPixels =
        _software ? std::max(1, static_cast<int>(std::lround(camera.PixelsPerUnit()))) : _atlas->PixelsPerUnit();
    // A moved minimum counts as well as a new size, because the chunk grid starts at the minimum
    // corner.
    const bool resized = b.min.x != _bounds.min.x || b.min.y != _bounds.min.y || b.size.x != _bounds.size.x ||
                         b.size.y != _bounds.size.y || _ppu != cellPixels;
    // The second test catches textures given up by Release with the bounds unchanged. An empty map
    // is left out, as it has no chunks to make.
    if (resized || (!_direct && _chunks.empty() && b.size.x > 0 && b.size.y > 0)) Rebuild(map, cellPixels);
    // Read after Rebuild, which sets _needFull through Release.
    const bool full = _needFull || map.FullRedrawPending();
    const std::vector<Vec3i> dirty = map.TakeDirtyCells();
    _changedWhole = full;
    _changed.clear();
    // Filled before the _direct return, so LastChangedCells also works when tiles are drawn
    // straight.
    for (const Vec3i& c : dirty) _changed.push_back(c.XY());
    _lastRedrawn = 0;
    _needFull = false;
    if (_direct) return;
    if (full) {
        // Nothing is painted here; Draw repaints a stale chunk when it is in view. The dirty cells
        // need no work of their own, as their chunks are stale too.
        for (Chunk& c : _chunks) c.stale = true;
        return;
    }
    _cells.clear();
    // Cells in chunks without a texture or already stale are passed over, since Draw will paint
    // those whole from the map.
    for (const Vec3i& c : dirty)
        if (const Chunk* chunk = ChunkOf(c.XY()); chunk && chunk->texture && !chunk->stale) _cells.push_back(c.XY());
    if (!_cells.empty()) DrawCells(map, _cells);
}

SDL_Rect TileLayerCache::CellOnScreen(const TileMap& map, const Camera& camera, Vec2i cell) const {
    const float ppu = camera.PixelsPerUnit();
    const float screenH = static_cast<float>(Screen::height);
    const Vec3 centre = map.CellToWorld({cell.x, cell.y, 0});
    // The cell's top left corner: half a cell left of and above its centre, with world y going up.
    const Vec3 p = camera.WorldToScreen({centre.x - 0.5f, centre.y + 0.5f, 0});
    // A pixel around it for the rounding of the chunk's edges.
    const int x0 = static_cast<int>(std::floor(p.x)) - 1, y0 = static_cast<int>(std::floor(screenH - p.y)) - 1;
    // With 32 pixels per cell and a left edge at 100.4, the rectangle starts at 99 and is 35 wide,
    // reaching past the cell's end at 132.4.
    const int size = static_cast<int>(std::ceil(ppu)) + 3;
    return {x0, y0, size, size};
}

void TileLayerCache::Draw(const TileMap& map, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    const Rect view = camera.ViewRect();
    const float screenH = static_cast<float>(Screen::height);
    // Screen rectangle (y-down) of a world rectangle given by its bottom-left corner.
    // Edges are rounded, not sizes, so neighbouring chunks meet without a seam.
    auto toScreen = [&](float wx, float wy, float ww, float wh) {
        const Vec3 p = camera.WorldToScreen({wx, wy + wh, 0});
        const float x0 = std::round(p.x), y0 = std::round(screenH - p.y);
        // A left edge at 10.4 and a width of 20.4 give 10 and 31, so 21 pixels; the neighbour
        // starts at 30.8, which also rounds to 31.
        const float x1 = std::round(p.x + ww * ppu), y1 = std::round(screenH - p.y + wh * ppu);
        return SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    };
    // Cell centres sit on the map's CellToWorld points, so a cell spans +-0.5 around them.
    const Vec3 origin = map.CellToWorld({_bounds.min.x, _bounds.min.y, 0});
    if (_direct) {
        for (int y = _bounds.YMin(); y < _bounds.YMax(); ++y)
            for (int x = _bounds.XMin(); x < _bounds.XMax(); ++x) {
                const float wx = origin.x + static_cast<float>(x - _bounds.min.x) - 0.5f;
                const float wy = origin.y + static_cast<float>(y - _bounds.min.y) - 0.5f;
                // The view is tested first, so cells outside it cost no map or atlas lookup,
                // though the loop runs over the whole map.
                if (wx > view.XMax() || wx + 1 < view.x || wy > view.YMax() || wy + 1 < view.y) continue;
                const TileData* data = map.CellData({x, y, 0});
                if (!data || data->sprite.empty()) continue;
                const SpriteAtlas::Sprite s = _atlas->Find(data->sprite);
                if (!s.texture) continue;
                const SDL_FRect dst = toScreen(wx, wy, 1, 1);
                SDL_SetTextureColorMod(s.texture, Byte(data->color.r), Byte(data->color.g), Byte(data->color.b));
                SDL_SetTextureAlphaMod(s.texture, Byte(data->color.a));
                SDL_RenderCopyF(_renderer, s.texture, &s.rect, &dst);
                SDL_SetTextureColorMod(s.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(s.texture, 255);
            }
        return;
    }
    // Raised before any chunk is stamped, so lastShown equals _frame only for chunks shown in this
    // call.
    ++_frame;
    // Only the chunks the view touches are looked at.
    const float left = view.x - origin.x + 0.5f, bottom = view.y - origin.y + 0.5f;
    const int cx0 = std::max(0, static_cast<int>(std::floor(left / kChunkCells)));
    const int cy0 = std::max(0, static_cast<int>(std::floor(bottom / kChunkCells)));
    // floor matters for a view left of the map: -3 / 16 must become -1, which leaves the loop
    // empty, where a plain cast would give 0.
    const int cx1 = std::min(_chunksX - 1, static_cast<int>(std::floor((left + view.w) / kChunkCells)));
    const int cy1 = std::min(_chunksY - 1, static_cast<int>(std::floor((bottom + view.h) / kChunkCells)));
    size_t shown = 0;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const float cellsW = static_cast<float>(std::min(kChunkCells, _bounds.size.x - cx * kChunkCells));
            const float cellsH = static_cast<float>(std::min(kChunkCells, _bounds.size.y - cy * kChunkCells));
            const float wx = origin.x + static_cast<float>(cx * kChunkCells) - 0.5f;
            const float wy = origin.y + static_cast<float>(cy * kChunkCells) - 0.5f;
            // The clamped range can still hold a cut chunk out of view: on a map 40 wide, a view
            // starting at 45 picks chunk 2, which ends at 40.
            if (wx > view.XMax() || wx + cellsW < view.x || wy > view.YMax() || wy + cellsH < view.y) continue;
            Chunk& chunk = _chunks[static_cast<size_t>(cy * _chunksX + cx)];
            if (!chunk.texture && !MakeTexture(cx, cy)) {
                // Out of texture memory: the map is drawn straight from now on.
                Release();
                _bounds = map.CellBounds();
                // Stays set until a change of bounds or cell size makes Sync rebuild.
                _direct = true;
                // Goes one level deep, as _direct now takes the other branch. Release has emptied
                // _chunks, so the chunk reference must not be used after it.
                Draw(map, camera);
                return;
            }
            // Painting restores the render target, so the copy below still goes where the caller
            // wants it.
            if (chunk.stale) RedrawChunk(map, cx, cy);
            chunk.lastShown = _frame;
            ++shown;
            const SDL_FRect dst = toScreen(wx, wy, cellsW, cellsH);
            SDL_RenderCopyF(_renderer, chunk.texture, nullptr, &dst);
        }
    // Enough kept for the view to move about without redrawing; the rest is given back.
    DropUnseen(std::max<size_t>(16, shown * 2));
}

}  // namespace eng::sdl
