/*
 * Turns a scene into SDL draw calls and repaints as little of the screen as it can. Draw first
 * lists what the frame shows, world things before interface ones, then marks plain colours that
 * hide others, compares the list with the last frame's and paints the rectangles that differ. The
 * lists _items, _ui and _shown are refilled on each call, while _lastShown, _lastIndex and
 * _lastView carry the comparison from one call to the next. Whatever alters pixels without
 * altering a digest, such as new sprites, a new font or lost textures, must clear _haveLast so
 * that the next frame is painted whole.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <SDL_image.h>

#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng::sdl {

namespace {

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 and so 128, and an alpha of
// 0.0019 gives 0.48 and so 0, which CollectUi takes as invisible.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// The tint stays on the texture after the call, and sprites share textures, so callers set it back
// to white once they have drawn.
void Tinted(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// A UI rect (pixels, origin bottom-left) as SDL's y-down rect.
SDL_FRect Flip(const Rect& r) { return {r.x, static_cast<float>(Screen::height) - r.y - r.h, r.w, r.h}; }

// The comparisons are strict: rectangles that only share an edge do not overlap.
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rounds the edges, not the width, so that two masks meeting at an edge still meet in pixels. With
// x 10.4 and w 5.3 the edges 10.4 and 15.7 become 10 and 16, a width of 6.
SDL_Rect Rounded(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Every pixel a float rectangle may touch, whatever the rounding, and one more around.
SDL_Rect Covering(const SDL_FRect& r) {
    // With x 10.4 and w 5.3 the left edge is 10 - 1 = 9 and the right one 16 + 1 = 17, so pixels 9
    // to 16 are taken. Too large a rectangle costs some drawing; too small a one would leave old
    // pixels behind.
    const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that do not meet give an all-zero one, which Empty recognises.
SDL_Rect Cut(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

// An empty rectangle adds nothing, so a union can be gathered from a {0, 0, 0, 0} start without
// reaching to the screen's corner.
SDL_Rect Joined(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Widened before multiplying, since FindChanges sums areas and multiplies them by 100.
int64_t Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h; }

// A digest of what decides an item's pixels (FNV-1a over the values' bytes).
class Digest {
public:
    // Takes the raw bytes of a value, so it suits plain numbers and enums only. Strings, colours
    // and rectangles have their own overloads, which the compiler prefers; a string's raw bytes
    // would hold a pointer instead of its text.
    template <class T>
    Digest& operator<<(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) _h = (_h ^ b) * 1099511628211ull;
        return *this;
    }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    Digest& operator<<(const std::string& s) {
        *this << s.size();
        for (char c : s) *this << c;
        return *this;
    }
    Digest& operator<<(const Color& c) { return *this << c.r << c.g << c.b << c.a; }
    Digest& operator<<(const Rect& r) { return *this << r.x << r.y << r.w << r.h; }
    Digest& operator<<(const SDL_Rect& r) { return *this << r.x << r.y << r.w << r.h; }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 1469598103934665603ull;
};

// Past this share of the screen, or this many pieces, a frame is drawn whole: cheaper than
// many small draws of everything under them.
constexpr int64_t kWholeAreaPercent = 40;
constexpr size_t kMostPieces = 12;

// Joins overlapping pieces (and pieces so close that one draw is cheaper than two).
void Merge(std::vector<SDL_Rect>& rects) {
    // Starts over after each join, because the grown rectangle may now be worth joining with one
    // already passed over. It ends because each join removes a piece. Pieces overlapping only at a
    // corner may stay apart; their common pixels are then painted twice with the same result, as
    // DrawArea begins each area with opaque colour.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const SDL_Rect u = Joined(rects[i], rects[j]);
                // Joined when the union is at most one and a half times the two areas. Two 10x10
                // pieces at x 0 and 12 have a union of 220 against a limit of 300 and become one;
                // at x 0 and 25 it is 350 and they stay two.
                if (Area(u) <= (Area(rects[i]) + Area(rects[j])) * 3 / 2) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
    }
}

}  // namespace

// Blending is the resting state of the draw mode here: DrawArea and DrawUiItem switch it off for
// opaque fills and must switch it on again. The SDL renderer is only borrowed and has to outlive
// this object.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _atlas(renderer), _text(renderer) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

// The digests hold sprite names, not pictures, so the same name with a new picture would pass for
// unchanged without clearing _haveLast. The tile caches go too, as they were made from the earlier
// sprites.
bool SdlRenderer::LoadSprites(const SpriteIndex& index) {
    _tileCaches.clear();
    _haveLast = false;
    return _atlas.Load(index);
}

bool SdlRenderer::LoadFont(const std::string& assetPath) {
    std::optional<std::string> bytes = Files::ReadAsset(assetPath);
    if (!bytes) {
        Log::Error("cannot read the UI font " + assetPath);
        return false;
    }
    if (bytes->empty()) {
        // The font library would refuse it without a word, and every label would be blank.
        Log::Error("the UI font " + assetPath + " is an empty file: no text can be drawn");
        return false;
    }
    // A label's digest covers its text and size but not the font, so only a whole frame brings the
    // new letters to unchanged labels.
    _haveLast = false;
    return _text.LoadFont(std::move(*bytes));
}

// The cache objects stay and are only told that their content is void; OnDeviceReset drops them
// altogether.
void SdlRenderer::OnTargetsReset() {
    _atlas.DropCellSized();
    for (auto& [id, slot] : _tileCaches) slot.cache->Invalidate();
    _haveLast = false;
}

void SdlRenderer::OnDeviceReset() {
    _tileCaches.clear();
    _text.DropTextures();
    _atlas.Reload();
    _haveLast = false;
}

// Collecting, marking, comparing and painting must run in this order, each step reading what the
// one before filled in. The returned list is a member, overwritten by the next call.
const std::vector<SDL_Rect>& SdlRenderer::Draw(Scene& scene, DrawMode mode) {
    ++_frame;
    _tileCellsRedrawn = 0;
    Camera* camera = Camera::Main();
    // A main camera belonging to another scene counts as none: the background is then black and
    // only the interface is drawn.
    if (camera && &camera->gameObject().GetScene() != &scene) camera = nullptr;
    const Color bg = camera ? camera->backgroundColor : Color::Black();

    View view;
    view.width = Screen::width;
    view.height = Screen::height;
    Digest d;
    // Whatever goes in here forces a whole frame when it changes. Having a camera is part of it,
    // so that losing one with a black background is still noticed.
    d << view.width << view.height << bg << (camera != nullptr);
    if (camera) {
        const Vec3 at = camera->transform().Position();
        d << at.x << at.y << camera->orthographicSize;
    }
    view.digest = d.Value();

    _items.clear();
    _shown.clear();
    _changedTiles.clear();
    if (camera) CollectWorld(scene, *camera);
    CollectUi(scene);
    // Needs both lists complete, since an interface colour can hide world items, and must come
    // before DrawArea, which relies on the solid and hidden marks.
    FindSolidColours();
    FindChanges(view, mode == DrawMode::Everything || !_haveLast);

    // Painting goes to the default target, whatever target the collecting steps may have left set.
    SDL_SetRenderTarget(_renderer, nullptr);
    if (_whole) {
        DrawArea(nullptr, camera, bg);
    } else {
        for (const SDL_Rect& r : _dirty) DrawArea(&r, camera, bg);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (!_dirty.empty()) _text.EndFrame();
    // Only maps listed this frame are asked, as their slots are sure to hold a cache; looking up
    // an unknown index here would create a slot with a null one.
    for (const WorldItem& item : _items)
        if (item.kind == WorldItem::Tiles)
            _tileCellsRedrawn += _tileCaches[item.component->CreationIndex()].cache->LastRedrawnCells();
    // Caches of maps that are gone (scene changed) are freed.
    for (auto it = _tileCaches.begin(); it != _tileCaches.end();)
        it = it->second.lastFrame == _frame ? std::next(it) : _tileCaches.erase(it);
    // Swapping keeps the storage of both lists alive; the old entries now in _shown are cleared by
    // the next Draw.
    _lastShown.swap(_shown);
    _lastIndex.clear();
    // The index stores positions in _lastShown, so it has to be rebuilt whenever that list is
    // replaced.
    for (size_t i = 0; i < _lastShown.size(); ++i) _lastIndex[_lastShown[i].who] = i;
    _lastView = view;
    _haveLast = true;
    return _dirty;
}

// Fills _items in drawing order, with one entry in _shown for each. It has to run before
// CollectUi, which appends to _shown, because FindChanges reads the order of that list as what
// covers what.
void SdlRenderer::CollectWorld(Scene& scene, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    const Rect view = camera.ViewRect();
    const float screenH = static_cast<float>(Screen::height);
    // The side of one world unit in whole pixels, at least 1: 31.6 pixels per unit gives 32. It is
    // set before the tile caches are synced and before DrawWorldItem asks for cell-sized copies.
    _atlas.SetCellPixels(std::max(1, static_cast<int>(std::lround(ppu))));
    // Tests the square around the circle, edges included, so it may keep something just outside
    // the view but drops nothing that reaches into it.
    auto visible = [&](Vec3 c, float radius) {
        return c.x + radius >= view.x && c.x - radius <= view.XMax() && c.y + radius >= view.y &&
               c.y - radius <= view.YMax();
    };
    const SDL_Rect screen{0, 0, Screen::width, Screen::height};
    // A world rectangle of half extents (hx, hy) about c, as screen pixels.
    auto onScreen = [&](Vec3 c, float hx, float hy) {
        // World and camera coordinates run upwards, SDL's downwards. On a screen 480 high at 32
        // pixels per unit, a 1x1 sprite centred on (100, 200) has its top at 480 - 200 - 16 = 264
        // and its left at 84; Covering widens that to {83, 263, 34, 34}.
        const Vec3 s = camera.WorldToScreen(c);
        return Covering({s.x - hx * ppu, screenH - s.y - hy * ppu, 2 * hx * ppu, 2 * hy * ppu});
    };
    // The enabled renderables are listed as they come and go; only those in view are sorted.
    for (TileMap* m : EnabledList<TileMap>::All()) {
        if (&m->gameObject().GetScene() != &scene) continue;
        // A map met for the first time gets its slot here. Stamping the slot with the frame number
        // keeps it from being erased at the end of Draw.
        CacheSlot& slot = _tileCaches[m->CreationIndex()];
        if (!slot.cache) slot.cache = std::make_unique<TileLayerCache>(_renderer, _atlas);
        slot.lastFrame = _frame;
        // The map's changed cells go into the kept chunks now; on the screen they are the
        // frame's changes.
        slot.cache->Sync(*m, camera);
        // The full screen among the changes passes the area limit in FindChanges, so a map synced
        // whole leads to a whole frame.
        if (slot.cache->LastSyncWasWhole()) {
            _changedTiles.push_back(screen);
        } else {
            for (const Vec2i cell : slot.cache->LastChangedCells())
                if (const SDL_Rect r = Cut(slot.cache->CellOnScreen(*m, camera, cell), screen); !Empty(r))
                    _changedTiles.push_back(r);
        }
        // The map may touch any pixel, so it takes the whole screen as its rectangle. Its digest
        // therefore leaves out the cells: a single changed cell comes through _changedTiles and
        // repaints only its own spot.
        _items.push_back({m->sortingOrder, m->CreationIndex(), WorldItem::Tiles, m, {}, {}, screen});
    }
    // Sprites are looked up by the chunks of the view, grown by a cell for the move a frame
    // draws between two steps.
    SpriteChunks::Refresh();
    _nearSprites.clear();
    SpriteChunks::Near({view.x - 1, view.y - 1, view.w + 2, view.h + 2}, _nearSprites);
    for (SpriteRenderer* s : _nearSprites) {
        if (s->sprite.empty() || &s->gameObject().GetScene() != &scene) continue;
        const Transform& t = s->transform();
        const Vec3 pos = t.DrawnPosition();  // between its last two steps, at the frame's time
        const Vec3 scale = t.LossyScale();
        const float w = s->size.x * std::fabs(scale.x), h = s->size.y * std::fabs(scale.y);
        // Slightly more than half the square root of 2, about 0.7071, times the longer side: a
        // circle holding the sprite's corners at any angle.
        const float radius = 0.71f * std::max(w, h);
        if (!visible(pos, radius)) continue;
        // Turned, it may reach its corners' circle.
        const bool turned = std::fmod(t.Rotation(), 180.f) != 0;
        // This can come out empty when only the circle reaches the view. The sprite is still
        // listed, and FindChanges drops empty rectangles.
        const SDL_Rect r = Cut(turned ? onScreen(pos, radius, radius) : onScreen(pos, w / 2, h / 2), screen);
        _items.push_back({s->sortingOrder, s->CreationIndex(), WorldItem::Sprite, s, pos, scale, r});
    }
    for (ParticleEmitter* p : EnabledList<ParticleEmitter>::All()) {
        if (p->Particles().empty() || &p->gameObject().GetScene() != &scene) continue;
        // One rectangle spans all visible particles of the emitter, so two distant sparks also
        // mark the space between them. An emitter with none in view is not listed at all.
        SDL_Rect r{0, 0, 0, 0};
        for (const ParticleEmitter::Particle& part : p->Particles()) {
            const Vec3 pos = p->worldSpace ? part.position : p->transform().TransformPoint(part.position);
            const float size = p->SizeAt(part);
            if (size > 0 && visible(pos, size)) r = Joined(r, onScreen(pos, size / 2, size / 2));
        }
        r = Cut(r, screen);
        if (!Empty(r)) _items.push_back({p->sortingOrder, p->CreationIndex(), WorldItem::Particles, p, {}, {}, r});
    }
    // Creation order settles equal sorting orders, as std::sort may otherwise place them
    // differently from frame to frame and FindChanges would see a reordering.
    std::sort(_items.begin(), _items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    });
    // Runs after the sort so that _shown follows the drawing order. Exact positions go into the
    // digest because item.rect is in whole pixels and would miss a move of a fraction of one.
    for (const WorldItem& item : _items) {
        Digest look;
        look << item.kind << item.order;
        if (item.kind == WorldItem::Sprite) {
            const auto* sr = static_cast<const SpriteRenderer*>(item.component);
            look << sr->sprite << sr->color << sr->flipX << sr->flipY << sr->size.x << sr->size.y;
            look << item.position.x << item.position.y << item.scale.x << item.scale.y << sr->transform().Rotation();
        } else if (item.kind == WorldItem::Particles) {
            const auto* em = static_cast<const ParticleEmitter*>(item.component);
            look << em->sprite;
            for (const ParticleEmitter::Particle& part : em->Particles()) {
                const Vec3 pos = em->worldSpace ? part.position : em->transform().TransformPoint(part.position);
                look << pos.x << pos.y << em->SizeAt(part) << em->ColorAt(part);
            }
        } else {
            const auto* map = static_cast<const TileMap*>(item.component);
            const Vec3 origin = map->CellToWorld({map->Origin().x, map->Origin().y, 0});
            look << origin.x << origin.y << map->Size().x << map->Size().y;
        }
        _shown.push_back({item.component, item.creation, item.rect, look.Value()});
    }
}

// Keeps the order of the canvas draw list, which is the order of painting. An item skipped here is
// missing from both _ui and _shown, so if it was visible a frame ago FindChanges sees it as gone
// and repaints its old place.
void SdlRenderer::CollectUi(Scene& scene) {
    _ui.clear();
    const SDL_FRect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    const SDL_Rect screenPixels{0, 0, Screen::width, Screen::height};
    for (const ui::UiDrawItem& item : ui::Canvas::BuildDrawList(scene)) {
        SDL_FRect dst = Flip(item.screenRect);
        if (dst.w <= 0 || dst.h <= 0) continue;
        // What cannot show costs nothing: a graphic off the screen, outside its mask, or
        // wholly transparent (it still takes the pointer, which reads the same list).
        const SDL_FRect area = item.clipped ? Flip(item.clip) : screen;
        if (!Overlap(dst, area) || !Overlap(dst, screen)) continue;
        const Color color = item.graphic->DrawColor();
        // Judged after rounding to 8 bits, as the drawing does it, so a nearly finished fade also
        // drops out.
        if (Byte(color.a) == 0) continue;
        Digest look;
        look << color << item.screenRect << item.clipped;
        if (item.clipped) look << item.clip;
        SDL_Rect touched = Covering(dst);
        if (const auto* text = dynamic_cast<const ui::Text*>(item.graphic)) {
            SDL_FRect drawn{};
            // Letters may reach outside the label's own rectangle, so the measured extent is added
            // to it. DrawUiItem passes the same rectangle and scales to the text renderer; the two
            // calls must stay in step.
            if (!_text.Measure(*text, dst, item.pixelScale, item.animatedScale, drawn)) continue;
            touched = Joined(touched, Covering(drawn));
            look << 't' << text->text << text->fontSize << item.pixelScale << item.animatedScale
                 << static_cast<int>(text->alignment) << text->wrap << text->lineSpacing;
        } else if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic)) {
            look << 'i' << image->sprite << image->preserveAspect;
        } else {
            continue;
        }
        // The mask is widened by Covering, while DrawUiItem clips to the rounded mask, so the
        // listed pixels include all those drawn.
        if (item.clipped) touched = Cut(touched, Covering(Flip(item.clip)));
        touched = Cut(touched, screenPixels);
        if (Empty(touched)) continue;
        _ui.push_back({item, touched});
        _shown.push_back({item.graphic, item.graphic->CreationIndex(), touched, look.Value()});
    }
}

// Three results are possible: _dirty empty with _whole false, meaning nothing to paint; some
// merged rectangles; or _whole with the screen as the single rectangle.
void SdlRenderer::FindChanges(const View& view, bool everything) {
    _dirty.clear();
    const SDL_Rect screen{0, 0, view.width, view.height};
    _whole = everything || !_haveLast || view.digest != _lastView.digest || view.width != _lastView.width ||
             view.height != _lastView.height;
    if (!_whole) {
        // The items met in both frames must stand in the same order, else what covers what
        // may have changed anywhere.
        size_t lastMet = 0;
        bool first = true;
        std::vector<bool> met(_lastShown.size(), false);
        for (const Shown& s : _shown) {
            const auto it = _lastIndex.find(s.who);
            // A new component can be given the address of a destroyed one. The creation index
            // tells them apart: the new one counts as come, and the old one stays unmet and counts
            // as gone.
            if (it == _lastIndex.end() || _lastShown[it->second].creation != s.creation) {
                _dirty.push_back(s.rect);  // it came
                continue;
            }
            const size_t at = it->second;
            // Positions in the last frame must rise. After A, B, C, the order A, C, B meets 2 and
            // then 1, which forces a whole frame; A, X, B, C only adds X, which has no earlier
            // position, and repaints just its rectangle.
            if (!first && at < lastMet) {
                _whole = true;
                break;
            }
            first = false;
            lastMet = at;
            met[at] = true;
            const Shown& was = _lastShown[at];
            // The old rectangle is needed to uncover what lay behind, the new one to show the item
            // where it is now.
            if (was.look != s.look || !SDL_RectEquals(&was.rect, &s.rect)) {
                _dirty.push_back(was.rect);
                _dirty.push_back(s.rect);
            }
        }
        for (size_t i = 0; i < _lastShown.size() && !_whole; ++i)
            if (!met[i]) _dirty.push_back(_lastShown[i].rect);  // it went
        for (const SDL_Rect& r : _changedTiles) _dirty.push_back(r);
    }
    if (!_whole) {
        std::erase_if(_dirty, [&](SDL_Rect& r) {
            r = Cut(r, screen);
            return Empty(r);
        });
        if (_dirty.empty()) return;
        // Nothing that changed is seen by a target that forgets its picture: all of it again.
        if (!_keepsPicture) _whole = true;
    }
    if (!_whole) {
        Merge(_dirty);
        int64_t area = 0;
        for (const SDL_Rect& r : _dirty) area += Area(r);
        // On a 1280x720 screen of 921600 pixels, more than 368640 changed pixels mean a whole
        // frame. The test follows Merge, so a cluster of many small changes can still count as one
        // piece.
        if (_dirty.size() > kMostPieces || area * 100 > Area(screen) * kWholeAreaPercent) _whole = true;
    }
    if (_whole) _dirty.assign(1, screen);
}

// Looks at the shape only, not at the opacity, so the result hides what is below only when the
// item is also marked solid.
SDL_Rect SdlRenderer::SurelyFilled(const UiItem& ui) {
    const auto* image = dynamic_cast<const ui::Image*>(ui.item.graphic);
    if (!image || !image->sprite.empty()) return {0, 0, 0, 0};
    // The opposite of Covering: edges are drawn inwards by a further pixel, even when they are
    // whole numbers. From 10.4 to 30.6 leaves pixels 12 to 28, and from 0 to 100 leaves 1 to 98.
    auto inner = [](const SDL_FRect& r) {
        const int x0 = static_cast<int>(std::ceil(r.x)) + 1, y0 = static_cast<int>(std::ceil(r.y)) + 1;
        const int x1 = static_cast<int>(std::floor(r.x + r.w)) - 1, y1 = static_cast<int>(std::floor(r.y + r.h)) - 1;
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    SDL_Rect filled = inner(Flip(ui.item.screenRect));
    if (ui.item.clipped) filled = Cut(filled, inner(Flip(ui.item.clip)));
    return filled;
}

// The first pass goes from bottom to top, so that everything below an item is already settled when
// it is looked at. The second goes from top to bottom, gathering covers as it meets them.
void SdlRenderer::FindSolidColours() {
    auto within = [](const SDL_Rect& inner, const SDL_Rect& outer) {
        // False for an empty inner rectangle, so an item without pixels is never marked hidden.
        SDL_Rect both{};
        return SDL_IntersectRect(&inner, &outer, &both) && SDL_RectEquals(&both, &inner);
    };
    for (size_t i = 0; i < _ui.size(); ++i) {
        UiItem& ui = _ui[i];
        const auto* image = dynamic_cast<const ui::Image*>(ui.item.graphic);
        if (!image || !image->sprite.empty()) continue;
        const Color c = image->DrawColor();
        ui.rgb[0] = Byte(c.r), ui.rgb[1] = Byte(c.g), ui.rgb[2] = Byte(c.b);
        const unsigned a = Byte(c.a);
        if (a == 255) {
            ui.solid = true;
            continue;
        }
        // See-through over what lies under all of its pixels: the last item below that touches
        // it, when that one is a solid colour filling all of them, blended as the software
        // renderer blends (8-bit steps), so the pixels come out the same.
        for (size_t j = i; j-- > 0;) {
            const UiItem& under = _ui[j];
            // The search ends at the first item below that touches this one. If that is a label, a
            // picture or a colour filling only part of the rectangle, or if only the world lies
            // below, the colour stays blended.
            if (!SDL_HasIntersection(&under.rect, &ui.rect)) continue;
            if (under.solid && within(ui.rect, SurelyFilled(under))) {
                // Each product is cut down to a whole number separately. A channel of 100 at alpha
                // 128 over 200 gives 127 * 200 / 255 = 99 plus 100 * 128 / 255 = 50, so 149.
                auto mul = [](unsigned x, unsigned y) { return x * y / 255; };
                for (int k = 0; k < 3; ++k)
                    ui.rgb[k] = static_cast<Uint8>(mul(255 - a, under.rgb[k]) + mul(ui.rgb[k], a));
                ui.solid = true;
            }
            break;
        }
    }
    // What a solid colour drawn later covers whole costs nothing (the world under a menu).
    std::vector<SDL_Rect> covers;
    for (size_t i = _ui.size(); i-- > 0;) {
        UiItem& ui = _ui[i];
        // A single cover must hold the whole rectangle; two that hide one half each do not count
        // together.
        ui.hidden = std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return within(ui.rect, c); });
        if (ui.solid && !ui.hidden)
            if (const SDL_Rect filled = SurelyFilled(ui); !Empty(filled)) covers.push_back(filled);
    }
    // The interface is painted after the whole world, so every cover gathered above applies to
    // world items of any sorting order.
    for (WorldItem& item : _items)
        item.hidden =
            std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return within(item.rect, c); });
}

// Repaints everything inside one rectangle from the bottom up; a null area means the whole screen
// without a clip. The camera may be null, in which case the world is left out.
void SdlRenderer::DrawArea(const SDL_Rect* area, const Camera* camera, Color bg) {
    const SDL_Rect whole{0, 0, Screen::width, Screen::height};
    const SDL_Rect& at = area ? *area : whole;
    // A solid colour over the whole area hides all below it (the world under a menu's panel):
    // the drawing starts there. Otherwise the background goes where no solid colour of the
    // area's largest will be drawn over it anyway: each pixel is written once at the bottom
    // (a fill writes past the cache, and what is drawn over it reads it back).
    size_t first = 0;
    Uint8 base[3] = {Byte(bg.r), Byte(bg.g), Byte(bg.b)};
    bool world = camera != nullptr;
    SDL_Rect largest{0, 0, 0, 0};
    int64_t largestArea = 0;
    for (size_t i = _ui.size(); i-- > 0;) {
        if (!_ui[i].solid || _ui[i].hidden) continue;
        const SDL_Rect filled = Cut(SurelyFilled(_ui[i]), at);
        // The topmost such colour becomes the bottom fill and drawing resumes with the item after
        // it. The rectangle found so far is dropped, because the fill must now cover the full
        // area.
        if (SDL_RectEquals(&filled, &at)) {
            std::copy(std::begin(_ui[i].rgb), std::end(_ui[i].rgb), base);
            first = i + 1;
            world = false;
            largest = {0, 0, 0, 0};
            break;
        }
        if (Area(filled) > largestArea) {
            largest = filled;
            largestArea = Area(filled);
        }
    }
    SDL_RenderSetClipRect(_renderer, area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, base[0], base[1], base[2], 255);
    // Pixels inside the rectangle left out keep whatever they held, and world items may blend with
    // it. This does not show, because the solid colour is written over them later without
    // blending.
    if (Empty(largest)) {
        SDL_RenderFillRect(_renderer, &at);
    } else {
        // The area less that rectangle: the bands above and below it, and beside it.
        const SDL_Rect bands[4] = {
            {at.x, at.y, at.w, largest.y - at.y},
            {at.x, largest.y + largest.h, at.w, at.y + at.h - largest.y - largest.h},
            {at.x, largest.y, largest.x - at.x, largest.h},
            {largest.x + largest.w, largest.y, at.x + at.w - largest.x - largest.w, largest.h},
        };
        // In a 100x80 area with a {20, 10, 50, 40} rectangle, the bands hold 1000, 3000, 800 and
        // 1200 pixels: 6000, which is 8000 less the 2000 left out, with no pixel filled twice.
        for (const SDL_Rect& b : bands)
            if (!Empty(b)) SDL_RenderFillRect(_renderer, &b);
    }
    // Labels, sprites and see-through fills that follow count on blending being on again.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (world)
        for (const WorldItem& item : _items)
            if (!item.hidden && (!area || SDL_HasIntersection(&item.rect, area))) DrawWorldItem(item, *camera);
    for (size_t i = first; i < _ui.size(); ++i)
        if (!_ui[i].hidden && (!area || SDL_HasIntersection(&_ui[i].rect, area))) DrawUiItem(_ui[i], area);
}

void SdlRenderer::DrawWorldItem(const WorldItem& item, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    const float screenH = static_cast<float>(Screen::height);
    // A quad of world size (w, h) centred on c, rotated by degrees counter-clockwise.
    auto quad = [&](SDL_Texture* tex, const SDL_Rect* src, Vec3 c, float w, float h, float degrees,
                    SDL_RendererFlip flip) {
        // The angle is negated because SDL turns clockwise for positive degrees. The plain copy
        // serves the common case with neither turn nor flip.
        const Vec3 s = camera.WorldToScreen(c);
        const SDL_FRect dst{s.x - w * ppu * 0.5f, screenH - s.y - h * ppu * 0.5f, w * ppu, h * ppu};
        if (degrees == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(_renderer, tex, src, &dst);
        else
            SDL_RenderCopyExF(_renderer, tex, src, &dst, -degrees, nullptr, flip);
    };
    switch (item.kind) {
        case WorldItem::Tiles: {
            auto* map = static_cast<TileMap*>(item.component);
            // CollectWorld made and synced this slot earlier in the same frame, so the cache
            // exists.
            _tileCaches[map->CreationIndex()].cache->Draw(*map, camera);
            break;
        }
        case WorldItem::Sprite: {
            auto* sr = static_cast<SpriteRenderer*>(item.component);
            const Transform& t = sr->transform();
            const Vec3 pos = item.position, scale = item.scale;
            const float w = sr->size.x * std::fabs(scale.x), h = sr->size.y * std::fabs(scale.y);
            // A sprite one cell on screen is drawn from a copy of that size, unscaled.
            const int cell = _atlas.CellPixels();
            // With cells of 32 pixels at 31.6 pixels per unit, a 1x1 sprite measures 31.6, rounds
            // to 32 and uses the copy. Both sides have to match.
            const bool cellSized = std::lround(w * ppu) == cell && std::lround(h * ppu) == cell;
            const SpriteAtlas::Sprite s = cellSized ? _atlas.FindCell(sr->sprite) : _atlas.Find(sr->sprite);
            if (!s.texture) break;
            int flip = SDL_FLIP_NONE;
            // A mirrored scale and the flip flag cancel each other, hence the comparison for
            // inequality. The size was taken from the absolute scale, so the mirroring has to be
            // done here.
            if (sr->flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
            if (sr->flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
            Tinted(s.texture, sr->color);
            // The width is checked again because the lookup may return a picture of another size,
            // which then goes the scaled way.
            if (cellSized && s.rect.w == cell) {
                const Vec3 sp = camera.WorldToScreen(pos);
                // The corner is set on a whole pixel so that the copy is not resampled: a centre
                // at 100.3 with a cell of 32 gives 84.3 and so 84.
                const SDL_Rect dst{static_cast<int>(std::lround(sp.x - static_cast<float>(cell) * 0.5f)),
                                   static_cast<int>(std::lround(screenH - sp.y - static_cast<float>(cell) * 0.5f)),
                                   cell, cell};
                const float degrees = t.Rotation();
                if (degrees == 0 && flip == SDL_FLIP_NONE)
                    SDL_RenderCopy(_renderer, s.texture, &s.rect, &dst);
                else
                    SDL_RenderCopyEx(_renderer, s.texture, &s.rect, &dst, -degrees, nullptr,
                                     static_cast<SDL_RendererFlip>(flip));
            } else {
                quad(s.texture, &s.rect, pos, w, h, t.Rotation(), static_cast<SDL_RendererFlip>(flip));
            }
            Tinted(s.texture, Color::White());
            break;
        }
        case WorldItem::Particles: {
            auto* em = static_cast<ParticleEmitter*>(item.component);
            const Rect view = camera.ViewRect();
            // A white pixel tinted per particle makes plain coloured squares. It also stands in
            // when the emitter's sprite is not found.
            SpriteAtlas::Sprite s{_atlas.White(), {0, 0, 1, 1}};
            if (!em->sprite.empty())
                if (SpriteAtlas::Sprite found = _atlas.Find(em->sprite); found.texture) s = found;
            if (!s.texture) break;
            for (const ParticleEmitter::Particle& p : em->Particles()) {
                const Vec3 pos = em->worldSpace ? p.position : em->transform().TransformPoint(p.position);
                const float size = em->SizeAt(p);
                // Uses the full size as the margin, like the test in CollectWorld, so no particle
                // is drawn here that was left out of the item's rectangle.
                if (size <= 0 || pos.x + size < view.x || pos.x - size > view.XMax() || pos.y + size < view.y ||
                    pos.y - size > view.YMax())
                    continue;
                Tinted(s.texture, em->ColorAt(p));
                quad(s.texture, &s.rect, pos, size, size, 0, SDL_FLIP_NONE);
            }
            Tinted(s.texture, Color::White());
            break;
        }
    }
}

// Expects the clip to be the area already, as DrawArea sets it, and leaves it so on every way out.
void SdlRenderer::DrawUiItem(const UiItem& ui, const SDL_Rect* area) {
    const ui::UiDrawItem& item = ui.item;
    if (item.clipped || area) {
        // The item's mask and the area must both hold, and SDL keeps one clip rectangle only, so
        // their intersection is set. When nothing is left, the return comes before the clip is
        // touched.
        SDL_Rect clip = item.clipped ? Rounded(Flip(item.clip)) : SDL_Rect{0, 0, Screen::width, Screen::height};
        if (area) clip = Cut(clip, *area);
        if (Empty(clip)) return;
        SDL_RenderSetClipRect(_renderer, &clip);
    }
    SDL_FRect dst = Flip(item.screenRect);
    const Color color = item.graphic->DrawColor();
    if (auto* text = dynamic_cast<ui::Text*>(item.graphic)) {
        _text.Draw(*text, dst, item.pixelScale, item.animatedScale);
    } else if (auto* image = dynamic_cast<ui::Image*>(item.graphic)) {
        if (image->sprite.empty()) {
            // A plain colour is a fill, not a stretched copy; a solid one is a plain write.
            if (ui.solid) {
                // Uses the colour blended in advance by FindSolidColours, not the item's own, and
                // so needs no reading back of the pixels below.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, ui.rgb[0], ui.rgb[1], ui.rgb[2], 255);
            } else {
                SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
            }
            SDL_RenderFillRectF(_renderer, &dst);
            if (ui.solid) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        } else if (const SpriteAtlas::Sprite s = _atlas.Find(image->sprite); s.texture) {
            if (image->preserveAspect && s.rect.w > 0 && s.rect.h > 0) {
                // The smaller ratio makes the picture fit both ways: a 16x8 sprite in a 64x64 box
                // has ratios 4 and 8, is drawn 64x32 and is moved down by 16 to the middle.
                const float k = std::min(dst.w / static_cast<float>(s.rect.w), dst.h / static_cast<float>(s.rect.h));
                const float w = static_cast<float>(s.rect.w) * k, h = static_cast<float>(s.rect.h) * k;
                dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
            }
            Tinted(s.texture, color);
            SDL_RenderCopyF(_renderer, s.texture, &s.rect, &dst);
            Tinted(s.texture, Color::White());
        }
    }
    if (item.clipped || area) SDL_RenderSetClipRect(_renderer, area);
}

// Reads the pixels of the current target, so call it after Draw and before presenting: SDL does
// not promise the back buffer's content after a present.
bool SdlRenderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (ok) {
        // The back buffer's alpha means nothing; the picture is opaque.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        // The pitch is in bytes and a row may be longer than the picture, so rows are stepped by
        // pitch / 4 pixels and not by w.
        auto* px = static_cast<Uint32*>(surface->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * (surface->pitch / 4) + x] |= 0xFF000000u;
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) Log::Error("cannot save the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng::sdl
