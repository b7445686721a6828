/*
 * Reads a file, pipe or terminal whole into memory, up to a byte limit, while a second thread may
 * speak up if the first byte is late. The watch starts before the open, because opening a pipe can
 * itself block until a writer comes. The first byte ends it, and on every other way out the
 * destructor does. The caller's note runs on the watch thread, so it must not rely on being on the
 * reading one.
 */
#include "app/ToolInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Printable.h"

namespace tg {

namespace {

// Says once what the read waits for, when no byte has come after a while; quiet otherwise.
class WaitNote {
public:
    WaitNote(const std::function<void(const std::string&)>& note, std::string text, double seconds) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        if (!note) return;
        _watch = std::thread([this, note, text = std::move(text), seconds] {
            std::unique_lock lock(_mutex);
            // The wait gives back the flag, so false means the time ran out without Done. Checking
            // the flag also covers a Done that came before the wait began, and wake-ups without
            // cause.
            if (!_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _done; })) note(text);
        });
#else
        (void)note, (void)text, (void)seconds;
#endif
    }
    ~WaitNote() { Done(); }
    // The first byte came, or the read ended: nothing more is said.
    void Done() {
        {
            // The lock must be released before the join below: the watch thread needs the mutex to
            // leave its wait.
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _wake.notify_all();
        // After the first join the thread is no longer joinable, so calling this for each chunk
        // and again from the destructor does no harm.
        if (_watch.joinable()) _watch.join();
    }

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::thread _watch;
};

}  // namespace

std::optional<std::string> ReadToolInput(const std::string& path, const std::string& what, std::string& error,
                                         size_t maxBytes, const std::function<void(const std::string&)>& note,
                                         double noteAfterSeconds) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        error = "cannot read " + what + " file '" + eng::Printable(path) + "': " + why;
        return std::nullopt;
    };
    WaitNote waiting(note,
                     "waiting for the " + what + " from '" + eng::Printable(path) +
                         "': nothing has come yet (a pipe nobody writes to? Ctrl+C stops)",
                     noteAfterSeconds);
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
            // Taken before the close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        if (n == 0) break;
        waiting.Done();
        // Checked before appending, so data never grows past the limit; input of exactly maxBytes
        // still passes.
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            // A limit of 67108864 reads as "64 MiB", one of 1000 as "1000 bytes".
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
