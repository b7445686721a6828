#pragma once
// The game's window runs in a program of its own, tumblegrot-window beside this one, so that
// the headless tools start without loading the window's libraries (video, sound, fonts).

namespace tg {

// Replaces this process with the window program, giving it these arguments (argv[0] too);
// returns only when that fails, with the exit status after saying why on stderr.
int HandOffToWindowGame(char** argv);

}  // namespace tg
