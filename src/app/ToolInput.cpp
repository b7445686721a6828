/*
 * Reads a file or stream named on the command line into one string, in chunks until the end, since
 * a pipe has no length to ask for. Each failure goes through one helper that words the message and
 * returns nothing, and every return after a successful open closes the descriptor first.
 */
#include "app/ToolInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Printable.h"

namespace tg {

std::optional<std::string> ReadToolInput(const std::string& path, const std::string& what, std::string& error,
                                         size_t maxBytes) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        error = "cannot read " + what + " file '" + eng::Printable(path) + "': " + why;
        return std::nullopt;
    };
    // Blocking on purpose: a pipe's writer may come later, as a shell's does.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("it is a folder");
    }
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close, which may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        if (n == 0) break;
        // Tested before appending, so data never outgrows maxBytes; exactly maxBytes still passes.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            const bool mib = maxBytes % (size_t{1} << 20) == 0;
            return fail("it holds more than " + std::to_string(mib ? maxBytes >> 20 : maxBytes) +
                        (mib ? " MiB" : " bytes"));
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

}  // namespace tg
