#pragma once
// Turns SDL events into the engine's input state: keys, mouse, touches with phases, and the
// game controller. Coordinates are the renderer's output pixels, origin bottom-left. The
// mouse events SDL makes from touches (and the touches it makes from the mouse) are dropped
// so nothing counts twice.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/Input.h"

namespace eng::sdl {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in points and output size in pixels, for the high-DPI conversion.
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    // True when the event was input (consumed).
    bool Handle(const SDL_Event& e);
    // After the frame's events: hands the touches of this frame to Input.
    void Publish();

    static Key MapKey(SDL_Scancode sc);
    static Key MapLetterKey(SDL_Keycode key);
    static bool MapMouseButton(Uint8 sdlButton, MouseButton& out);
    static bool MapPadButton(Uint8 sdlButton, PadButton& out);

private:
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 reported;       // position given to the game last frame
        Vec2 pressed;        // where it went down: what the press is reported at
        bool began = false;  // not yet reported as began
        bool ended = false;  // lifted; reported as ended once began was seen
        bool moved = false;
    };
    Vec2 FromNormalized(float x, float y) const;
    Vec2 FromWindow(int x, int y) const;
    int FreeFingerId() const;
    void UpdateStick();

    int _winW = 1, _winH = 1, _pixW = 1, _pixH = 1;
    std::map<SDL_FingerID, Finger> _fingers;
    Finger _mouse;  // the mouse as finger -1 while its left button is held
    bool _mouseDown = false;
    bool _mouseActive = false;
    // A press that came before the last release was reported (two clicks in one slow frame):
    // it begins once that release has been, so the two stay two clicks, not one drag.
    std::optional<Finger> _mouseNext;
    // The finger the mouse moves now: the waiting press, else the one reported.
    Finger& MouseFinger() { return _mouseNext ? *_mouseNext : _mouse; }
    std::vector<SDL_GameController*> _pads;
    Vec2 _stickRaw;
};

}  // namespace eng::sdl
