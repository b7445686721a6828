#pragma once
// Draws a frame: the camera's background, then tile maps, sprites and particles of the
// world sorted by sortingOrder (creation order breaks ties) through the ortho camera, then
// the UI canvases on top. Textures are nearest-filtered.
// Each frame lists what it shows, item by item, with the pixels each may touch and a digest
// of everything else that decides them; the next frame compares. Nothing changed: nothing is
// drawn. A few small things changed (a pulse, a countdown, a sparkle) and the target keeps
// its picture between frames: only their rectangles are drawn again, over everything in
// them. Anything else (the view moved, the target forgets its picture): the whole frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"

#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TileLayerCache.h"

namespace eng {
class Component;
class Scene;
class Camera;
class SpriteRenderer;
class SpriteIndex;
}  // namespace eng

namespace eng::sdl {

// One thing of the world to draw this frame.
struct WorldItem {
    int order;
    uint64_t creation;  // ties of order: creation order
    enum Kind { Tiles, Sprite, Particles } kind;
    Component* component;
    Vec3 position, scale;  // of a sprite, as culled (drawn position, between two steps)
    SDL_Rect rect;         // the screen pixels it may touch, y down
    bool hidden = false;   // all it touches is covered by a solid colour of the interface
};

// One thing of the interface to draw this frame.
struct UiItem {
    ui::UiDrawItem item;
    SDL_Rect rect;  // the screen pixels it may touch, y down, inside its mask
    // A plain colour whose pixels all come out one opaque colour: opaque itself, or see-through
    // right over such a colour, blended in advance. Drawn as a plain write.
    bool solid = false;
    Uint8 rgb[3] = {0, 0, 0};
    bool hidden = false;  // all it touches is covered by a solid colour drawn after it
};

class SdlRenderer {
public:
    enum class DrawMode {
        Changes,     // what changed since the last frame drawn (nothing when nothing did)
        Everything,  // the whole frame
    };

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Sprite atlases of the index and the UI font, from the packaged assets.
    bool LoadSprites(const SpriteIndex& index);
    bool LoadFont(const std::string& assetPath = "fonts/DejaVuSans.ttf");

    // Whether the target holds its picture from one frame to the next (a software renderer's
    // window surface), so that only what changed needs drawing; otherwise a frame that changed
    // anything is drawn whole.
    void SetTargetKeepsPicture(bool keeps) { _keepsPicture = keeps; }
    // Draws the scene into the current target; does not present. Returns the rectangles
    // drawn (y down), the whole target for a whole frame; none when nothing changed.
    const std::vector<SDL_Rect>& Draw(Scene& scene, DrawMode mode = DrawMode::Everything);
    bool LastFrameWhole() const { return _whole; }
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
    // What one item of a frame showed: who it was, where, and a digest of how it looked.
    struct Shown {
        const void* who;
        uint64_t creation;
        SDL_Rect rect;
        uint64_t look;
    };
    // Everything a frame's picture depends on besides its items: the view and the target.
    struct View {
        uint64_t digest = 0;
        int width = 0, height = 0;
    };

    void CollectWorld(Scene& scene, const Camera& camera);
    void CollectUi(Scene& scene);
    // Fills _dirty with what changed since the last frame drawn, or sets _whole.
    void FindChanges(const View& view, bool everything);
    void DrawArea(const SDL_Rect* area, const Camera* camera, Color background);
    void DrawWorldItem(const WorldItem& item, const Camera& camera);
    void DrawUiItem(const UiItem& item, const SDL_Rect* area);
    // The pixels a plain colour surely fills, whatever the rounding of its edges (and of its
    // mask's); empty for anything else.
    static SDL_Rect SurelyFilled(const UiItem& item);
    // Which plain colours come out one opaque colour (UiItem::solid), and what they hide.
    void FindSolidColours();

    SDL_Renderer* _renderer;
    SpriteAtlas _atlas;
    TextRenderer _text;
    struct CacheSlot {
        std::unique_ptr<TileLayerCache> cache;
        int64_t lastFrame = 0;
    };
    std::map<uint64_t, CacheSlot> _tileCaches;  // by the tile map's creation index
    // This frame's items; their storage kept between frames.
    std::vector<WorldItem> _items;
    std::vector<SpriteRenderer*> _nearSprites;  // the sprites of the view's chunks, this frame
    std::vector<UiItem> _ui;
    std::vector<SDL_Rect> _changedTiles;  // cells whose look changed, on the screen
    std::vector<Shown> _shown, _lastShown;
    std::unordered_map<const void*, size_t> _lastIndex;  // _lastShown by who
    View _lastView;
    bool _haveLast = false;
    bool _keepsPicture = false;
    bool _whole = true;
    std::vector<SDL_Rect> _dirty;
    int64_t _frame = 0;
    size_t _tileCellsRedrawn = 0;
};

}  // namespace eng::sdl
