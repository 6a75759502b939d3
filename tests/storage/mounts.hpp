#pragma once
// Small file systems made for one test: a tmpfs of a given size (a disk that fills up) and a
// read-only view of a directory. Both need mount rights; without them a test skips.
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

class Mount {
public:
    /// A tmpfs of `kilobytes` at `where` (created).
    static Mount tmpfs(const std::filesystem::path& where, int kilobytes) {
        std::filesystem::create_directories(where);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        return Mount(where, ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0);
    }
    /// `source` seen read-only at `where` (created).
    static Mount readOnly(const std::filesystem::path& source, const std::filesystem::path& where) {
        std::filesystem::create_directories(where);
        if (::mount(source.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0) return Mount(where, false);
        Mount m(where, true);
        m.ok_ = ::mount(nullptr, where.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        return m;
    }
    Mount(Mount&& other) noexcept : where_(other.where_), mounted_(other.mounted_), ok_(other.ok_) { other.mounted_ = false; }
    ~Mount() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool ok() const { return mounted_ && ok_; }

private:
    Mount(std::filesystem::path where, bool mounted) : where_(std::move(where)), mounted_(mounted), ok_(mounted) {}
    std::filesystem::path where_;
    bool mounted_ = false;
    bool ok_ = false;
};

/// Fills the file system holding `dir` with one file until a write fails; returns the file.
inline std::filesystem::path fillDisk(const std::filesystem::path& dir) {
    const auto filler = dir / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    out.clear();
    while (out.put('x') && out.flush()) {
    }
    return filler;
}
