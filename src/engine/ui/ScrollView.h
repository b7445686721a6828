#pragma once
// A view that scrolls its content object sideways by dragging, with inertia after release.
// onValueChanged runs in LateUpdate of each frame in which the content moved, whether by
// a drag, by inertia or by code setting the content's anchoredPosition; its argument is the
// horizontal position, 0 with the content's left edge at the viewport's left edge and 1
// with its right edge at the viewport's right edge. A listener may move the content back
// (keep it within bounds): the view goes on from where the listener left it.
//
// With pages (pageWidth > 0, pageCount pages side by side, page i with the content at
// x = -i * pageWidth) a released drag glides to a page instead of coasting: the nearest one,
// or the next one in the direction of a fling faster than flingDpPerSecond.
#include <deque>
#include <utility>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class Selectable;

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's rect
    bool horizontal = true;
    bool vertical = false;
    Movement movementType = Movement::Unrestricted;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float pageWidth = 0;              // content units; 0: no pages
    int pageCount = 0;
    float flingDpPerSecond = 300;
    float glideSeconds = 0.08f;  // the time a glide takes to cover most (63%) of its way
    Event<float> onValueChanged;

    float HorizontalNormalizedPosition() const;
    Vec2 Velocity() const { return _velocity; }
    // Stops a coast or a glide where the content stands.
    void StopMovement();

    // The page the content stands nearest to, or the one it glides to.
    int Page() const;
    // Glides to that page (kept between the first and the last), or jumps there.
    void GoToPage(int page, bool glide = true);
    bool IsGliding() const { return _gliding; }

    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    RectTransform* View() const;
    Vec2 Clamped(Vec2 position) const;
    float PixelsPerUnit() const;
    int NearestPage() const;
    int ClampPage(int page) const;
    // The page a released drag settles on.
    int SettlePage() const;
    // How fast the content went over the drag's last moments, content units a second.
    Vec2 ReleaseVelocity() const;
    // Raises onValueChanged when the content moved since it was last reported.
    void ReportMove();
    // A widget of the content that has just taken the focus of the keys is scrolled into view,
    // with the item of the content it lies in.
    void FollowFocus();

    bool _dragging = false;
    Vec2 _dragStartContent;
    Vec2 _dragStartPointer;
    Vec2 _velocity;                                // content units per second
    std::deque<std::pair<double, Vec2>> _samples;  // the drag's recent positions, with their times
    Vec2 _lastPosition;
    Vec2 _prevReported;
    bool _havePrev = false;
    bool _gliding = false;
    int _glideTo = 0;
    const Selectable* _followed = nullptr;  // the focused widget last seen
};

}  // namespace eng::ui
