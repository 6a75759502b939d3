/*
 * Creates a uniquely named directory when the object is made and deletes it with its contents when
 * the object goes. The object is the only owner: a copy would delete the directory under the
 * other, so copying is ruled out.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mipotafu-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the buffer holds the real name afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code the removal does not throw for file system errors, which a destructor
        // must not let out.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
