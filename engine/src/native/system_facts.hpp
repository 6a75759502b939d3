#pragma once
// What the desktop's operating system says about itself and where its folders are.
#include <filesystem>
#include <string>

namespace eng::system_facts {

/// "Linux x86_64" and the like, from uname.
std::string modelName();
/// The machine's host name, or "desktop" when the system does not say.
std::string deviceName();
/// Where the player keeps pictures: $XDG_PICTURES_DIR, the user-dirs file, ~/Pictures; empty when
/// none of them exists.
std::filesystem::path picturesDir();
/// Wall clock, seconds since the epoch.
double epochSeconds();

}  // namespace eng::system_facts
