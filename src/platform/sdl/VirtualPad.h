#pragma once
// A game controller of SDL's own making (a virtual joystick), driven by a file a test appends
// commands to, so that the window's whole controller path is played without a device. One
// command a frame, one a line: "press NAME", "release NAME", "tap NAME" (pressed this frame,
// let go the next), "stick X Y" (the left stick, each -1..1, y up); NAME is a, b, x, y, start,
// back, up, down, left or right. Asked for by the window's TG_TEST_VIRTUAL_PAD=FILE.
#include <SDL.h>

#include <deque>
#include <string>

namespace eng::sdl {

class VirtualPad {
public:
    // Attaches the controller; Ok() tells whether SDL gave one.
    explicit VirtualPad(std::string scriptPath);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ok() const { return _joystick != nullptr; }
    // Before the frame's events: the next command of the file, if one has come.
    void Poll();

private:
    void Run(const std::string& line);
    bool SetButton(const std::string& name, bool down);

    std::string _path;
    SDL_Joystick* _joystick = nullptr;
    int _index = -1;
    long _readTo = 0;                // bytes of the file taken so far
    std::string _partial;            // a line not yet ended
    std::deque<std::string> _lines;  // complete lines not yet run
    std::string _release;            // the button a tap lets go next frame
};

}  // namespace eng::sdl
