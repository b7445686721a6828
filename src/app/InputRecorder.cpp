/*
 * Turns a recording into script text, header lines first as comments.
 */
#include "app/InputRecorder.h"

namespace tg {

std::string InputRecorder::ToText() const {
    std::string text;
    for (const std::string& line : _header) text += "# " + line + "\n";
    return text + _script.ToText();
}

}  // namespace tg
