#include "engine/BoxTrigger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TriggerIndex.h"

namespace eng {

Rect BoxTrigger::WorldBounds() const {
    const Vec3 scale = HasOwner() ? transform().LossyScale() : Vec3{1, 1, 1};
    const Vec3 pos = HasOwner() ? transform().Position() : Vec3{};
    const float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    const float cx = pos.x + offset.x * scale.x, cy = pos.y + offset.y * scale.y;
    return {cx - w / 2, cy - h / 2, w, h};
}

BoxTrigger::~BoxTrigger() {
    if (_index) _index->Remove(*this);
}

void BoxTrigger::RefreshPlace() {
    if (HasOwner()) gameObject().GetScene().Triggers().Refresh(*this);
}

void BoxTrigger::SetResting(bool resting) {
    if (_resting == resting) return;
    _resting = resting;
    RefreshPlace();
}

void BoxTrigger::Moved() {
    if (_place == Place::RESTING)
        RefreshPlace();
    else if (_place == Place::MOVING && _tracked)
        _heldRect = WorldBounds();
}

void BoxTrigger::SetTracked(bool tracked) {
    if (_tracked == tracked) return;
    _tracked = tracked;
    if (_place == Place::MOVING && _tracked) _heldRect = WorldBounds();
}

// Boxes join the contact pass once started, i.e. from the step after their creation.
void BoxTrigger::Start() {
    _objectId = gameObject().Id();
    RefreshPlace();
}

void BoxTrigger::OnEnable() { RefreshPlace(); }

void BoxTrigger::OnDisable() {
    if (_index) _index->Remove(*this);
}

void BoxTrigger::OnDestroy() {
    if (_index) _index->Remove(*this);
}

namespace {

int32_t CellOf(float v) { return TriggerIndex::CellOf(v); }

// A box spanning more cells than this is tested against every box instead of bucketed.
constexpr int kMaxCellsPerBox = 16;

struct Entry {
    int32_t cx, cy;
    uint32_t box;
    uint32_t key;  // its cell's place in the row order of the cells the pass covers
};

struct Pair {
    uint64_t lowObj, highObj;
    uint64_t lowBox, highBox;  // creation indices of the two boxes
    BoxTrigger* low;
    BoxTrigger* high;
};

}  // namespace

// The pass tests the moving boxes among themselves (bucketed by cell) and against the resting
// boxes of the cells they cover; contacts between resting boxes come from the index.
struct TriggerSystem::Impl {
    std::vector<BoxTrigger*> boxes;  // the moving boxes of this pass
    std::vector<Rect> rects;
    std::vector<uint64_t> objIds;
    std::vector<Entry> entries;
    std::vector<Entry> sorted;
    std::vector<uint32_t> counts;
    std::vector<uint32_t> big;
    std::vector<char> isBig;
    std::vector<Pair> pairs;
    std::vector<std::pair<uint64_t, uint64_t>> previous;  // box creation indices, sorted
    std::vector<std::pair<uint64_t, uint64_t>> current;

    void AddPair(BoxTrigger* a, uint64_t objA, BoxTrigger* b, uint64_t objB) {
        if (objA == objB) return;
        if (objA > objB) {
            std::swap(a, b);
            std::swap(objA, objB);
        }
        pairs.push_back({objA, objB, a->CreationIndex(), b->CreationIndex(), a, b});
    }
    void AddPair(uint32_t a, uint32_t b) { AddPair(boxes[a], objIds[a], boxes[b], objIds[b]); }
    void AddPair(uint32_t a, BoxTrigger* resting) { AddPair(boxes[a], objIds[a], resting, resting->ObjectId()); }

    void Collect(Scene& scene);
    // Puts the entries, in cells within those bounds, into sorted by cell (row by row, each
    // from the left), those of one cell in the order they came: a radix sort, whose passes run
    // through the entries in order rather than all over a table of buckets.
    void SortByCell(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
    void Deliver();
};

void TriggerSystem::Impl::Collect(Scene& scene) {
    const TriggerIndex& index = scene.Triggers();
    boxes.clear();
    rects.clear();
    objIds.clear();
    entries.clear();
    big.clear();
    pairs.clear();
#ifndef NDEBUG
    index.ForEachResting([](BoxTrigger* b) {
        if (!(b->WorldBounds() == b->RestingBounds())) {
            std::fprintf(stderr, "box of %s moved while at rest\n", b->name().c_str());
            std::abort();
        }
    });
    for (BoxTrigger* b : index.Moving())
        if (!(b->WorldBounds() == b->Bounds())) {
            std::fprintf(stderr, "tracked box of %s moved untold\n", b->name().c_str());
            std::abort();
        }
#endif
    for (BoxTrigger* b : index.Moving()) {
        boxes.push_back(b);
        rects.push_back(b->Bounds());
        objIds.push_back(b->ObjectId());
    }
    const uint32_t n = static_cast<uint32_t>(boxes.size());
    int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    for (uint32_t i = 0; i < n; ++i) {
        const Rect& r = rects[i];
        const int32_t x0 = CellOf(r.x), x1 = CellOf(r.XMax()), y0 = CellOf(r.y), y1 = CellOf(r.YMax());
        if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox) {
            big.push_back(i);
            continue;
        }
        if (entries.empty()) {
            minX = x0, maxX = x1, minY = y0, maxY = y1;
        } else {
            minX = std::min(minX, x0), maxX = std::max(maxX, x1), minY = std::min(minY, y0), maxY = std::max(maxY, y1);
        }
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) entries.push_back({x, y, i, 0});
    }
    SortByCell(minX, maxX, minY, maxY);

    // The entries of one cell follow each other: every two boxes of a cell are tested there.
    for (size_t begin = 0; begin < sorted.size();) {
        size_t end = begin + 1;
        while (end < sorted.size() && sorted[end].cx == sorted[begin].cx && sorted[end].cy == sorted[begin].cy) ++end;
        for (size_t i = begin; i < end; ++i)
            for (size_t j = i + 1; j < end; ++j) {
                const Entry& ea = sorted[i];
                const Entry& eb = sorted[j];
                const Rect& ra = rects[ea.box];
                const Rect& rb = rects[eb.box];
                if (!ra.Overlaps(rb)) continue;
                // A pair sharing several cells is kept only in the cell of its overlap's corner.
                if (CellOf(std::max(ra.x, rb.x)) != ea.cx || CellOf(std::max(ra.y, rb.y)) != ea.cy) continue;
                AddPair(ea.box, eb.box);
            }
        begin = end;
    }
    // A resting box lies in one cell, so each of its contacts with a moving box is found
    // in exactly that cell.
    if (index.RestingCount() > 0)
        for (const Entry& e : sorted)
            index.ForEachRestingAt(e.cx, e.cy, [&](BoxTrigger* r) {
                if (rects[e.box].Overlaps(r->RestingBounds())) AddPair(e.box, r);
            });
    for (const auto& [a, b] : index.RestingContacts()) AddPair(a, a->ObjectId(), b, b->ObjectId());
    isBig.assign(n, 0);
    for (uint32_t a : big) isBig[a] = 1;
    for (uint32_t a : big) {
        for (uint32_t other = 0; other < n; ++other) {
            if (other == a || (isBig[other] && other < a)) continue;  // big pairs once
            if (rects[a].Overlaps(rects[other])) AddPair(a, other);
        }
        index.ForEachResting([&](BoxTrigger* r) {
            if (rects[a].Overlaps(r->RestingBounds())) AddPair(a, r);
        });
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.lowObj != b.lowObj) return a.lowObj < b.lowObj;
        if (a.highObj != b.highObj) return a.highObj < b.highObj;
        if (a.lowBox != b.lowBox) return a.lowBox < b.lowBox;
        return a.highBox < b.highBox;
    });
}

constexpr size_t kRadixFrom = 256;

void TriggerSystem::Impl::SortByCell(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY) {
    sorted.resize(entries.size());
    if (entries.empty()) return;
    const uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxX) - minX + 1);
    const uint64_t height = static_cast<uint64_t>(static_cast<int64_t>(maxY) - minY + 1);
    // Few boxes: clearing the radix counts would cost more than comparing them. Boxes too far
    // apart for a key of 32 bits are compared by cell too. Both orders are the radix's own.
    if (entries.size() < kRadixFrom || width * height > (uint64_t{1} << 32)) {
        sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Entry& a, const Entry& b) { return a.cy != b.cy ? a.cy < b.cy : a.cx < b.cx; });
        return;
    }
    for (Entry& e : entries)
        e.key = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(e.cy) - minY) * width +
                                      static_cast<uint64_t>(static_cast<int64_t>(e.cx) - minX));
    // Passes of 11 bits, as many as the largest key needs; each is stable.
    constexpr uint32_t kBits = 11, kDigits = 1u << kBits;
    const uint64_t largest = width * height - 1;
    std::vector<Entry>* from = &entries;
    std::vector<Entry>* to = &sorted;
    for (uint32_t shift = 0; shift == 0 || (largest >> shift) != 0; shift += kBits) {
        counts.assign(kDigits, 0);
        for (const Entry& e : *from) ++counts[(e.key >> shift) & (kDigits - 1)];
        uint32_t at = 0;
        for (uint32_t& c : counts) at += std::exchange(c, at);
        for (const Entry& e : *from) (*to)[counts[(e.key >> shift) & (kDigits - 1)]++] = e;
        std::swap(from, to);
    }
    if (from != &sorted) sorted.swap(*from);
}

namespace {

bool StillInContact(BoxTrigger* a, BoxTrigger* b) { return a->IsActiveAndEnabled() && b->IsActiveAndEnabled(); }

// Every enabled component of mine's object hears it; stops as soon as a handler ends the contact.
void Notify(BoxTrigger* mine, BoxTrigger* other, bool entered) {
    GameObject& obj = mine->gameObject();
    const auto& comps = obj.Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!StillInContact(mine, other)) return;
        Component* c = comps[i].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerContact(*mine, *other, entered);
    }
}

}  // namespace

void TriggerSystem::Impl::Deliver() {
    current.clear();
    for (const Pair& p : pairs) {
        if (!StillInContact(p.low, p.high)) continue;
        const std::pair<uint64_t, uint64_t> key{p.lowBox, p.highBox};
        current.push_back(key);
        const bool entered = !std::binary_search(previous.begin(), previous.end(), key);
        Notify(p.low, p.high, entered);
        Notify(p.high, p.low, entered);
    }
    std::sort(current.begin(), current.end());
    previous.swap(current);
}

TriggerSystem::TriggerSystem() : _impl(new Impl) {}
TriggerSystem::~TriggerSystem() { delete _impl; }

void TriggerSystem::RunContacts(Scene& scene) {
    _impl->Collect(scene);
    _impl->Deliver();
}

}  // namespace eng
