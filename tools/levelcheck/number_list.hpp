#pragma once

// Lists of whole numbers written as "1-3,7,10-12", used for levels and seeds.

#include <cstdint>
#include <string>
#include <vector>

namespace levelcheck {

struct NumberList {
    std::vector<std::uint64_t> values;  ///< in the order written, duplicates removed
    std::string error;                  ///< one line; empty when the text was good
};

/// Reads a comma list of `N` and `A-B` (A <= B) items; each number must be at least `minimum`.
/// Whitespace around items is allowed; anything else (empty items, signs, letters) is an error.
NumberList parseNumberList(const std::string& text, std::uint64_t minimum);

/// Writes sorted `values` back compactly: runs of consecutive numbers become "A-B", joined by ", ".
std::string formatRanges(std::vector<std::uint64_t> values);

}  // namespace levelcheck
