/*
 * Moves one focus through a scene's widgets and keeps two markers placed over the focused and the
 * hovered one. Update finds the layer drawn on top, changes the focus if that layer changed,
 * repairs a focus whose widget can no longer hold it, then reads the keys and submits, tabs, moves
 * or goes back. The candidates are worked out afresh from the enabled widgets each time they are
 * needed, so no list of them can go stale. Whether keys show the ring is one value shared by all
 * navigators, so it outlives a scene. LateUpdate only places the markers.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

namespace {

// The larger axis must go beyond this: a stick at (0.5, 0) points nowhere, one at (0.6, 0.3)
// points right.
constexpr float kStickThreshold = 0.5f;
// The id while nothing may take the focus. It equals the starting value of _layerId and differs
// from 0, the screen's own id.
constexpr uint64_t kNoLayer = UINT64_MAX;

// -1: not decided yet (the first navigator asks the platform whether it is a touch screen).
int g_ringForKeys = -1;

Vec2 Center(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Where obj is drawn: its root canvas's place among the scene's, then its place among its
// siblings at each level down. A larger order is drawn later, over a smaller one.
std::vector<int> DrawOrder(const GameObject& obj, const std::vector<Canvas*>& canvases) {
    // Collected from the object up to its root, then reversed to compare from the root down. The
    // third child of the second canvas gives {1, 2}, and that child's first child {1, 2, 0}: a
    // parent's order is a prefix of its child's, so it compares smaller.
    std::vector<int> order;
    const GameObject* o = &obj;
    while (const Transform* parent = o->transform().Parent()) {
        const std::vector<Transform*>& siblings = parent->Children();
        const auto at = std::find(siblings.begin(), siblings.end(), &o->transform());
        order.push_back(static_cast<int>(at - siblings.begin()));
        o = &parent->gameObject();
    }
    // Stays -1 when the root is not among the shown canvases; callers test order.front() for it.
    int rank = -1;
    for (size_t i = 0; i < canvases.size(); ++i)
        if (&canvases[i]->gameObject() == o) rank = static_cast<int>(i);
    order.push_back(rank);
    std::reverse(order.begin(), order.end());
    return order;
}

// Shown whole enough to be chosen: on the screen, and its centre inside every mask above it
// (a pack page scrolled away is not).
bool Visible(const GameObject& obj, Rect& rect) {
    // Fills rect with the object's screen rectangle as it goes; a false result may leave rect
    // unset.
    const RectTransform* rt = RectTransform::Of(obj);
    if (!rt) return false;
    rect = rt->ScreenRect();
    if (rect.w < 1 || rect.h < 1) return false;
    const Vec2 c = Center(rect);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width) || c.y > static_cast<float>(Screen::height))
        return false;
    const Transform* below = &obj.transform();  // t's child on the way down to obj
    for (const Transform* t = obj.transform().Parent(); t; below = t, t = t->Parent()) {
        const RectMask* mask = t->gameObject().GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        // Out of sight in a list that scrolls (not a paged strip): focused, it scrolls into view.
        if (const ScrollView* sv = t->gameObject().GetComponent<ScrollView>();
            sv && sv->pageWidth <= 0 && sv->content && below == &sv->content->transform())
            continue;
        const RectTransform* mrt = RectTransform::Of(t->gameObject());
        if (mrt && !mrt->ScreenRect().Contains(c)) return false;
    }
    return true;
}

// Rows from the top of the screen, each from the left: rows gather the widgets whose centres
// lie within half the height of the row's first one.
void SortInReadingOrder(std::vector<std::pair<Selectable*, Rect>>& items) {
    // The origin is at the bottom left, so a larger y comes first.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return Center(a.second).y > Center(b.second).y; });
    size_t row = 0;
    while (row < items.size()) {
        // With a first centre at y 600 and a height of 80, the row takes centres down to 560. The
        // distance is measured from the row's first widget and not from the previous one, so a
        // slightly slanting line of widgets can't stretch a row without end.
        const float top = Center(items[row].second).y, tolerance = items[row].second.h / 2;
        size_t end = row + 1;
        while (end < items.size() && top - Center(items[end].second).y <= tolerance) ++end;
        std::stable_sort(items.begin() + static_cast<long>(row), items.begin() + static_cast<long>(end),
                         [](const auto& a, const auto& b) { return Center(a.second).x < Center(b.second).x; });
        row = end;
    }
}

// Decides the starting value once, when it is still -1: off on a touch screen, on otherwise, also
// when there is no engine or platform to ask.
bool KeysShowRing() {
    if (g_ringForKeys < 0) {
        const Platform* platform = Engine::Exists() ? Engine::It().GetPlatform() : nullptr;
        g_ringForKeys = platform && platform->HasTouchScreen() ? 0 : 1;
    }
    return g_ringForKeys == 1;
}

}  // namespace

void FocusNavigator::ShowRingForKeys(bool shown) { g_ringForKeys = shown ? 1 : 0; }

FocusNavigator* FocusNavigator::Of(const Scene& scene) {
    for (FocusNavigator* n : EnabledList<FocusNavigator>::All())
        if (&n->gameObject().GetScene() == &scene) return n;
    return nullptr;
}

// Only the pointers are cleared; SetFocused is not called on s. Entries in _keptFocus may still
// hold s, which is why Resolve checks them before use.
void FocusNavigator::Forget(const Selectable* s) {
    for (FocusNavigator* n : EnabledList<FocusNavigator>::All()) {
        if (n->_focused == s) n->_focused = nullptr;
        if (n->_hovered == s) n->_hovered = nullptr;
    }
}

void FocusNavigator::Hovered(Selectable* s, bool on) {
    FocusNavigator* n = Of(s->gameObject().GetScene());
    if (!n) return;
    // Leaving counts only for the widget still recorded: if the pointer enters B before A reports
    // that it left, B keeps the glow.
    if (on)
        n->_hovered = s;
    else if (n->_hovered == s)
        n->_hovered = nullptr;
}

void FocusNavigator::Pressed(Selectable* s) {
    g_ringForKeys = 0;
    FocusNavigator* n = Of(s->gameObject().GetScene());
    // Uses the layer state stored by the last EnterLayer, so a press while the keys belong to the
    // game hides the ring but moves no focus.
    if (n && n->_layerNavigable && s->focusable) n->Focus(s);
}

// Called for its side effect: it settles the starting value before the first key or press.
void FocusNavigator::Awake() { KeysShowRing(); }

void FocusNavigator::OnDisable() {
    EnabledList<FocusNavigator>::Remove(_enabledSlot);
    if (_focused) _focused->SetFocused(false);
    // _hadFocus and _lastCenter are kept, so if the same layer is on top after enabling again,
    // Update gives the focus to the widget nearest to where it was.
    _focused = _hovered = nullptr;
    Place(ring, nullptr);
    Place(hoverGlow, nullptr);
}

bool FocusNavigator::RingShown() const { return _focused && KeysShowRing(); }

bool FocusNavigator::ALayerIsOpen() const {
    // Asked at every frame of play: with no layer enabled there is nothing to order.
    const Scene& scene = gameObject().GetScene();
    const auto& scopes = EnabledList<FocusScope>::All();
    const bool any = std::any_of(scopes.begin(), scopes.end(), [&](const FocusScope* scope) {
        return &scope->gameObject().GetScene() == &scene && scope->IsActiveAndEnabled();
    });
    // An enabled scope under no shown canvas passes the quick test above, but TopLayer skips it.
    return any && TopLayer().scope != nullptr;
}

void FocusNavigator::Focus(Selectable* s) {
    // Without this the next Update could hand the focus back to the layer's preferred widget.
    // Whether s may hold the focus is not tested here: Update drops one that is not eligible.
    _settleFrames = 0;  // the player, or the screen, chose
    Take(s);
}

// The old widget is told before the new one. Taking null leaves _lastCenter as it was, which
// Update needs to find the nearest replacement.
void FocusNavigator::Take(Selectable* s) {
    if (s == _focused) return;
    if (_focused) _focused->SetFocused(false);
    _focused = s;
    if (!s) return;
    s->SetFocused(true);
    _hadFocus = true;
    if (const RectTransform* rt = RectTransform::Of(s->gameObject())) _lastCenter = Center(rt->ScreenRect());
}

FocusNavigator::Layer FocusNavigator::TopLayer() const {
    const Scene& scene = gameObject().GetScene();
    Layer top;
    top.canvases = Canvas::RootCanvases(scene);
    const std::vector<Canvas*>& canvases = top.canvases;
    for (FocusScope* scope : EnabledList<FocusScope>::All()) {
        if (&scope->gameObject().GetScene() != &scene || !scope->IsActiveAndEnabled()) continue;
        std::vector<int> order = DrawOrder(scope->gameObject(), canvases);
        if (order.front() < 0) continue;  // under no shown canvas
        // Orders compare element by element, so a scope nested in another, {1, 2, 0} against {1,
        // 2}, lies above it.
        if (!top.scope || top.order < order) {
            top.scope = scope;
            top.id = scope->gameObject().Id();
            top.order = std::move(order);
        }
    }
    // With a scope open, navigatesScreen is not asked: an open layer can be navigated whatever the
    // screen says.
    top.navigable = top.scope || NavigatesScreen();
    return top;
}

bool FocusNavigator::Eligible(const Selectable& s, const Layer& layer) const {
    if (!s.focusable || !s.Interactable() || !s.IsActiveAndEnabled() || s.IsDestroyed()) return false;
    const GameObject& obj = s.gameObject();
    if (&obj.GetScene() != &gameObject().GetScene()) return false;
    Rect rect;
    if (!Visible(obj, rect)) return false;
    const std::vector<int> order = DrawOrder(obj, layer.canvases);
    if (order.front() < 0) return false;
    // Strictly above: for a scope at {1, 2}, its child {1, 2, 0} and a later sibling {1, 3} pass,
    // while {1, 1, 5} and the scope's own object do not.
    return !layer.scope || layer.order < order;
}

std::vector<Selectable*> FocusNavigator::CandidatesOf(const Layer& layer) const {
    std::vector<std::pair<Selectable*, Rect>> items;
    if (!layer.navigable) return {};
    // ScreenRect can be read without a null test because Eligible refuses an object that has no
    // RectTransform.
    for (Selectable* s : EnabledList<Selectable>::All())
        if (Eligible(*s, layer)) items.push_back({s, RectTransform::Of(s->gameObject())->ScreenRect()});
    SortInReadingOrder(items);
    std::vector<Selectable*> out;
    for (const auto& item : items) out.push_back(item.first);
    return out;
}

std::vector<Selectable*> FocusNavigator::Candidates() const { return CandidatesOf(TopLayer()); }

Selectable* FocusNavigator::PreferredOf(const Layer& layer) const {
    if (!layer.navigable) return nullptr;
    // A scope without a preferredFocus does not borrow the screen's. An empty function, a null
    // result or an ineligible widget falls through to the first in reading order.
    const std::function<Selectable*()>& preferred = layer.scope ? layer.scope->preferredFocus : preferredFocus;
    if (preferred)
        if (Selectable* s = preferred(); s && Eligible(*s, layer)) return s;
    const std::vector<Selectable*> all = CandidatesOf(layer);
    return all.empty() ? nullptr : all.front();
}

Selectable* FocusNavigator::NearestTo(Vec2 point, const Layer& layer) const {
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : CandidatesOf(layer)) {
        const float d = (Center(RectTransform::Of(s->gameObject())->ScreenRect()) - point).Length();
        // On equal distances the earlier widget in reading order stays; with no candidates the
        // result is null.
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

// The kept pointer may be to a widget that is gone, so it is compared with the enabled ones and
// not dereferenced. The object's id tells apart a new widget that got the same address.
Selectable* FocusNavigator::Resolve(const Kept& kept) const {
    for (Selectable* s : EnabledList<Selectable>::All())
        if (s == kept.selectable && s->gameObject().Id() == kept.objectId) return s;
    return nullptr;
}

void FocusNavigator::EnterLayer(const Layer& layer) {
    if (_layerId != kNoLayer && _focused) _keptFocus[_layerId] = {_focused, _focused->gameObject().Id()};
    // A layer that was open under the one that closed gets back what it had; one that just
    // opened starts on its preferred widget.
    const uint64_t id = layer.navigable ? layer.id : kNoLayer;
    // _openLayers still holds the last frame's layers, as Update refills it after this call. Over
    // the screen (0) a dialog with id 7 opens: 7 is not in {0}, so it starts afresh. When it
    // closes, 0 is in {0, 7}, so the screen gets its focus back.
    const bool returning = std::find(_openLayers.begin(), _openLayers.end(), id) != _openLayers.end();
    Selectable* target = nullptr;
    if (returning)
        if (auto it = _keptFocus.find(id); it != _keptFocus.end())
            if (Selectable* kept = Resolve(it->second); kept && Eligible(*kept, layer)) target = kept;
    if (!target) target = PreferredOf(layer);
    Take(target);
    _layerId = id;
    _layerNavigable = layer.navigable;
    // A returning layer gets no settling frames, or its preferred widget would replace the focus
    // just restored.
    _settleFrames = returning ? 0 : 3;
    _heldFromBefore = true;  // the hero's walk into the exit must not walk the focus on
}

FocusNavigator::Keys FocusNavigator::ReadKeys() {
    Keys k;
    struct Way {
        Key key;
        PadButton pad;
        Vec2i direction;
    };
    static constexpr Way ways[] = {{Key::Up, PadButton::DPadUp, {0, 1}},
                                   {Key::Down, PadButton::DPadDown, {0, -1}},
                                   {Key::Left, PadButton::DPadLeft, {-1, 0}},
                                   {Key::Right, PadButton::DPadRight, {1, 0}}};
    Vec2i held;
    for (const Way& w : ways) {
        // When several are held the last in the table wins: Up and Right together give Right.
        if (Input::GetKeyDown(w.key) || Input::GetPadButtonDown(w.pad)) k.move = w.direction;
        if (Input::GetKey(w.key) || Input::GetPadButton(w.pad)) held = w.direction;
    }
    const Vec2 stick = Input::PadStick();
    Vec2i stickNow;
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) > kStickThreshold)
        stickNow =
            std::fabs(stick.x) > std::fabs(stick.y) ? Vec2i{stick.x > 0 ? 1 : -1, 0} : Vec2i{0, stick.y > 0 ? 1 : -1};
    // The stick moves the focus once when its direction changes; holding it is left to the repeat
    // below. Equal axes count as vertical.
    if (stickNow != Vec2i{} && stickNow != _stickDirection) k.move = stickNow;
    _stickDirection = stickNow;
    if (held == Vec2i{}) held = stickNow;
    // Letting go, or a fresh press, ends the mute set by EnterLayer.
    if (held == Vec2i{} || k.move != Vec2i{}) _heldFromBefore = false;
    // A direction held on repeats, after a wait, at a steady pace.
    const double now = Time::unscaledTime;
    if (_heldFromBefore) {
        _repeatDirection = held;
    } else if (k.move != Vec2i{}) {
        // Pressed at 10.0 with a delay of 0.4 and an interval of 0.12, a direction repeats at
        // about 10.4, then 10.52. Unscaled time keeps this pace whatever the game's time scale.
        _repeatDirection = k.move;
        _nextRepeat = now + repeatDelay;
    } else if (held != Vec2i{} && held == _repeatDirection && now >= _nextRepeat) {
        k.move = held;
        _nextRepeat = now + repeatInterval;
    } else if (held != _repeatDirection) {
        // The held direction changed without a new press, as when one of two held keys is
        // released: the wait starts again. Nothing held clears the direction here too.
        _repeatDirection = held;
        _nextRepeat = now + repeatDelay;
    }
    if (Input::GetKeyDown(Key::Tab)) k.tab = Input::ShiftHeld() ? -1 : 1;
    k.submit = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) || Input::GetPadButtonDown(PadButton::A);
    k.back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B);
    // Back is left out, since Update handles it apart and even when nothing is navigable.
    k.any = k.move != Vec2i{} || k.tab != 0 || k.submit;
    return k;
}

// Needs a focused widget. That widget is asked first, and if its OnMove returns true the focus
// stays.
void FocusNavigator::Move(Vec2i direction, const Layer& layer) {
    if (_focused->OnMove(direction)) return;
    const Rect from = RectTransform::Of(_focused->gameObject())->ScreenRect();
    const Vec2 c0 = Center(from);
    const Vec2 d{static_cast<float>(direction.x), static_cast<float>(direction.y)};
    const Vec2 across{std::fabs(d.y), std::fabs(d.x)};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : CandidatesOf(layer)) {
        if (s == _focused) continue;
        const Rect r = RectTransform::Of(s->gameObject())->ScreenRect();
        const Vec2 v = Center(r) - c0;
        const float along = v.x * d.x + v.y * d.y;
        // Less than a pixel ahead does not count as that way, which also drops widgets level with
        // this one.
        if (along < 1) continue;  // not that way
        // How far the two lie apart across the way: nothing when they share a row (or a column).
        const float lo0 = across.x > 0 ? from.x : from.y, hi0 = across.x > 0 ? from.XMax() : from.YMax();
        const float lo1 = across.x > 0 ? r.x : r.y, hi1 = across.x > 0 ? r.XMax() : r.YMax();
        const float gap = std::max(0.f, std::max(lo0, lo1) - std::min(hi0, hi1));
        const float offset = std::fabs(v.x * across.x + v.y * across.y);
        // The lowest score wins. Moving right, a widget 200 pixels on in the same row scores 200;
        // one 100 on, with a gap of 60 and an offset of 100, scores 100 + 120 + 25 = 245 and
        // loses.
        const float score = along + 2 * gap + 0.25f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) Take(best);
}

void FocusNavigator::Tab(int step, const Layer& layer) {
    const std::vector<Selectable*> all = CandidatesOf(layer);
    if (all.empty()) return;
    const auto at = std::find(all.begin(), all.end(), _focused);
    const long n = static_cast<long>(all.size());
    // A focus not in the list starts just outside it, so forward lands on the first and back on
    // the last. Adding n before the second remainder wraps negatives: with 4 widgets, 0 - 1 gives
    // 3.
    const long i = at == all.end() ? (step > 0 ? -1 : 0) : at - all.begin();
    Take(all[static_cast<size_t>(((i + step) % n + n) % n)]);
}

void FocusNavigator::DispatchBack(const Layer& layer) {
    // Copied: the back may close the layer, or the screen.
    const std::function<void()> back = layer.scope && layer.scope->onBack ? layer.scope->onBack : onBack;
    if (back) back();
}

void FocusNavigator::Update() {
    const Layer layer = TopLayer();
    const uint64_t id = layer.navigable ? layer.id : kNoLayer;
    if (id != _layerId || layer.navigable != _layerNavigable) EnterLayer(layer);
    _openLayers.clear();
    // Under an open scope layer.navigable speaks for the scope, so the screen is asked itself
    // whether it counts as open.
    if (layer.scope ? NavigatesScreen() : layer.navigable) _openLayers.push_back(0);
    for (FocusScope* scope : EnabledList<FocusScope>::All())
        if (&scope->gameObject().GetScene() == &gameObject().GetScene() && scope->IsActiveAndEnabled())
            _openLayers.push_back(scope->gameObject().Id());

    if (_settleFrames > 0) {
        --_settleFrames;
        if (Selectable* preferred = PreferredOf(layer); preferred && preferred != _focused) Take(preferred);
    }
    // The focused widget went (hidden, disabled, scrolled away): the nearest one takes it.
    if (_focused && !Eligible(*_focused, layer)) Take(nullptr);
    // Before a widget has had the focus, none is given here: the first key does that below.
    if (!_focused && _hadFocus && layer.navigable) Take(NearestTo(_lastCenter, layer));
    if (_focused)
        if (const RectTransform* rt = RectTransform::Of(_focused->gameObject())) _lastCenter = Center(rt->ScreenRect());

    // A touch hides the ring wherever it lands. This comes before the keys, so a key in the same
    // frame shows it again.
    for (const Touch& t : Input::Touches())
        if (t.phase == TouchPhase::Began) g_ringForKeys = 0;
    // Read even when nothing is navigable, so the stick and repeat state stay current.
    const Keys keys = ReadKeys();
    if (keys.back) DispatchBack(layer);
    // After a back the layer found above may be closed, so no other key is handled in that frame.
    if (!layer.navigable || !keys.any || keys.back) return;
    g_ringForKeys = 1;
    _settleFrames = 0;
    if (!_focused) {  // the first key shows where the focus starts
        Take(PreferredOf(layer));
        return;
    }
    if (keys.submit)
        _focused->OnSubmit();
    else if (keys.tab != 0)
        Tab(keys.tab, layer);
    else if (keys.move != Vec2i{})
        Move(keys.move, layer);
}

void FocusNavigator::Place(RectTransform* marker, const Selectable* over) const {
    if (!marker) return;
    GameObject& o = marker->gameObject();
    const RectTransform* rt = over ? RectTransform::Of(over->gameObject()) : nullptr;
    const Canvas* canvas = rt ? marker->RootCanvas() : nullptr;
    if (!canvas) {
        if (o.ActiveSelf()) o.SetActive(false);
        return;
    }
    const Rect r = rt->ScreenRect();
    const float k = canvas->ScaleFactor();
    const Vec2 size = canvas->CanvasSize();
    const float m = markerOverhang;
    // Pixels become canvas units, kept the overhang away from the edges: on a canvas 1280 wide
    // with an overhang of 8, a widget from -20 to 100 gives 8 to 100. The std::max calls keep each
    // upper bound at or above its lower one, which std::clamp requires.
    const float x0 = std::clamp(r.x / k, m, std::max(m, size.x - m));
    const float y0 = std::clamp(r.y / k, m, std::max(m, size.y - m));
    const float x1 = std::clamp(r.XMax() / k, x0, std::max(x0, size.x - m));
    const float y1 = std::clamp(r.YMax() / k, y0, std::max(y0, size.y - m));
    marker->SetAnchorsAndPivot({0, 0});
    marker->anchoredPosition = {x0, y0};
    marker->sizeDelta = {x1 - x0, y1 - y0};
    if (!o.ActiveSelf()) o.SetActive(true);
}

void FocusNavigator::LateUpdate() {
    Place(ring, RingShown() ? _focused : nullptr);
    // The hovered widget is tested again each frame, as it may be disabled while the mouse rests
    // on it. Where the ring already shows, the glow gives way.
    const bool hover = _hovered && _hovered->Interactable() && _hovered->IsActiveAndEnabled() &&
                       !(_hovered == _focused && RingShown());
    Place(hoverGlow, hover ? _hovered : nullptr);
}

}  // namespace eng::ui
