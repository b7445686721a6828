#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

namespace {
constexpr double kFlingWindow = 0.15;  // seconds of a drag a release reads its speed from
}  // namespace

RectTransform* ScrollView::View() const { return viewport ? viewport : gameObject().GetComponent<RectTransform>(); }

// Screen pixels per unit of the content's anchoredPosition (its parent's space).
float ScrollView::PixelsPerUnit() const {
    if (!content) return 1;
    const RectTransform::Frame f = content->ComputeFrame();
    // anchoredPosition lives in the parent's space, so the content's own scale is divided out:
    // accumulated 1 with own 0.5 means a parent scale of 2. The result is never 0, so callers may
    // divide by it.
    const float own = content->transform().localScale.x;
    const float parentScale = own != 0 ? f.scale.x / own : 1.f;
    const float k = (f.canvas ? f.canvas->ScaleFactor() : 1.f) * parentScale;
    return k != 0 ? k : 1.f;
}

float ScrollView::HorizontalNormalizedPosition() const {
    const RectTransform* view = View();
    if (!content || !view) return 0;
    const Rect c = content->CanvasRect(), v = view->CanvasRect();
    const float range = c.w - v.w;
    // Content no wider than the view has no range to divide by, so the answer is just one end or
    // the other.
    if (range <= 0) return v.x > c.x ? 1.f : 0.f;
    // Content 1000 wide with its left edge 150 left of a 400 wide view gives 150 / 600 = 0.25.
    return (v.x - c.x) / range;
}

Vec2 ScrollView::Clamped(Vec2 position) const {
    const RectTransform* view = View();
    if (movementType != Movement::Clamped || !content || !view) return position;
    // How far the content may travel, measured with its current rect, then shifted.
    const Vec2 saved = content->anchoredPosition;
    content->anchoredPosition = position;
    const Rect c = content->CanvasRect(), v = view->CanvasRect();
    content->anchoredPosition = saved;
    const Canvas* canvas = content->RootCanvas();
    const float k = PixelsPerUnit() / (canvas ? canvas->ScaleFactor() : 1.f);  // canvas units per local unit
    // Along one side: a content no longer than the view keeps its start (left, or top) at the
    // view's; a longer one never shows a gap at either end.
    auto shift = [](float c0, float c1, float v0, float v1, bool fromEnd) {
        if (c1 - c0 <= v1 - v0) return fromEnd ? v1 - c1 : v0 - c0;
        if (c0 > v0) return v0 - c0;
        if (c1 < v1) return v1 - c1;
        return 0.f;
    };
    const float dx = horizontal ? shift(c.x, c.XMax(), v.x, v.XMax(), false) : 0.f;
    const float dy = vertical ? shift(c.y, c.YMax(), v.y, v.YMax(), true) : 0.f;
    return {position.x + (k != 0 ? dx / k : dx), position.y + (k != 0 ? dy / k : dy)};
}

void ScrollView::StopMovement() {
    _velocity = {0, 0};
    _gliding = false;
}

int ScrollView::ClampPage(int page) const { return std::clamp(page, 0, std::max(0, pageCount - 1)); }

int ScrollView::NearestPage() const {
    if (!content || pageWidth <= 0) return 0;
    return ClampPage(static_cast<int>(std::lround(-content->anchoredPosition.x / pageWidth)));
}

int ScrollView::Page() const { return _gliding ? _glideTo : NearestPage(); }

void ScrollView::GoToPage(int page, bool glide) {
    if (!content || pageWidth <= 0) return;
    _velocity = {0, 0};
    _glideTo = ClampPage(page);
    _gliding = glide;
    if (!glide) content->anchoredPosition.x = -static_cast<float>(_glideTo) * pageWidth;
}

Vec2 ScrollView::ReleaseVelocity() const {
    // From the frames of the drag's last 0.15 seconds (or its last two, where frames are
    // further apart): a finger that stopped before it lifted has left none.
    if (_samples.size() < 2) return {0, 0};
    const auto& [lastT, lastP] = _samples.back();
    const std::pair<double, Vec2>* from = &_samples[_samples.size() - 2];
    for (const auto& sample : _samples)
        if (lastT - sample.first <= kFlingWindow && sample.first < lastT) {
            from = &sample;
            break;
        }
    const double dt = lastT - from->first;
    return dt > 0 ? (lastP - from->second) / static_cast<float>(dt) : Vec2{0, 0};
}

int ScrollView::SettlePage() const {
    const float at = -content->anchoredPosition.x / pageWidth;  // in pages, fractional
    const Vec2 v = ReleaseVelocity();
    const float speedDp = std::fabs(v.x) * PixelsPerUnit() / Screen::PixelsPerDp();
    if (speedDp < flingDpPerSecond) return ClampPage(static_cast<int>(std::lround(at)));
    // Thrown: on to the next page the way it went (the content moves left towards later pages).
    return ClampPage(v.x < 0 ? static_cast<int>(std::floor(at)) + 1 : static_cast<int>(std::ceil(at)) - 1);
}

void ScrollView::Start() {
    if (content) _prevReported = _lastPosition = content->anchoredPosition;
    _havePrev = content != nullptr;
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    if (!content || !IsActiveAndEnabled()) return;
    _dragging = true;
    StopMovement();
    _dragStartContent = content->anchoredPosition;
    _dragStartPointer = e.pressPosition;  // the content stays under the finger
    _lastPosition = content->anchoredPosition;
    _samples.clear();
    // From the press: the content follows the finger from where it went down, and on a slow
    // frame a quick throw may have gone down one frame and begun its drag only at the next.
    _samples.emplace_back(std::min(e.pressTime, Time::unscaledTime), content->anchoredPosition);
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!_dragging || !content) return;
    // Measured from the drag's start rather than added per event, so movement lost to clamping
    // does not pile up as an offset.
    const Vec2 moved = (e.position - _dragStartPointer) / PixelsPerUnit();
    Vec2 target = _dragStartContent;
    if (horizontal) target.x += moved.x;
    if (vertical) target.y += moved.y;
    content->anchoredPosition = Clamped(target);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    if (!_dragging) return;
    _dragging = false;
    if (!content) return;
    // Where the last moves, which came with the lift, left the content.
    if (_samples.empty() || _samples.back().first < Time::unscaledTime)
        _samples.emplace_back(Time::unscaledTime, content->anchoredPosition);
    else
        _samples.back().second = content->anchoredPosition;
    if (pageWidth > 0) GoToPage(SettlePage());
}

void ScrollView::ReportMove() {
    if (!_havePrev) {
        _prevReported = content->anchoredPosition;
        _havePrev = true;
    }
    if (content->anchoredPosition == _prevReported) return;
    onValueChanged.Invoke(HorizontalNormalizedPosition());
    // Where the listeners left it: a content they held at an end has not moved on.
    _prevReported = content->anchoredPosition;
}

void ScrollView::FollowFocus() {
    const FocusNavigator* nav = FocusNavigator::Of(gameObject().GetScene());
    const Selectable* focused = nav ? nav->Focused() : nullptr;
    if (focused == _followed) return;
    _followed = focused;
    // A paged strip turns its pages by itself; a widget outside the content is not ours.
    if (!focused || pageWidth > 0 || _dragging) return;
    // The item of the list it lies in (a row with its caption), not only the widget.
    const Transform* item = &focused->transform();
    while (item && item->Parent() != &content->transform()) item = item->Parent();
    const RectTransform* view = View();
    const RectTransform* rt = item ? RectTransform::Of(item->gameObject()) : nullptr;
    if (!view || !rt) return;
    StopMovement();
    const Rect f = rt->CanvasRect(), v = view->CanvasRect();
    const Canvas* canvas = content->RootCanvas();
    const float k = PixelsPerUnit() / (canvas ? canvas->ScaleFactor() : 1.f);  // canvas units per local unit
    // The least shift that brings it whole into the view (its start first, where it is larger).
    auto shift = [](float f0, float f1, float v0, float v1) {
        if (f1 - f0 >= v1 - v0 || f0 < v0) return v0 - f0;
        return f1 > v1 ? v1 - f1 : 0.f;
    };
    Vec2 d{horizontal ? shift(f.x, f.XMax(), v.x, v.XMax()) : 0.f, 0.f};
    if (vertical) d.y = -shift(-f.YMax(), -f.y, -v.YMax(), -v.y);  // from the top down
    if (k != 0) d = d / k;
    content->anchoredPosition = Clamped(content->anchoredPosition + d);
}

void ScrollView::LateUpdate() {
    if (!content) return;
    FollowFocus();
    const float dt = Time::unscaledDeltaTime;
    if (_dragging) {
        ReportMove();
        _samples.emplace_back(Time::unscaledTime, content->anchoredPosition);
        while (_samples.size() > 2 && Time::unscaledTime - _samples[1].first > kFlingWindow) _samples.pop_front();
        if (dt > 0) {
            const Vec2 v = (content->anchoredPosition - _lastPosition) / dt;
            _velocity = _velocity + (v - _velocity) * Clamp01(dt * 10);
        }
    } else if (_gliding) {
        const float target = -static_cast<float>(_glideTo) * pageWidth;
        float& x = content->anchoredPosition.x;
        const float k = glideSeconds > 0 ? 1 - std::exp(-dt / glideSeconds) : 1.f;
        x += (target - x) * k;
        if (std::fabs(target - x) * PixelsPerUnit() < 0.5f) {
            x = target;
            _gliding = false;
        } else {
            RequestFrame();  // it glides on
        }
        ReportMove();
    } else if (inertia && pageWidth <= 0 && dt > 0 && _velocity.Length() > 1) {
        _velocity = _velocity * std::pow(decelerationRate, dt);
        Vec2 p = content->anchoredPosition;
        if (horizontal) p.x += _velocity.x * dt;
        if (vertical) p.y += _velocity.y * dt;
        const Vec2 clamped = Clamped(p);
        if (!(clamped == p)) _velocity = {0, 0};
        content->anchoredPosition = clamped;
        ReportMove();
        RequestFrame();  // it glides on
    } else {
        _velocity = {0, 0};
        ReportMove();
    }
    _lastPosition = content->anchoredPosition;
}

}  // namespace eng::ui
