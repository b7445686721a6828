#pragma once
// Outside bytes quoted in a message: a terminal shows them as they are, so a control byte
// (ESC starts a terminal command, NUL cuts the line short) or a stray byte of a binary file
// is written as \xNN instead, and a backslash as \\.
#include <string>
#include <string_view>

namespace eng {

// Printable ASCII kept, every other byte as \xNN (lower-case hex), "\" as "\\".
std::string Printable(std::string_view bytes);

}  // namespace eng
