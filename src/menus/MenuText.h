#pragma once
// The menus' authored texts are shown as they stand, so a file's text must be one a label
// can draw.
#include <string>

namespace tg {

// Whole UTF-8 characters and no control character but the line break (labels break there).
bool IsShowableText(const std::string& text);

}  // namespace tg
