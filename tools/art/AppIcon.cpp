#include "AppIcon.h"

#include <cmath>

namespace tg::art {

Canvas appIcon(const SpriteBook& book, bool maskable) {
    // The hero is drawn twice its size in both; the maskable one has room round it to lose.
    const int kSide = maskable ? 128 : 64;
    Canvas c(kSide, kSide);
    // The tiles' insides only, so that no tile edge draws a seam across the icon.
    const Canvas& earth = book.get("tile_earth_earth_above");
    const Canvas& hollow = book.get("tile_void_void_above");
    constexpr int kEdge = 3;
    auto inside = [](const Canvas& tile, int x, int y) {
        return tile.get(kEdge + x % (tile.width() - 2 * kEdge), kEdge + y % (tile.height() - 2 * kEdge));
    };
    // The hollow, of the cave's own void, ringed by a dark edge.
    const float mid = kSide / 2.f - 0.5f;
    const float radius = maskable ? 46.f : 28.f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(x - mid, y - mid);
            c.set(x, y, d <= radius ? inside(hollow, x, y) : d <= radius + 1.5f ? pal::K : inside(earth, x, y));
        }
    const Canvas hero = book.get("hero_idle_0").scaled(2);
    c.blit(hero, (kSide - hero.width()) / 2, (kSide - hero.height()) / 2);
    if (!maskable) {
        // Rounded corners: outside the quarter circles the icon is clear.
        constexpr float kCorner = 10.f;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const float cx = x < kCorner ? kCorner - 0.5f : x >= kSide - kCorner ? kSide - kCorner - 0.5f : x;
                const float cy = y < kCorner ? kCorner - 0.5f : y >= kSide - kCorner ? kSide - kCorner - 0.5f : y;
                if (std::hypot(x - cx, y - cy) > kCorner) c.set(x, y, kClear);
            }
    }
    return c;
}

}  // namespace tg::art
