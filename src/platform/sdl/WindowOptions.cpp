#include "platform/sdl/WindowOptions.h"

#include <charconv>

namespace eng::sdl {

namespace {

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

const char* WindowOptions::Usage() {
    return "window options: --window WxH  --fullscreen  --data-dir DIR  --assets DIR  "
           "--screenshot FILE  --frames N\n";
}

ParsedWindowOptions WindowOptions::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

ParsedWindowOptions WindowOptions::Parse(const std::vector<std::string>& args) {
    ParsedWindowOptions result;
    WindowOptions o;
    auto fail = [&](const std::string& why) {
        result.options.reset();
        result.error = why;
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue =
            a == "--window" || a == "--data-dir" || a == "--assets" || a == "--screenshot" || a == "--frames";
        if (!takesValue) {
            if (a == "--fullscreen")
                o.fullscreen = true;
            else
                result.rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--window") {
            if (!ParseSize(v, o.width, o.height)) return fail("--window expects WxH between 64 and 16384, got " + v);
        } else if (a == "--frames") {
            if (!ParseInt(v, o.frames) || o.frames < 1) return fail("--frames expects a whole number >= 1, got " + v);
        } else if (v.empty()) {
            return fail(a + " needs a value");
        } else if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--assets") {
            o.assetsDir = v;
        } else {
            o.screenshotPath = v;
        }
    }
    // A screenshot without a frame count is of the first frame.
    if (!o.screenshotPath.empty() && o.frames == 0) o.frames = 1;
    result.options = o;
    return result;
}

}  // namespace eng::sdl
