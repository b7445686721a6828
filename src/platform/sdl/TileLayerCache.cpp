#include "platform/sdl/TileLayerCache.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/TileMap.h"
#include "platform/sdl/SpriteAtlas.h"

namespace eng::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

}  // namespace

TileLayerCache::~TileLayerCache() { Release(); }

void TileLayerCache::Release() {
    for (Chunk& c : _chunks)
        if (c.texture) SDL_DestroyTexture(c.texture);
    _chunks.clear();
    _chunksX = _chunksY = 0;
    _needFull = true;
}

bool TileLayerCache::Rebuild(const TileMap& map) {
    Release();
    _bounds = map.CellBounds();
    _ppu = _atlas->PixelsPerUnit();
    _chunksX = (_bounds.size.x + kChunkCells - 1) / kChunkCells;
    _chunksY = (_bounds.size.y + kChunkCells - 1) / kChunkCells;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _direct = (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0;
    if (_direct) return true;
    _chunks.resize(static_cast<size_t>(_chunksX) * static_cast<size_t>(_chunksY));
    for (int cy = 0; cy < _chunksY; ++cy)
        for (int cx = 0; cx < _chunksX; ++cx) {
            const int w = std::min(kChunkCells, _bounds.size.x - cx * kChunkCells) * _ppu;
            const int h = std::min(kChunkCells, _bounds.size.y - cy * kChunkCells) * _ppu;
            SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!t) {
                Release();
                _direct = true;
                return true;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
            _chunks[static_cast<size_t>(cy * _chunksX + cx)].texture = t;
        }
    return true;
}

TileLayerCache::Chunk* TileLayerCache::ChunkOf(Vec2i cell) {
    const int lx = cell.x - _bounds.min.x, ly = cell.y - _bounds.min.y;
    if (lx < 0 || ly < 0 || lx >= _bounds.size.x || ly >= _bounds.size.y) return nullptr;
    const int cx = lx / kChunkCells, cy = ly / kChunkCells;
    return &_chunks[static_cast<size_t>(cy * _chunksX + cx)];
}

void TileLayerCache::DrawCells(const TileMap& map, const std::vector<Vec2i>& cells) {
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_Texture* bound = nullptr;
    for (const Vec2i cell : cells) {
        Chunk* chunk = ChunkOf(cell);
        if (!chunk || !chunk->texture) continue;
        if (chunk->texture != bound) {
            SDL_SetRenderTarget(_renderer, chunk->texture);
            bound = chunk->texture;
        }
        int texH = 0;
        SDL_QueryTexture(chunk->texture, nullptr, nullptr, nullptr, &texH);
        // Chunk textures are y-down; cell rows go up.
        const int lx = (cell.x - _bounds.min.x) % kChunkCells, ly = (cell.y - _bounds.min.y) % kChunkCells;
        const SDL_Rect dst{lx * _ppu, texH - (ly + 1) * _ppu, _ppu, _ppu};
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(_renderer, &dst);
        const TileData* data = map.CellData({cell.x, cell.y, 0});
        if (!data || data->sprite.empty()) continue;
        const SpriteAtlas::Sprite s = _atlas->Find(data->sprite);
        if (!s.texture) continue;
        SDL_SetTextureColorMod(s.texture, Byte(data->color.r), Byte(data->color.g), Byte(data->color.b));
        SDL_SetTextureAlphaMod(s.texture, Byte(data->color.a));
        SDL_RenderCopy(_renderer, s.texture, &s.rect, &dst);
        SDL_SetTextureColorMod(s.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(s.texture, 255);
    }
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _lastRedrawn = cells.size();
}

void TileLayerCache::Sync(TileMap& map) {
    const BoundsInt b = map.CellBounds();
    const bool resized = b.min.x != _bounds.min.x || b.min.y != _bounds.min.y || b.size.x != _bounds.size.x ||
                         b.size.y != _bounds.size.y || _ppu != _atlas->PixelsPerUnit();
    const bool full = _needFull || resized || map.FullRedrawPending() || (!_direct && _chunks.empty());
    if (resized || (!_direct && _chunks.empty() && b.size.x > 0 && b.size.y > 0)) Rebuild(map);
    std::vector<Vec3i> dirty = map.TakeDirtyCells();
    _lastRedrawn = 0;
    if (_direct) {
        _needFull = false;
        return;
    }
    std::vector<Vec2i> cells;
    if (full) {
        cells.reserve(static_cast<size_t>(b.size.x) * static_cast<size_t>(b.size.y));
        for (int y = b.YMin(); y < b.YMax(); ++y)
            for (int x = b.XMin(); x < b.XMax(); ++x) cells.push_back({x, y});
    } else {
        for (const Vec3i& c : dirty) cells.push_back(c.XY());
    }
    _needFull = false;
    if (!cells.empty()) DrawCells(map, cells);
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
    for (int cy = 0; cy < _chunksY; ++cy)
        for (int cx = 0; cx < _chunksX; ++cx) {
            SDL_Texture* t = _chunks[static_cast<size_t>(cy * _chunksX + cx)].texture;
            if (!t) continue;
            const float cellsW = static_cast<float>(std::min(kChunkCells, _bounds.size.x - cx * kChunkCells));
            const float cellsH = static_cast<float>(std::min(kChunkCells, _bounds.size.y - cy * kChunkCells));
            const float wx = origin.x + static_cast<float>(cx * kChunkCells) - 0.5f;
            const float wy = origin.y + static_cast<float>(cy * kChunkCells) - 0.5f;
            if (wx > view.XMax() || wx + cellsW < view.x || wy > view.YMax() || wy + cellsH < view.y) continue;
            const SDL_FRect dst = toScreen(wx, wy, cellsW, cellsH);
            SDL_RenderCopyF(_renderer, t, nullptr, &dst);
        }
}

}  // namespace eng::sdl
