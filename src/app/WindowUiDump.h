#pragma once
// A debugging aid of the window: while the environment variable TG_UI_DUMP names a file, the
// visible UI is written there as JSON whenever it changes, and at exit: the screen's name, the
// window size, and each drawn widget's object path, text, rectangle (window pixels, origin
// top-left) and whether it takes clicks. The window tests find their buttons through it.
#include <memory>
#include <string>

namespace eng {
class Engine;
}

namespace tg {

class WindowUiDump {
public:
    // Null unless TG_UI_DUMP is set.
    static std::unique_ptr<WindowUiDump> FromEnvironment();
    explicit WindowUiDump(std::string path) : _path(std::move(path)) {}

    // Writes the file when the UI differs from the last one written.
    void Write(eng::Engine& engine);

private:
    std::string _path;
    std::string _last;
};

}  // namespace tg
