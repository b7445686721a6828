#include "play/PlayHudLayout.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteIndex.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/PlayHud.h"

namespace tg {

namespace {

using eng::Vec2;
using eng::ui::RectTransform;

template <class T>
RectTransform* RectOf(const T* c) {
    return c ? RectTransform::Of(c->gameObject()) : nullptr;
}

RectTransform* RectOf(const eng::GameObject* o) { return o ? RectTransform::Of(*o) : nullptr; }

// The object a label sits on (a counter's background, a plate).
RectTransform* ParentRect(const eng::ui::Text* label) {
    const eng::Transform* parent = label ? label->transform().Parent() : nullptr;
    return parent ? RectTransform::Of(parent->gameObject()) : nullptr;
}

bool Active(const eng::GameObject* o) { return o && o->ActiveInHierarchy(); }

template <class T>
bool Active(const T* c) {
    return c && c->gameObject().ActiveInHierarchy();
}

bool HasText(const eng::ui::Text* t) { return Active(t) && !t->text.empty(); }

std::string TextOf(const eng::ui::Text* t) { return t ? t->text : std::string(); }

// Pivot and both anchors at a top corner of the parent, x and y measured inwards from it.
void AtTop(RectTransform* rt, bool fromRight, float x, float y, Vec2 size) {
    if (!rt) return;
    rt->SetAnchorsAndPivot({fromRight ? 1.f : 0.f, 1});
    rt->anchoredPosition = {fromRight ? -x : x, -y};
    rt->sizeDelta = size;
}

// A band across the parent whose top edge lies at y from the parent's bottom.
void BandFromTop(RectTransform* rt, float top, float height) {
    if (!rt) return;
    rt->SetAnchors({0, 0}, {1, 0});
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, top};
    rt->sizeDelta = {0, height};
}

// Centred across the parent, its top edge at y from the parent's bottom.
void CentredFromTop(RectTransform* rt, float top, Vec2 size) {
    if (!rt) return;
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, top};
    rt->sizeDelta = size;
}

int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The first child's rect and image of a button or counter: its icon.
eng::ui::Image* IconOf(const eng::GameObject* o) {
    if (!o) return nullptr;
    for (eng::Transform* child : o->transform().Children())
        if (auto* img = child->gameObject().GetComponent<eng::ui::Image>(); img && !img->sprite.empty()) return img;
    return nullptr;
}

}  // namespace

float PlayHudLayout::TextWidth(const std::string& text, float size) {
    // DejaVu Sans, in ems: capitals and digits about 0.7 wide, small letters 0.58, spaces 0.32.
    float longest = 0, line = 0;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            line = 0;
            continue;
        }
        if ((u & 0xC0) == 0x80) continue;  // inside a UTF-8 letter
        line += c == ' ' ? 0.32f : (std::isupper(u) || std::isdigit(u) || u >= 0x80) ? 0.72f : 0.58f;
        longest = std::max(longest, line);
    }
    return longest * size;
}

PlayHudLayout::Inputs PlayHudLayout::Read() const {
    const PlayHudWidgets& w = _w;
    Inputs in;
    in.canvas = w.Canvas->CanvasSize();
    in.scaleFactor = w.Canvas->ScaleFactor();
    const float s = w.HudGroup ? w.HudGroup->transform().localScale.x : 1.f;
    in.hudScale = s > 0 ? s : 1.f;
    in.title = TextOf(w.LevelTitleText);
    in.hint = TextOf(w.ItemHintText);
    in.tryLine = TextOf(w.TryAgainLine);
    in.continueLine = TextOf(w.ContinueLine);
    in.extraLine = TextOf(w.ExtraLifeLine);
    in.replayLine = TextOf(w.ReplayLine);
    in.nextLine = TextOf(w.NextLevelLine);
    const bool shown[] = {Active(w.PerfectWinDisplay),
                          Active(w.ItemHint),
                          Active(w.FpsText),
                          Active(w.GamePausedDisplay),
                          Active(w.GameOverDisplay),
                          Active(w.DeathDisplay),
                          Active(w.LevelWonDisplay),
                          HasText(w.GameOverCauseText),
                          HasText(w.DeathLivesText),
                          HasText(w.LevelWonLineText),
                          Active(w.TryAgainButton),
                          Active(w.ContinueButton),
                          Active(w.RewardedVideoExtraLifeButton),
                          Active(w.ExitButton),
                          Active(w.OptionsButton),
                          Active(w.ReplayButton),
                          Active(w.NextLevelButton)};
    for (size_t i = 0; i < std::size(shown); ++i)
        if (shown[i]) in.shown |= 1u << i;
    // The controls' top edge: the band above it is free for banners.
    for (RectTransform* rt : {RectOf(w.InputJoystick), RectOf(w.ItemButton), RectOf(w.ActionButton)})
        if (rt && rt->gameObject().ActiveInHierarchy())
            in.controlsTop = std::max(in.controlsTop, rt->CanvasRect().YMax() - w.Canvas->Origin().y);
    return in;
}

void PlayHudLayout::Arrange() {
    if (!_w.Canvas) return;
    const Inputs in = Read();
    if (_arranged && in == _last) return;
    _arranged = true;
    _last = in;
    const float s = in.hudScale;
    // The group covers the screen at its scale: corners stay corners, sizes shrink.
    const Vec2 group{in.canvas.x / s, in.canvas.y / s};
    if (RectTransform* g = _w.HudGroup) {
        g->SetAnchors({0, 0}, {1, 1});
        g->pivot = {0, 0};
        g->anchoredPosition = {0, 0};
        g->sizeDelta = {group.x - in.canvas.x, group.y - in.canvas.y};
    }
    PlaceTopBar(in, group);
    PlaceMiddle(in);
}

void PlayHudLayout::PlaceIcon(RectTransform* icon, const std::string& sprite, float wanted, float room,
                              float pixelsPerUnit) const {
    if (!icon) return;
    float size = wanted;
    // Drawn below its own pixels a pixel-art icon loses whole rows of them: take what room
    // the button leaves first.
    if (Sprites && pixelsPerUnit > 0)
        if (const eng::SpriteRect* r = Sprites->Find(sprite); r && r->w > 0) {
            const float own = static_cast<float>(std::max(r->w, r->h)) / pixelsPerUnit;
            if (wanted < own) size = std::min(own, room);
        }
    icon->sizeDelta = {size, size};
}

void PlayHudLayout::PlaceTopBar(const Inputs& in, Vec2 group) {
    const PlayHudWidgets& w = _w;
    const float ppu = in.scaleFactor * in.hudScale;
    const bool perfect = in.shown & 1u;
    const bool exit = Active(w.ExitButton), options = Active(w.OptionsButton);
    const int buttons = 1 + (exit ? 1 : 0) + (options ? 1 : 0);
    const float buttonsW = static_cast<float>(buttons) * ICON_BUTTON + static_cast<float>(buttons - 1) * GAP;
    const float leftW = MARGIN + DIAMONDS_W + GAP + LIVES_W;
    const float oneRowRight = MARGIN + buttonsW + GAP + TIMER_W;
    const float titleRoom = group.x - leftW - oneRowRight - 2 * GAP;
    // Two rows while both counters and the buttons fit across; narrower (a small phone held
    // upright), three: lives and buttons, diamonds and timer, then the title.
    _rows = titleRoom >= TITLE_MIN ? 1 : leftW + GAP + buttonsW + MARGIN <= group.x ? 2 : 3;
    _twoRows = _rows > 1;

    const float counterY = MARGIN + (ROW - COUNTER_H) / 2;
    const float row2 = MARGIN + ROW + GAP, row3 = row2 + ROW + GAP;
    float diamondsW = DIAMONDS_W;
    if (_rows == 3) {
        diamondsW = std::max(COUNTER_H * 2, std::min(DIAMONDS_W, group.x - 2 * MARGIN - GAP - TIMER_W));
        AtTop(ParentRect(w.LivesText), false, MARGIN, counterY, {LIVES_W, COUNTER_H});
        AtTop(ParentRect(w.DiamondsCollectedText), false, MARGIN, row2 + (ROW - COUNTER_H) / 2, {diamondsW, COUNTER_H});
        AtTop(RectOf(w.PerfectWinDisplay), false, MARGIN, row3, {diamondsW, TAG_H});
    } else {
        AtTop(ParentRect(w.DiamondsCollectedText), false, MARGIN, counterY, {DIAMONDS_W, COUNTER_H});
        AtTop(ParentRect(w.LivesText), false, MARGIN + DIAMONDS_W + GAP, counterY, {LIVES_W, COUNTER_H});
        AtTop(RectOf(w.PerfectWinDisplay), false, MARGIN, row2, {DIAMONDS_W, TAG_H});
    }
    float x = MARGIN;
    for (const eng::ui::Button* b : {w.PauseButton, w.OptionsButton, w.ExitButton}) {
        if (!Active(b)) continue;
        AtTop(RectOf(b), true, x, MARGIN, {ICON_BUTTON, ICON_BUTTON});
        if (eng::ui::Image* icon = IconOf(&b->gameObject()))
            PlaceIcon(RectOf(icon), icon->sprite, 44, ICON_BUTTON - 4, ppu);
        x += ICON_BUTTON + GAP;
    }
    for (const eng::ui::Text* label : {w.DiamondsCollectedText, w.LivesText, w.TimerText})
        if (RectTransform* bg = ParentRect(label))
            if (eng::ui::Image* icon = IconOf(&bg->gameObject()))
                PlaceIcon(RectOf(icon), icon->sprite, COUNTER_H - 16, COUNTER_H - 8, ppu);

    // The title on its plate, as wide as its longest line wants, within the room it has.
    const int lines = LineCount(in.title);
    const float titleH = static_cast<float>(lines) * TITLE_SIZE * 1.2f + 12;
    const float wanted = std::max(160.f, TextWidth(in.title, TITLE_SIZE) + 28);
    float bottom = MARGIN + ROW;
    RectTransform* plate = ParentRect(w.LevelTitleText);
    if (_rows == 1) {
        AtTop(ParentRect(w.TimerText), true, MARGIN + buttonsW + GAP, counterY, {TIMER_W, COUNTER_H});
        const float from = leftW + GAP, to = group.x - oneRowRight - GAP;
        const float width = std::min(wanted, to - from);
        // Centred on the screen when it fits there, else in the room between the two ends.
        const float left = std::clamp(group.x / 2 - width / 2, from, to - width);
        AtTop(plate, false, left, MARGIN, {width, titleH});
        bottom = std::max(bottom, MARGIN + titleH);
        if (perfect) bottom = std::max(bottom, row2 + TAG_H);
    } else if (_rows == 2) {
        AtTop(ParentRect(w.TimerText), true, MARGIN, row2 + (ROW - COUNTER_H) / 2, {TIMER_W, COUNTER_H});
        const float from = MARGIN + (perfect ? DIAMONDS_W + GAP : 0), to = group.x - MARGIN - TIMER_W - GAP;
        const float width = std::min(wanted, to - from);
        AtTop(plate, false, from, row2, {width, titleH});
        bottom = std::max({bottom, row2 + ROW, row2 + titleH});
    } else {
        AtTop(ParentRect(w.TimerText), true, MARGIN, row2 + (ROW - COUNTER_H) / 2, {TIMER_W, COUNTER_H});
        const float from = MARGIN + (perfect ? diamondsW + GAP : 0), to = group.x - MARGIN;
        const float width = std::min(wanted, to - from);
        AtTop(plate, false, from, row3, {width, titleH});
        bottom = std::max({row2 + ROW, row3 + titleH, perfect ? row3 + TAG_H : 0.f});
    }
    if (plate) plate->gameObject().SetActive(!in.title.empty());
    if (_rows == 3 && in.title.empty() && !perfect) bottom = row2 + ROW;
    // What always covers the cave: the bar with its title, not the tag of a perfect win.
    const float barRows = _rows == 3   ? std::max(row2 + ROW, row3 + titleH)
                          : _rows == 2 ? std::max({MARGIN + ROW, row2 + ROW, row2 + titleH})
                                       : std::max(MARGIN + ROW, MARGIN + titleH);
    _barBottom = barRows * in.hudScale;

    // The item hint under the bar, on one line when it fits, else two.
    if (RectTransform* hint = RectOf(w.ItemHint)) {
        const float room = group.x - 2 * MARGIN;
        const float textW = TextWidth(in.hint, HINT_SIZE) + 32;
        const bool wraps = textW > room;
        const float h = wraps ? 2 * HINT_SIZE * 1.25f + 14 : HINT_SIZE * 1.25f + 14;
        CentredFromTop(hint, group.y - bottom - GAP, {std::min(textW, room), h});
        if (in.shown & 2u) bottom += GAP + h;
    }
    _topBarBottom = bottom * in.hudScale;
}

void PlayHudLayout::FitHeadline(const eng::GameObject* banner, float width) {
    for (eng::Transform* child : banner->transform().Children()) {
        auto* text = child->gameObject().GetComponent<eng::ui::Text>();
        if (!text) continue;
        auto [it, fresh] = _headlineSizes.try_emplace(text, text->fontSize);
        const float wide = TextWidth(text->text, 1);
        // A narrow phone takes a smaller headline rather than one broken over two lines.
        text->fontSize = wide > 0 ? std::min(it->second, width / wide) : it->second;
        return;
    }
}

std::vector<eng::Rect> PlayHudLayout::CaveAreas(bool touchControls) const {
    if (!_w.Canvas || !_arranged) return {};
    const Vec2 canvas = _last.canvas;
    const float scale = _w.Canvas->ScaleFactor();
    const float below = canvas.y - _barBottom;  // the height left under the bar
    std::vector<eng::Rect> areas{{0, 0, canvas.x, below}};
    if (touchControls) {
        // The controls sit in the bottom corners (which one is which depends on the hand).
        float top = 0, left = 0, right = canvas.x;
        for (RectTransform* rt : {RectOf(_w.InputJoystick), _w.InputButtonsGroup}) {
            if (!rt) continue;
            const eng::Rect r = rt->CanvasRect();
            top = std::max(top, r.YMax());
            if (r.x + r.w / 2 < canvas.x / 2)
                left = std::max(left, r.XMax());
            else
                right = std::min(right, r.x);
        }
        areas = {{0, top, canvas.x, below - top}, {left, 0, right - left, below}};
    }
    for (eng::Rect& a : areas) a = {a.x * scale, a.y * scale, a.w * scale, a.h * scale};
    return areas;
}

void PlayHudLayout::PlaceMiddle(const Inputs& in) {
    const PlayHudWidgets& w = _w;
    float top = in.canvas.y - _topBarBottom - GAP;
    if (RectTransform* fps = RectOf(w.FpsText)) {
        AtTop(fps, false, MARGIN, _topBarBottom + GAP, {320, 26});
        if (in.shown & 4u) top -= 26 + GAP;
    }
    const float bottom = (in.controlsTop > 0 ? in.controlsTop : 0) + MARGIN;

    // Banners from the top of the band down, buttons from its bottom up: the middle of the
    // screen, where the camera keeps the hero, stays as clear as the room allows.
    struct Banner {
        eng::GameObject* obj;
        const eng::ui::Text* line;
        float height;
    };
    const Banner banners[] = {{w.GamePausedDisplay, nullptr, PAUSED_H},
                              {w.GameOverDisplay, w.GameOverCauseText, BANNER_H},
                              {w.DeathDisplay, w.DeathLivesText, BANNER_H},
                              {w.LevelWonDisplay, w.LevelWonLineText, BANNER_H}};
    float y = top;
    for (const Banner& b : banners) {
        if (!Active(b.obj)) continue;
        FitHeadline(b.obj, in.canvas.x - 2 * MARGIN);
        const float h = b.height + (HasText(b.line) ? BANNER_LINE_H : 0);
        BandFromTop(RectOf(b.obj), y, h);
        y -= h + GAP;
    }

    struct Choice {
        eng::ui::Button* button;
        const eng::ui::Text* line;
    };
    // In reading order: the choices of a death, then of a win (the level again, the way out,
    // the next level), then the video of a game over.
    const Choice choices[] = {{w.TryAgainButton, w.TryAgainLine},
                              {w.ReplayButton, w.ReplayLine},
                              {w.ContinueButton, w.ContinueLine},
                              {w.NextLevelButton, w.NextLevelLine},
                              {w.RewardedVideoExtraLifeButton, w.ExtraLifeLine}};
    const float choiceH = BUTTON_H + 4 + BUTTON_LINE_H;
    auto lineWidth = [](const Choice& c) { return std::max(BUTTON_W, TextWidth(TextOf(c.line), 18) + 24); };
    int count = 0;
    float rowW = 0;
    for (const Choice& c : choices) {
        if (!Active(c.button)) continue;
        rowW += (count > 0 ? GAP : 0) + lineWidth(c);
        ++count;
    }
    // Side by side where the screen is wide enough for all of them, else one above the other.
    const bool inRow = count > 1 && rowW + 2 * MARGIN <= in.canvas.x;
    const float blockH =
        inRow ? choiceH : static_cast<float>(count) * choiceH + static_cast<float>(std::max(0, count - 1)) * GAP;
    // Near the band's bottom: a quarter of the room left between them and the banners below them.
    const float spare = std::max(0.f, y - bottom - blockH);
    float yb = bottom + blockH + spare * 0.25f;
    float x = -rowW / 2;  // from the middle of the screen
    for (const Choice& c : choices) {
        if (!Active(c.button)) continue;
        RectTransform* rt = RectOf(c.button);
        CentredFromTop(rt, yb, {BUTTON_W, BUTTON_H});
        if (inRow && rt) {
            rt->anchoredPosition.x = x + lineWidth(c) / 2;
            x += lineWidth(c) + GAP;
        }
        if (RectTransform* plate = ParentRect(c.line)) {
            plate->SetAnchors({0.5f, 0}, {0.5f, 0});
            plate->pivot = {0.5f, 1};
            plate->anchoredPosition = {0, -4};
            plate->sizeDelta = {lineWidth(c), BUTTON_LINE_H};
            plate->gameObject().SetActive(!TextOf(c.line).empty());
        }
        if (!inRow) yb -= choiceH + GAP;
    }
}

}  // namespace tg
