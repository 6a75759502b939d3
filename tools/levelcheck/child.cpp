#include "child.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace levelcheck {
namespace {

/// Past this a "line" is garbage that would only grow without end; it is cut and handed on.
constexpr std::size_t MAX_LINE = 1 << 20;

/// posix_spawn attributes and file actions, freed on every path out.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

void prepare(SpawnSetup& s, int writeEnd, const std::string& stderrPath) {
    // The child starts clean whatever this process blocks or ignores, and in its own group so that a
    // timeout can kill the look-ahead processes it starts along with it.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&s.attr, &none);
    posix_spawnattr_setsigdefault(&s.attr, &all);
    posix_spawnattr_setpgroup(&s.attr, 0);
    posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_addopen(&s.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&s.actions, writeEnd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&s.actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

}  // namespace

std::optional<Child> Child::spawn(const std::vector<std::string>& argv, const std::filesystem::path& stderrPath,
                                  std::string& error, int& errorCode) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        errorCode = errno;
        error = std::string("cannot make a pipe: ") + std::strerror(errorCode);
        return std::nullopt;
    }
    SpawnSetup setup;
    prepare(setup, ends[1], stderrPath.string());
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ);
    close(ends[1]);
    if (rc != 0) {
        close(ends[0]);
        errorCode = rc;
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return std::nullopt;
    }
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return Child(pid, ends[0]);
}

Child::Child(Child&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), fd_(std::exchange(other.fd_, -1)), partial_(std::move(other.partial_)),
      status_(other.status_) {}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        if (pid_ > 0 && !status_) killAndReap();
        closeStdout();
        pid_ = std::exchange(other.pid_, -1);
        fd_ = std::exchange(other.fd_, -1);
        partial_ = std::move(other.partial_);
        status_ = other.status_;
    }
    return *this;
}

Child::~Child() {
    // A child is never left running or unreaped behind our back.
    if (pid_ > 0 && !status_) killAndReap();
    closeStdout();
}

void Child::closeStdout() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

std::vector<std::string> Child::readLines() {
    std::vector<std::string> lines;
    char buffer[65536];
    while (fd_ >= 0) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            closeStdout();
            break;
        }
        partial_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t start = 0;
    for (auto nl = partial_.find('\n'); nl != std::string::npos; nl = partial_.find('\n', start)) {
        lines.push_back(partial_.substr(start, nl - start));
        start = nl + 1;
    }
    partial_.erase(0, start);
    if ((fd_ < 0 && !partial_.empty()) || partial_.size() > MAX_LINE) lines.push_back(std::exchange(partial_, {}));
    return lines;
}

std::optional<int> Child::poll() {
    if (status_ || pid_ <= 0) return status_;
    // Look without reaping first: while the child is a zombie its process group id cannot be reused,
    // so look-ahead processes it left behind can be killed without hitting a stranger.
    siginfo_t info{};
    int r;
    do r = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    while (r < 0 && errno == EINTR);
    if (r != 0 || info.si_pid != pid_) return std::nullopt;
    kill(-pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    return status_;
}

int Child::killAndReap() {
    if (status_) return *status_;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    return status;
}

std::string describeWaitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? std::string() : "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "ended with wait status " + std::to_string(status);
}

}  // namespace levelcheck
