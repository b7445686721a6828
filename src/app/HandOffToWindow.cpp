/*
 * Swaps the running process for the window program in the same folder. The folder is taken from
 * the /proc/self/exe link, which holds also when the program was found through PATH; argv[0] is
 * only the fallback.
 */
#include "app/HandOffToWindow.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace tg {

namespace {

constexpr const char* kWindowProgram = "tumblegrot-window";

// The folder of the running program, where the window program lies too.
std::filesystem::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path();
    return std::filesystem::absolute(argv0 ? argv0 : "", ec).parent_path();
}

}  // namespace

int HandOffToWindowGame(char** argv) {
    const std::string window = (ProgramFolder(argv[0]) / kWindowProgram).string();
    // Given a full path, execv searches no PATH; on success nothing below runs.
    execv(window.c_str(), argv);
    std::cerr << "tumblegrot: cannot start the game's window program " << window << ": " << std::strerror(errno)
              << "\n";
    return 2;
}

}  // namespace tg
