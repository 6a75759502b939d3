#include "autoplay/lookahead.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "eng/log.hpp"

namespace autoplay {
namespace {

struct Running {
    pid_t pid = -1;
    int fd = -1;
    int index = 0;
};

bool readAll(int fd, void* into, size_t size) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// In the copy: run the trial, hand back its value, and leave without running any destructor or
// exit handler of the parent's objects (they are the parent's to close). noexcept: an exception
// must end the copy, never unwind it back into the parent's code as a second player.
[[noreturn]] void runCopy(int fd, int index, const std::function<double(int)>& trial) noexcept {
    const double value = trial(index);
    const ssize_t wrote = write(fd, &value, sizeof value);
    _exit(wrote == sizeof value ? 0 : 1);
}

void finish(Running& r, std::vector<double>& values) {
    double value = 0;
    if (readAll(r.fd, &value, sizeof value)) {
        values[static_cast<size_t>(r.index)] = value;
    } else {
        eng::logLine("autoplay", "a look-ahead copy ended without an answer (trial " + std::to_string(r.index) + ")");
    }
    close(r.fd);
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::vector<double> tryEach(int count, int jobs, const std::function<double(int)>& trial) {
    std::vector<double> values(static_cast<size_t>(count), -std::numeric_limits<double>::infinity());
    if (jobs < 1) jobs = 1;
    std::fflush(nullptr);  // nothing buffered may be written twice
    std::vector<Running> running;
    for (int i = 0; i < count || !running.empty();) {
        if (i < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                eng::logLine("autoplay", "no pipe for a look-ahead copy; trial " + std::to_string(i) + " skipped");
                ++i;
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                runCopy(fds[1], i, trial);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                eng::logLine("autoplay", "cannot fork a look-ahead copy; trial " + std::to_string(i) + " skipped");
                ++i;
                continue;
            }
            running.push_back({pid, fds[0], i});
            ++i;
            continue;
        }
        // Wait for the oldest copy: answers are kept by index, so the order does not matter.
        finish(running.front(), values);
        running.erase(running.begin());
    }
    return values;
}

}  // namespace autoplay
