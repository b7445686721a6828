#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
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

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

void Tinted(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// A UI rect (pixels, origin bottom-left) as SDL's y-down rect.
SDL_FRect Flip(const Rect& r) { return {r.x, static_cast<float>(Screen::height) - r.y - r.h, r.w, r.h}; }

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Rounded(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _atlas(renderer), _text(renderer) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::LoadSprites(const SpriteIndex& index) {
    _tileCaches.clear();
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
    return _text.LoadFont(std::move(*bytes));
}

void SdlRenderer::OnTargetsReset() {
    _atlas.DropCellSized();
    for (auto& [id, slot] : _tileCaches) slot.cache->Invalidate();
}

void SdlRenderer::OnDeviceReset() {
    _tileCaches.clear();
    _text.DropTextures();
    _atlas.Reload();
}

void SdlRenderer::Draw(Scene& scene) {
    ++_frame;
    _tileCellsRedrawn = 0;
    Camera* camera = Camera::Main();
    if (camera && &camera->gameObject().GetScene() != &scene) camera = nullptr;
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(_renderer);
    if (camera) DrawWorld(scene, *camera);
    DrawUi(scene);
    _text.EndFrame();
    // Caches of maps that are gone (scene changed) are freed.
    for (auto it = _tileCaches.begin(); it != _tileCaches.end();)
        it = it->second.lastFrame == _frame ? std::next(it) : _tileCaches.erase(it);
}

void SdlRenderer::DrawWorld(Scene& scene, const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    const Rect view = camera.ViewRect();
    const float screenH = static_cast<float>(Screen::height);
    _atlas.SetCellPixels(std::max(1, static_cast<int>(std::lround(ppu))));
    auto visible = [&](Vec3 c, float radius) {
        return c.x + radius >= view.x && c.x - radius <= view.XMax() && c.y + radius >= view.y &&
               c.y - radius <= view.YMax();
    };
    // The enabled renderables are listed as they come and go; only those in view are sorted.
    _items.clear();
    for (TileMap* m : EnabledList<TileMap>::All())
        if (&m->gameObject().GetScene() == &scene)
            _items.push_back({m->sortingOrder, m->CreationIndex(), WorldItem::Tiles, m, {}, {}});
    for (SpriteRenderer* s : EnabledList<SpriteRenderer>::All()) {
        if (s->sprite.empty() || &s->gameObject().GetScene() != &scene) continue;
        const Transform& t = s->transform();
        const Vec3 pos = t.DrawnPosition();  // between its last two steps, at the frame's time
        const Vec3 scale = t.LossyScale();
        const float w = s->size.x * std::fabs(scale.x), h = s->size.y * std::fabs(scale.y);
        if (!visible(pos, 0.71f * std::max(w, h))) continue;
        _items.push_back({s->sortingOrder, s->CreationIndex(), WorldItem::Sprite, s, pos, scale});
    }
    for (ParticleEmitter* p : EnabledList<ParticleEmitter>::All())
        if (!p->Particles().empty() && &p->gameObject().GetScene() == &scene)
            _items.push_back({p->sortingOrder, p->CreationIndex(), WorldItem::Particles, p, {}, {}});
    std::sort(_items.begin(), _items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    });
    // A quad of world size (w, h) centred on c, rotated by degrees counter-clockwise.
    auto quad = [&](SDL_Texture* tex, const SDL_Rect* src, Vec3 c, float w, float h, float degrees,
                    SDL_RendererFlip flip) {
        const Vec3 s = camera.WorldToScreen(c);
        const SDL_FRect dst{s.x - w * ppu * 0.5f, screenH - s.y - h * ppu * 0.5f, w * ppu, h * ppu};
        if (degrees == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(_renderer, tex, src, &dst);
        else
            SDL_RenderCopyExF(_renderer, tex, src, &dst, -degrees, nullptr, flip);
    };

    for (const WorldItem& item : _items) {
        switch (item.kind) {
            case WorldItem::Tiles: {
                auto* map = static_cast<TileMap*>(item.component);
                CacheSlot& slot = _tileCaches[map->CreationIndex()];
                if (!slot.cache) slot.cache = std::make_unique<TileLayerCache>(_renderer, _atlas);
                slot.lastFrame = _frame;
                slot.cache->Sync(*map, camera);
                slot.cache->Draw(*map, camera);
                _tileCellsRedrawn += slot.cache->LastRedrawnCells();
                break;
            }
            case WorldItem::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(item.component);
                const Transform& t = sr->transform();
                const Vec3 pos = item.position, scale = item.scale;
                const float w = sr->size.x * std::fabs(scale.x), h = sr->size.y * std::fabs(scale.y);
                // A sprite one cell on screen is drawn from a copy of that size, unscaled.
                const int cell = _atlas.CellPixels();
                const bool cellSized = std::lround(w * ppu) == cell && std::lround(h * ppu) == cell;
                const SpriteAtlas::Sprite s = cellSized ? _atlas.FindCell(sr->sprite) : _atlas.Find(sr->sprite);
                if (!s.texture) break;
                int flip = SDL_FLIP_NONE;
                if (sr->flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
                if (sr->flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
                Tinted(s.texture, sr->color);
                if (cellSized && s.rect.w == cell) {
                    const Vec3 sp = camera.WorldToScreen(pos);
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
                SpriteAtlas::Sprite s{_atlas.White(), {0, 0, 1, 1}};
                if (!em->sprite.empty())
                    if (SpriteAtlas::Sprite found = _atlas.Find(em->sprite); found.texture) s = found;
                if (!s.texture) break;
                for (const ParticleEmitter::Particle& p : em->Particles()) {
                    const Vec3 pos = em->worldSpace ? p.position : em->transform().TransformPoint(p.position);
                    const float size = em->SizeAt(p);
                    if (size <= 0 || !visible(pos, size)) continue;
                    Tinted(s.texture, em->ColorAt(p));
                    quad(s.texture, &s.rect, pos, size, size, 0, SDL_FLIP_NONE);
                }
                Tinted(s.texture, Color::White());
                break;
            }
        }
    }
}

void SdlRenderer::DrawUi(Scene& scene) {
    const std::vector<ui::UiDrawItem> list = ui::Canvas::BuildDrawList(scene);
    const SDL_FRect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    bool clipping = false;
    for (const ui::UiDrawItem& item : list) {
        SDL_FRect dst = Flip(item.screenRect);
        if (dst.w <= 0 || dst.h <= 0) continue;
        // What cannot show costs nothing: a graphic off the screen, outside its mask, or
        // wholly transparent (it still takes the pointer, which reads the same list).
        const SDL_FRect area = item.clipped ? Flip(item.clip) : screen;
        if (!Overlap(dst, area) || !Overlap(dst, screen)) continue;
        const Color color = item.graphic->DrawColor();
        if (Byte(color.a) == 0) continue;
        if (item.clipped) {
            const SDL_Rect clip = Rounded(Flip(item.clip));
            SDL_RenderSetClipRect(_renderer, &clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(_renderer, nullptr);
            clipping = false;
        }
        if (auto* text = dynamic_cast<ui::Text*>(item.graphic)) {
            _text.Draw(*text, dst, item.pixelScale, item.animatedScale);
            continue;
        }
        auto* image = dynamic_cast<ui::Image*>(item.graphic);
        if (!image) continue;
        if (image->sprite.empty()) {
            // A plain colour is a fill, not a stretched copy; an opaque one is a plain write.
            const bool opaque = Byte(color.a) == 255;
            SDL_SetRenderDrawBlendMode(_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
            SDL_RenderFillRectF(_renderer, &dst);
            if (opaque) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            continue;
        }
        const SpriteAtlas::Sprite s = _atlas.Find(image->sprite);
        if (!s.texture) continue;
        if (image->preserveAspect && s.rect.w > 0 && s.rect.h > 0) {
            const float k = std::min(dst.w / static_cast<float>(s.rect.w), dst.h / static_cast<float>(s.rect.h));
            const float w = static_cast<float>(s.rect.w) * k, h = static_cast<float>(s.rect.h) * k;
            dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
        }
        Tinted(s.texture, color);
        SDL_RenderCopyF(_renderer, s.texture, &s.rect, &dst);
        Tinted(s.texture, Color::White());
    }
    if (clipping) SDL_RenderSetClipRect(_renderer, nullptr);
}

bool SdlRenderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (ok) {
        // The back buffer's alpha means nothing; the picture is opaque.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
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
