/*
 * Files each sprite in a hash map of lists keyed by its chunk, with one extra list for sprites too
 * large or without a finite place. The sprite remembers its key and its slot in the list, so
 * taking it out needs no search. Add and Remove change membership, Refresh files moved sprites
 * again and Near collects candidates for an area. Refresh has to run before Near, or a moved
 * sprite is looked up at its old place.
 */
#include "engine/SpriteChunks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace eng {

namespace {

// The wide sprites' list: no chunk of the world has this key.
constexpr int64_t kWide = std::numeric_limits<int64_t>::min();

// Floor, not a plain cast, keeps chunks even across zero: -0.5 gives chunk -1, not 0.
int32_t ChunkOf(float v) {
    const float c = std::floor(v / SpriteChunks::kChunk);
    // Far beyond any cave: pinned, so the key stays a key.
    return static_cast<int32_t>(std::clamp(c, -1e9f, 1e9f));
}

// cy goes through uint32_t so that its sign bits don't spill into cx: (1, -1) becomes
// 0x00000001FFFFFFFF. kWide would need a cx of -2147483648, beyond where ChunkOf pins.
int64_t Key(int32_t cx, int32_t cy) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy));
}

}  // namespace

SpriteChunks::Index& SpriteChunks::Shared() {
    static Index index;
    return index;
}

int64_t SpriteChunks::KeyOf(const SpriteRenderer& s) {
    const Transform& t = s.transform();
    const Vec3 scale = t.LossyScale();
    // Half the longer side: 1.4 reaches 1.988 when turned and is filed by its centre, 1.5 reaches
    // 2.13 and goes to the wide list.
    const float half = 0.5f * std::max(s.size.x * std::fabs(scale.x), s.size.y * std::fabs(scale.y));
    // Turned, it reaches its corners' circle.
    if (half * 1.42f > kReach || !std::isfinite(half)) return kWide;
    const Vec3 p = t.Position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return kWide;
    return Key(ChunkOf(p.x), ChunkOf(p.y));
}

void SpriteChunks::File(SpriteRenderer& s, int64_t key) {
    Index& index = Shared();
    std::vector<SpriteRenderer*>& list = index.chunks[key];
    s._chunkKey = key;
    s._chunkSlot = static_cast<uint32_t>(list.size());
    list.push_back(&s);
}

void SpriteChunks::Unfile(SpriteRenderer& s) {
    Index& index = Shared();
    auto it = index.chunks.find(s._chunkKey);
    std::vector<SpriteRenderer*>& list = it->second;
    SpriteRenderer* last = list.back();
    // The last sprite fills the hole: taking A from [A, B, C] leaves [C, B].
    list[s._chunkSlot] = last;
    last->_chunkSlot = s._chunkSlot;
    list.pop_back();
    if (list.empty()) index.chunks.erase(it);
    // Reset last: the lines above still need the slot, and the sprite moved into it may be this
    // one.
    s._chunkSlot = UINT32_MAX;
}

void SpriteChunks::Add(SpriteRenderer& s) {
    if (s._chunkSlot != UINT32_MAX) return;
    File(s, KeyOf(s));
    ++s.transform().filedSprites;
    ++Shared().count;
}

void SpriteChunks::Remove(SpriteRenderer& s) {
    if (s._chunkSlot == UINT32_MAX) return;
    Unfile(s);
    --s.transform().filedSprites;
    --Shared().count;
}

void SpriteChunks::Refresh() {
    Index& index = Shared();
    Transform::TakeMoved(index.moved);
    if (index.count == 0) return;
    std::vector<const Transform*> todo;
    for (const Transform* moved : index.moved) {
        todo.assign(1, moved);
        while (!todo.empty()) {
            const Transform* t = todo.back();
            todo.pop_back();
            // Children are queued before the count is checked, as an object without filed sprites
            // may have children with some.
            for (const Transform* child : t->Children()) todo.push_back(child);
            if (t->filedSprites == 0) continue;
            for (const auto& c : t->gameObject().Components()) {
                auto* s = dynamic_cast<SpriteRenderer*>(c.get());
                if (!s || s->_chunkSlot == UINT32_MAX) continue;
                const int64_t key = KeyOf(*s);
                if (key == s->_chunkKey) continue;
                // Unfile first: it needs the old key and slot, which File overwrites.
                Unfile(*s);
                File(*s, key);
            }
        }
    }
    index.moved.clear();
}

void SpriteChunks::Near(const Rect& area, std::vector<SpriteRenderer*>& out) {
    const Index& index = Shared();
    auto take = [&](const std::vector<SpriteRenderer*>& list) { out.insert(out.end(), list.begin(), list.end()); };
    if (auto wide = index.chunks.find(kWide); wide != index.chunks.end()) take(wide->second);
    // Grown by kReach since sprites are filed by centre: an area from x 7 to 15 reads chunks 0 to
    // 2.
    const int32_t x0 = ChunkOf(area.x - kReach), x1 = ChunkOf(area.XMax() + kReach);
    const int32_t y0 = ChunkOf(area.y - kReach), y1 = ChunkOf(area.YMax() + kReach);
    const double span = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1);
    if (span > static_cast<double>(index.chunks.size())) {
        // A view wider than the chunks in use (a map seen whole): the chunks are walked instead.
        for (const auto& [key, list] : index.chunks) {
            // Already taken above; each sprite is to be given once.
            if (key == kWide) continue;
            const auto cx = static_cast<int32_t>(static_cast<uint64_t>(key) >> 32);
            const auto cy = static_cast<int32_t>(static_cast<uint32_t>(key));
            if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) take(list);
        }
        return;
    }
    for (int32_t cx = x0; cx <= x1; ++cx)
        for (int32_t cy = y0; cy <= y1; ++cy)
            if (auto it = index.chunks.find(Key(cx, cy)); it != index.chunks.end()) take(it->second);
}

size_t SpriteChunks::Count() { return Shared().count; }

size_t SpriteChunks::ChunksInUse() { return Shared().chunks.size(); }

}  // namespace eng
