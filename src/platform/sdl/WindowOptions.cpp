/*
 * Turns command-line arguments into window settings. Flags builds a table whose entries write
 * straight into the given options, so that object must outlive the table and stay where it is.
 * Parse fills a fresh object through such a table, and Settle then adds what the given flags
 * imply, which has to wait until all of them are read.
 */
#include "platform/sdl/WindowOptions.h"

#include <charconv>

namespace eng::sdl {

namespace {

// The number must fill the whole string: "720p" stops at the p, before end, and an overflowing
// value sets ec.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides whole numbers within what a window can be.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    if (!ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

std::vector<Flag> WindowOptions::Flags(WindowOptions& o) {
    auto size = [&o](const std::string& value, std::string& error) {
        // Parsed into locals, so that a refused value leaves the size in o as it was.
        int w = 0, h = 0;
        if (!ParseSize(value, w, h)) {
            error = "--window expects WxH between 64 and 16384, got " + value;
            return false;
        }
        o.width = w;
        o.height = h;
        return true;
    };
    return {
        Flag::Custom("--window", "WxH", size, "size of the window in pixels (default 1280x720)"),
        Flag::Switch("--fullscreen", &o.fullscreen, "fill the screen (F11 switches while playing)"),
        Flag::Text("--data-dir", "DIR", &o.dataDir, "folder of the player's options and progress"),
        Flag::Text("--assets", "DIR", &o.assetsDir, "folder of the game data (default: assets next to the program)"),
        Flag::Text("--screenshot", "FILE", &o.screenshotPath, "save the last frame drawn as a PNG"),
        Flag::Int("--frames", "N", 1, 1'000'000'000, &o.frames, "quit after N frames (default with --screenshot: 1)"),
        Flag::Int("--dpi", "N", 40, 2000, &o.dpi,
                  "the display's density in dots per inch, for touch and text sizes (160: one dp a pixel; default: "
                  "the system's)"),
    };
}

void WindowOptions::Settle() {
    // Zero means no count was given; one set by --frames is kept.
    if (!screenshotPath.empty() && frames == 0) frames = 1;
}

ParsedWindowOptions WindowOptions::Parse(const std::vector<std::string>& args) {
    WindowOptions o;
    ArgParser parser;
    parser.Group("", Flags(o));
    const ParsedArgs parsed = parser.Parse(args);
    if (!parsed.ok) return {std::nullopt, parsed.error};
    o.Settle();
    return {o, {}};
}

}  // namespace eng::sdl
