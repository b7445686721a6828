#pragma once
// Base of the interactive widgets: tracks hover, press and the keyboard focus and tints the
// target graphic with the colour of its state (normal, highlighted, pressed, disabled),
// fading over fadeDuration. A focusable one can take the focus of the keys and the pad
// (FocusNavigator): Enter, Space or pad A submit it, and the arrows it does not use itself
// move the focus on.
#include <cstdint>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ColorBlock colors;
    Graphic* targetGraphic = nullptr;  // taken from the same object when left null
    bool focusable = false;            // the keys and the pad can move the focus to it

    // The widget has the keyboard focus (set by the scene's FocusNavigator).
    bool HasFocus() const { return _focused; }
    void SetFocused(bool on);
    // A direction key while it has the focus: true when the widget used it (a slider's left
    // and right), false to let the focus move on.
    virtual bool OnMove(Vec2i /*direction*/) { return false; }
    // Enter, Space or pad A while it has the focus.
    virtual void OnSubmit() {}

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    State CurrentState() const;
    Color StateColor(State s) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    ~Selectable() override;

protected:
    bool IsPressed() const { return _pressCount > 0; }
    void ApplyTint(bool instant);

private:
    friend class EnabledList<Selectable>;
    uint32_t _enabledSlot = UINT32_MAX;  // listed while enabled (EnabledList<Selectable>)
    bool _focused = false;
    bool _interactable = true;
    int _hoverCount = 0;
    int _pressCount = 0;
    Color _fadeFrom;
    Color _fadeTo;
    float _fadeTime = 0;
    bool _fading = false;
};

}  // namespace eng::ui
