#include "engine/Math.h"

#include <charconv>

namespace eng {

std::string Vec2i::ToString() const {
    // Every entity built names itself after its cell: one buffer, no temporaries on the way.
    char buf[32] = "(";
    size_t n = 1;
    n = static_cast<size_t>(std::to_chars(buf + n, buf + n + 11, x).ptr - buf);
    buf[n++] = ',';
    buf[n++] = ' ';
    n = static_cast<size_t>(std::to_chars(buf + n, buf + n + 11, y).ptr - buf);
    buf[n++] = ')';
    return std::string(buf, n);
}

}  // namespace eng
