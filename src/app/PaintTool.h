#pragma once
// `tumblegrot paint --level FILE --brush entity|chance (--cell X,Y | --box X,Y,W,H) [--seed S]`
// with the brush's settings as flags: applies an authoring brush to a level file and writes
// the level back in place (atomically). Cells are the game's: x from the left, y from the
// bottom row (0) up.
#include <ostream>
#include <string>
#include <vector>

namespace tg {

// "tumblegrot paint --level FILE ...", for the usage lines of every tool.
std::string PaintToolSynopsis();
std::string PaintToolHelp();

// args: the words after "paint". Returns the exit status: 0 written, 2 bad arguments or files
// (message on err), 1 the level could not be written back.
int RunPaintTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tg
