#pragma once
// Draws a frame: the camera's background, then tile maps, sprites and particles of the
// world sorted by sortingOrder (creation order breaks ties) through the ortho camera, then
// the UI canvases on top. Textures are nearest-filtered.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"

#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TileLayerCache.h"

namespace eng {
class Component;
class Scene;
class Camera;
class SpriteIndex;
}  // namespace eng

namespace eng::sdl {

// One thing of the world to draw this frame.
struct WorldItem {
    int order;
    uint64_t creation;  // ties of order: creation order
    enum Kind { Tiles, Sprite, Particles } kind;
    Component* component;
    Vec3 position, scale;  // of a sprite, as culled
};

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Sprite atlases of the index and the UI font, from the packaged assets.
    bool LoadSprites(const SpriteIndex& index);
    bool LoadFont(const std::string& assetPath = "fonts/DejaVuSans.ttf");

    // Draws the scene into the current target; does not present.
    void Draw(Scene& scene);
    // Render targets lost their content: redraw the tile layers.
    void OnTargetsReset();
    // The device was recreated: every texture must be made again.
    void OnDeviceReset();
    // The current frame as a PNG file; false (with SDL's error logged) on failure.
    bool SavePng(const std::string& path);

    SDL_Renderer* Raw() const { return _renderer; }
    SpriteAtlas& Atlas() { return _atlas; }
    TextRenderer& Text() { return _text; }
    size_t TileCellsRedrawnLastFrame() const { return _tileCellsRedrawn; }
    // Tile chunks holding a texture now, over every tile map.
    size_t TileChunksKept() const {
        size_t n = 0;
        for (const auto& [id, slot] : _tileCaches) n += slot.cache->KeptChunks();
        return n;
    }

private:
    void DrawWorld(Scene& scene, const Camera& camera);
    void DrawUi(Scene& scene);

    SDL_Renderer* _renderer;
    SpriteAtlas _atlas;
    TextRenderer _text;
    struct CacheSlot {
        std::unique_ptr<TileLayerCache> cache;
        int64_t lastFrame = 0;
    };
    std::map<uint64_t, CacheSlot> _tileCaches;  // by the tile map's creation index
    std::vector<WorldItem> _items;              // this frame's, its storage kept between frames
    int64_t _frame = 0;
    size_t _tileCellsRedrawn = 0;
};

}  // namespace eng::sdl
