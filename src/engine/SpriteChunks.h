#pragma once
// The enabled world sprites filed by square chunks of the world, so that what draws a view or
// wakes what comes into it looks at the chunks the view covers, not at every sprite there is.
// A sprite is filed where its transform stood when it joined or last moved (SetPosition,
// SetParent of it or a parent): a reader grows its area by the moves a frame may draw and by
// kReach. Sprites wider than that are kept apart and always read.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace eng {

class SpriteRenderer;
class Transform;

class SpriteChunks {
public:
    static constexpr float kChunk = 8;  // world units a side
    static constexpr float kReach = 2;  // the largest half size filed by its centre

    static void Add(SpriteRenderer& s);
    static void Remove(SpriteRenderer& s);
    // Files again the sprites whose transforms (or a parent's) moved since the last look.
    static void Refresh();
    // Appends every filed sprite that may reach into area (after a Refresh); each once, in no
    // set order.
    static void Near(const Rect& area, std::vector<SpriteRenderer*>& out);
    static size_t Count();
    // Chunks holding sprites, the wide ones' list among them (for tests and the bench).
    static size_t ChunksInUse();

private:
    struct Index {
        std::unordered_map<int64_t, std::vector<SpriteRenderer*>> chunks;
        size_t count = 0;
        std::vector<Transform*> moved;  // kept to reuse its room
    };
    static Index& Shared();
    static int64_t KeyOf(const SpriteRenderer& s);
    static void File(SpriteRenderer& s, int64_t key);
    static void Unfile(SpriteRenderer& s);
};

}  // namespace eng
