/*
 * Turns the recorded steps into script text, with each header line as a "#" comment that
 * InputScript::Parse skips.
 */
#include "app/InputRecorder.h"

#include "engine/Files.h"

namespace tg {

std::string InputRecorder::ToText() const {
    std::string text;
    for (const std::string& line : _header) text += "# " + line + "\n";
    return text + _script.ToText();
}

bool InputRecorder::WriteTo(const std::string& path, std::string* error) const {
    return eng::Files::System().WriteFileAtomic(path, ToText(), error);
}

}  // namespace tg
