#include "engine/ui/PointerEvents.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {

constexpr int kMousePointer = -1;

// Climbs from obj to the first object with an enabled handler of this kind, so a press on a label
// reaches the button around it. Disabled handlers are passed over and the search goes on upwards.
template <class Handler>
GameObject* NearestWith(GameObject* obj) {
    for (; obj; obj = obj->transform().Parent() ? &obj->transform().Parent()->gameObject() : nullptr)
        for (const auto& c : obj->Components())
            if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return obj;
    return nullptr;
}

// Calls fn on every enabled handler of that kind on obj. Handlers may add or destroy
// components, so the list is copied first.
template <class Handler, class Fn>
void Send(GameObject* obj, Fn fn) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return;
    std::vector<Component*> comps;
    for (const auto& c : obj->Components()) comps.push_back(c.get());
    // The enabled check comes just before each call, so a component disabled by an earlier handler
    // of the same event is skipped.
    for (Component* c : comps)
        if (auto* h = dynamic_cast<Handler*>(c); h && c->IsActiveAndEnabled()) fn(*h);
}

}  // namespace

void PointerEvents::RefreshLiveSet() {
    _drawList = Canvas::BuildDrawList(gameObject().GetScene());
    _live.clear();
    for (const UiDrawItem& item : _drawList)
        for (GameObject* o = &item.graphic->gameObject(); o;
             o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
            _live.push_back(o);
    // Graphics share ancestors, so the same object is gathered many times; sorting and removing
    // repeats also allows the binary search in Alive.
    std::sort(_live.begin(), _live.end());
    _live.erase(std::unique(_live.begin(), _live.end()), _live.end());
}

// The order of the tests matters: the lookup compares addresses without touching the object, and
// Id is read only once the address is known to be in use. The id then tells a new object at a
// reused address from the old one.
bool PointerEvents::Alive(const Ref& r) const {
    // Objects are freed at the end of the frame they were destroyed in; a pointer kept across
    // frames is only trusted while the object still shows up in the UI and has the same id.
    return r.obj && std::binary_search(_live.begin(), _live.end(), r.obj) && r.obj->Id() == r.id &&
           !r.obj->IsDestroyed();
}

// Builds its own list, so the answer reflects the UI at the time of the call and not at the last
// Update.
GameObject* PointerEvents::Raycast(Vec2 screen) const {
    return HitTest(Canvas::BuildDrawList(gameObject().GetScene()), screen);
}

// Walks backwards because the last item drawn is on top. The first match ends the search even if
// it handles no events, so it covers whatever lies below it.
GameObject* PointerEvents::HitTest(const std::vector<UiDrawItem>& list, Vec2 screen) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Graphic* g = it->graphic;
        if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (!it->screenRect.Contains(screen)) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        return &g->gameObject();
    }
    return nullptr;
}

// Compares the old and new chains from the hit object up to its root. Moving between two buttons
// of one panel exits the first and enters the second, while the panel, present in both chains,
// hears nothing.
void PointerEvents::Hover(Pointer& p, GameObject* hit) {
    std::vector<Ref> now;
    for (GameObject* o = hit; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        now.push_back({o, o->Id()});
    auto contains = [](const std::vector<Ref>& v, const Ref& r) {
        return std::any_of(v.begin(), v.end(), [&](const Ref& x) { return x.obj == r.obj && x.id == r.id; });
    };
    const std::vector<Ref> before = p.hovered;
    // Stored before any handler runs, so a handler that asks IsPointerOverUi gets the new state.
    p.hovered = now;
    for (const Ref& r : before)
        if (!contains(now, r) && Alive(r))
            Send<IPointerExitHandler>(r.obj, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    // Outermost first, as the pointer crosses the parent's edge before the child's.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it))
            Send<IPointerEnterHandler>(it->obj, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void PointerEvents::ExitAll(Pointer& p) {
    const std::vector<Ref> before = p.hovered;
    p.hovered.clear();
    for (const Ref& r : before)
        if (Alive(r)) Send<IPointerExitHandler>(r.obj, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
}

void PointerEvents::Press(Pointer& p, GameObject* hit) {
    p.data.pressPosition = p.data.position;
    p.data.pressTime = Time::unscaledTime;
    p.data.delta = {0, 0};
    p.data.dragging = false;
    GameObject* down = NearestWith<IPointerDownHandler>(hit);
    GameObject* click = NearestWith<IPointerClickHandler>(hit);
    GameObject* drag = NearestWith<IDragHandler>(hit);
    p.press = down ? Ref{down, down->Id()} : (click ? Ref{click, click->Id()} : Ref{});
    p.click = click ? Ref{click, click->Id()} : Ref{};
    p.drag = drag ? Ref{drag, drag->Id()} : Ref{};
    p.eligibleForClick = true;
    p.dragUsesThreshold = true;
    if (drag)
        for (const auto& c : drag->Components())
            if (auto* h = dynamic_cast<IDragHandler*>(c.get()); h && c->IsActiveAndEnabled()) {
                p.dragUsesThreshold = h->UseDragThreshold();
                break;
            }
    if (down) Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void PointerEvents::Move(Pointer& p) {
    if (!Alive(p.drag)) return;
    const bool moved = p.data.delta.x != 0 || p.data.delta.y != 0;
    if (!p.data.dragging) {
        const float dist = (p.data.position - p.data.pressPosition).Length();
        if (!moved || (p.dragUsesThreshold && dist <= Screen::DpToPixels(dragThresholdDp))) return;
        p.data.dragging = true;
        p.eligibleForClick = false;
        // A drag that belongs to something else (a scroll view under a button) takes the
        // press away from the button.
        if (p.press.obj && p.press.obj != p.drag.obj && Alive(p.press))
            Send<IPointerUpHandler>(p.press.obj, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
        if (p.press.obj != p.drag.obj) p.press = {};
        Send<IBeginDragHandler>(p.drag.obj, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    if (moved && Alive(p.drag)) Send<IDragHandler>(p.drag.obj, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void PointerEvents::Release(Pointer& p, GameObject* hit, bool canceled) {
    if (Alive(p.press)) Send<IPointerUpHandler>(p.press.obj, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // The release must resolve to the same click handler as the press; letting go over another
    // child of the same button still counts.
    if (!canceled && p.eligibleForClick && Alive(p.click) && NearestWith<IPointerClickHandler>(hit) == p.click.obj)
        Send<IPointerClickHandler>(p.click.obj, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging && Alive(p.drag))
        Send<IEndDragHandler>(p.drag.obj, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    // With the targets cleared, releasing the same pointer again sends nothing.
    p.press = p.click = p.drag = {};
    p.data.dragging = false;
}

void PointerEvents::Update() {
    // No finger down, no button held and the mouse where it was: what it hovers stays as it is,
    // and a still screen costs no walk of its widgets.
    const Vec2 mouse = Input::MousePosition();
    const bool held = std::any_of(_pointers.begin(), _pointers.end(),
                                  [](const auto& kv) { return kv.second.press.obj || kv.second.drag.obj; });
    if (Input::Touches().empty() && !held && _mouseKnown && mouse == _lastMouse) return;
    _lastMouse = mouse;
    RefreshLiveSet();
    for (auto& [id, p] : _pointers) p.seen = p.ended = false;

    // The mouse hovers as pointer -1 between presses, once it has moved at all (touch
    // screens never move it).
    if (!_mouseKnown) {
        _firstMouse = mouse;
        _mouseKnown = true;
    }
    if (!(mouse == _firstMouse)) _mouseMoved = true;
    const bool hoverMouse = mouseHover && _mouseMoved;

    bool mouseTouch = false;
    for (const Touch& t : Input::Touches()) {
        if (t.fingerId == kMousePointer) mouseTouch = true;
        auto [it, isNew] = _pointers.try_emplace(t.fingerId);
        Pointer& p = it->second;
        const bool fresh = isNew || p.idle;
        p.seen = true;
        p.idle = false;
        p.data.pointerId = t.fingerId;
        p.data.delta = fresh ? Vec2{0, 0} : t.position - p.data.position;
        p.data.position = t.position;
        GameObject* hit = HitTest(_drawList, t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                Hover(p, hit);
                Press(p, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Hover(p, hit);
                if (fresh)
                    Press(p, hit);  // first seen mid-touch (the scene was just loaded)
                else
                    Move(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Hover(p, hit);
                // A move that came with the lift (a slow frame) still counts: it may start a
                // drag, and a finger that slid too far is no tap.
                if (!fresh && t.phase == TouchPhase::Ended) Move(p);
                if (!fresh) Release(p, hit, t.phase == TouchPhase::Canceled);
                if (t.fingerId != kMousePointer || !hoverMouse) ExitAll(p);
                p.ended = true;
                break;
        }
    }

    if (hoverMouse && !mouseTouch) {
        Pointer& p = _pointers[kMousePointer];
        p.seen = true;
        p.idle = true;  // a press from here on starts fresh
        p.data.pointerId = kMousePointer;
        p.data.delta = mouse - p.data.position;
        p.data.position = mouse;
        if (p.press.obj || p.drag.obj) Release(p, nullptr, true);
        Hover(p, HitTest(_drawList, mouse));
    }

    for (auto it = _pointers.begin(); it != _pointers.end();) {
        Pointer& p = it->second;
        if (!p.seen) {  // vanished without ending (input reset): cancelled
            Release(p, nullptr, true);
            ExitAll(p);
        }
        const bool keep = p.seen && (!p.ended || (it->first == kMousePointer && hoverMouse));
        if (keep && p.ended) p.idle = true;
        it = keep ? std::next(it) : _pointers.erase(it);
    }
}

void PointerEvents::OnDisable() {
    // The live set is the last frame's: objects freed since (a panel closed by its own button
    // in that frame) must not be taken for alive.
    RefreshLiveSet();
    for (auto& [id, p] : _pointers) {
        // Cancelled with no hit, so held objects get their up and end-drag calls but no click.
        Release(p, nullptr, true);
        ExitAll(p);
    }
    _pointers.clear();
}

}  // namespace eng::ui
