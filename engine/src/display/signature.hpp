#pragma once
// A running hash of the values that decide how something looks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace eng {

class Signature {
public:
    template <class T>
    Signature& add(const T& v) {
        mix(std::hash<T>{}(v));
        return *this;
    }
    Signature& add(std::string_view v) {
        mix(std::hash<std::string_view>{}(v));
        return *this;
    }
    std::size_t value() const {
        if constexpr (sizeof(std::size_t) >= sizeof(h_)) return static_cast<std::size_t>(h_);
        else return static_cast<std::size_t>(h_ ^ (h_ >> 32));
    }

private:
    // 64 bits wide on every platform, so a 32-bit build (the browser's) mixes the same way.
    void mix(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2); }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace eng
