#pragma once

// One child process whose stdout we read line by line and whose stderr goes to a file.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

class Child {
public:
    /// Starts `argv` (argv[0] is looked up on PATH unless it holds a '/') in a process group of its
    /// own, stdin from /dev/null, stderr to `stderrPath`. Empty, with `error` in words and
    /// `errorCode` an errno value, when it cannot start.
    static std::optional<Child> spawn(const std::vector<std::string>& argv, const std::filesystem::path& stderrPath,
                                      std::string& error, int& errorCode);

    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    /// The read end of the child's stdout, or -1 once it reached its end.
    int stdoutFd() const { return fd_; }
    /// Reads what can be read without blocking and returns the lines completed so far (without their
    /// newlines). At the end of the stream an unfinished last line is returned as well.
    std::vector<std::string> readLines();
    /// The raw wait status once the child has exited; does not block.
    std::optional<int> poll();
    /// Kills the child and everything in its process group, and reaps it; returns the wait status.
    int killAndReap();

private:
    Child(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    void closeStdout();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string partial_;
    std::optional<int> status_;
};

/// "exit status 3", "killed by signal 11 (Segmentation fault)", or empty for a clean exit.
std::string describeWaitStatus(int status);

}  // namespace levelcheck
