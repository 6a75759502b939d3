#pragma once
// Frame costs of a whole run in a fixed amount of memory: a soak of hours would otherwise keep
// every frame's cost (16 bytes a frame, some 14 MB in two game hours) and read its own growth as
// the game's. Bins are a quarter of a percent wide on a log scale, so the median is that close.
#include <array>
#include <cmath>
#include <cstdint>

namespace autoplay {

class CostHistogram {
public:
    void add(double us) {
        ++bins_[binOf(us)];
        ++count_;
    }
    long long count() const { return count_; }
    /// The middle value as a sorted copy's element [count / 2] would be, to within half a bin; 0 when empty.
    double median() const {
        if (count_ == 0) return 0;
        long long seen = 0;
        for (std::size_t i = 0; i < bins_.size(); ++i) {
            seen += bins_[i];
            if (seen > count_ / 2) return centreOf(i);
        }
        return centreOf(bins_.size() - 1);
    }

private:
    static constexpr double lowestUs = 0.1;  // finer than any step; lower costs share the first bin
    static constexpr double ratio = 1.005;
    static constexpr std::size_t binCount = 3700;  // up to about ten seconds a frame

    static std::size_t binOf(double us) {
        if (!(us > lowestUs)) return 0;
        const auto i = static_cast<std::size_t>(std::log(us / lowestUs) / std::log(ratio));
        return i < binCount ? i : binCount - 1;
    }
    static double centreOf(std::size_t i) { return lowestUs * std::pow(ratio, static_cast<double>(i) + 0.5); }

    std::array<std::uint64_t, binCount> bins_{};
    long long count_ = 0;
};

}  // namespace autoplay
