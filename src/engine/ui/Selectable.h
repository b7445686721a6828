#pragma once
// Base of the interactive widgets: tracks hover and press and tints the target graphic with
// the colour of its state (normal, highlighted, pressed, disabled), fading over fadeDuration.
#include "engine/Component.h"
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

protected:
    bool IsPressed() const { return _pressCount > 0; }
    void ApplyTint(bool instant);

private:
    bool _interactable = true;
    int _hoverCount = 0;
    int _pressCount = 0;
    Color _fadeFrom;
    Color _fadeTo;
    float _fadeTime = 0;
    bool _fading = false;
};

}  // namespace eng::ui
