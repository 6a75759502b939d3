#include "eng/log.hpp"

#include <cstdio>

namespace eng {
void logLine(std::string_view module, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}
}  // namespace eng
