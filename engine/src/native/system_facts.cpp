/*
 * Answers questions about the host system through uname, environment variables and the system
 * clock. Nothing is cached, so each call asks again, and a failed lookup yields a fallback or an
 * empty path instead of an exception.
 */
#include "native/system_facts.hpp"

#include <sys/utsname.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace eng::system_facts {

namespace fs = std::filesystem;

std::string modelName() {
    utsname u{};
    if (uname(&u) != 0) return "desktop";
    return std::string(u.sysname) + " " + u.machine;
}

std::string deviceName() {
    utsname u{};
    if (uname(&u) != 0 || u.nodename[0] == '\0') return "desktop";
    return u.nodename;
}

namespace {

std::string homeDir() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Bilder".
fs::path picturesFromUserDirs(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    fs::path file = configHome && *configHome ? fs::path(configHome) : fs::path(home) / ".config";
    std::ifstream in(file / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so commented-out or indented entries are passed over.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded, 5 being its length: with home /home/a, "$HOME/Bilder"
        // becomes /home/a/Bilder.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return {};
}

// The error_code overload makes an unreadable path count as no directory instead of throwing.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

}  // namespace

fs::path picturesDir() {
    const std::string home = homeDir();
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && isDir(env)) return env;
    if (!home.empty()) {
        if (auto p = picturesFromUserDirs(home); isDir(p)) return p;
        if (auto p = fs::path(home) / "Pictures"; isDir(p)) return p;
    }
    return {};
}

double epochSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng::system_facts
