/*
 * Works on Shift_JIS text held in byte strings: cutting it into characters, changing between half
 * and full width, padding, splitting and reading numbers. Nearly all of it rests on charLength(),
 * which tells from a first byte how many bytes a character takes, and on separate_table(), which
 * cuts a string with it. The width changes look up those pieces in two maps built from one table,
 * and the splitting compares pieces instead of bytes. Input must start on a character boundary, or
 * the cuts fall in the wrong places.
 */
#include "app/common/strings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

namespace app::common::strings {
namespace {

// half is one byte, or two for a kana with its mark; full is two bytes in every row.
struct WidthPair {
    const char* half;
    const char* full;
};

// Shift_JIS bytes: printable ASCII, then the half-width katakana and punctuation, then each
// half-width kana with its voicing or semi-voicing mark. Space goes to the ideographic space, the
// quotes to the curly ones, the backslash to the full-width yen sign, the lone marks to the
// spacing voicing marks.
constexpr WidthPair kWidthTable[] = {
    {"\x20", "\x81\x40"}, {"\x21", "\x81\x49"}, {"\x22", "\x81\x68"}, {"\x23", "\x81\x94"},
    {"\x24", "\x81\x90"}, {"\x25", "\x81\x93"}, {"\x26", "\x81\x95"}, {"\x27", "\x81\x66"},
    {"\x28", "\x81\x69"}, {"\x29", "\x81\x6a"}, {"\x2a", "\x81\x96"}, {"\x2b", "\x81\x7b"},
    {"\x2c", "\x81\x43"}, {"\x2d", "\x81\x7c"}, {"\x2e", "\x81\x44"}, {"\x2f", "\x81\x5e"},
    {"\x30", "\x82\x4f"}, {"\x31", "\x82\x50"}, {"\x32", "\x82\x51"}, {"\x33", "\x82\x52"},
    {"\x34", "\x82\x53"}, {"\x35", "\x82\x54"}, {"\x36", "\x82\x55"}, {"\x37", "\x82\x56"},
    {"\x38", "\x82\x57"}, {"\x39", "\x82\x58"}, {"\x3a", "\x81\x46"}, {"\x3b", "\x81\x47"},
    {"\x3c", "\x81\x83"}, {"\x3d", "\x81\x81"}, {"\x3e", "\x81\x84"}, {"\x3f", "\x81\x48"},
    {"\x40", "\x81\x97"}, {"\x41", "\x82\x60"}, {"\x42", "\x82\x61"}, {"\x43", "\x82\x62"},
    {"\x44", "\x82\x63"}, {"\x45", "\x82\x64"}, {"\x46", "\x82\x65"}, {"\x47", "\x82\x66"},
    {"\x48", "\x82\x67"}, {"\x49", "\x82\x68"}, {"\x4a", "\x82\x69"}, {"\x4b", "\x82\x6a"},
    {"\x4c", "\x82\x6b"}, {"\x4d", "\x82\x6c"}, {"\x4e", "\x82\x6d"}, {"\x4f", "\x82\x6e"},
    {"\x50", "\x82\x6f"}, {"\x51", "\x82\x70"}, {"\x52", "\x82\x71"}, {"\x53", "\x82\x72"},
    {"\x54", "\x82\x73"}, {"\x55", "\x82\x74"}, {"\x56", "\x82\x75"}, {"\x57", "\x82\x76"},
    {"\x58", "\x82\x77"}, {"\x59", "\x82\x78"}, {"\x5a", "\x82\x79"}, {"\x5b", "\x81\x6d"},
    {"\x5c", "\x81\x8f"}, {"\x5d", "\x81\x6e"}, {"\x5e", "\x81\x4f"}, {"\x5f", "\x81\x51"},
    {"\x60", "\x81\x65"}, {"\x61", "\x82\x81"}, {"\x62", "\x82\x82"}, {"\x63", "\x82\x83"},
    {"\x64", "\x82\x84"}, {"\x65", "\x82\x85"}, {"\x66", "\x82\x86"}, {"\x67", "\x82\x87"},
    {"\x68", "\x82\x88"}, {"\x69", "\x82\x89"}, {"\x6a", "\x82\x8a"}, {"\x6b", "\x82\x8b"},
    {"\x6c", "\x82\x8c"}, {"\x6d", "\x82\x8d"}, {"\x6e", "\x82\x8e"}, {"\x6f", "\x82\x8f"},
    {"\x70", "\x82\x90"}, {"\x71", "\x82\x91"}, {"\x72", "\x82\x92"}, {"\x73", "\x82\x93"},
    {"\x74", "\x82\x94"}, {"\x75", "\x82\x95"}, {"\x76", "\x82\x96"}, {"\x77", "\x82\x97"},
    {"\x78", "\x82\x98"}, {"\x79", "\x82\x99"}, {"\x7a", "\x82\x9a"}, {"\x7b", "\x81\x6f"},
    {"\x7c", "\x81\x62"}, {"\x7d", "\x81\x70"}, {"\x7e", "\x81\x60"}, {"\xa1", "\x81\x42"},
    {"\xa2", "\x81\x75"}, {"\xa3", "\x81\x76"}, {"\xa4", "\x81\x41"}, {"\xa5", "\x81\x45"},
    {"\xa6", "\x83\x92"}, {"\xa7", "\x83\x40"}, {"\xa8", "\x83\x42"}, {"\xa9", "\x83\x44"},
    {"\xaa", "\x83\x46"}, {"\xab", "\x83\x48"}, {"\xac", "\x83\x83"}, {"\xad", "\x83\x85"},
    {"\xae", "\x83\x87"}, {"\xaf", "\x83\x62"}, {"\xb0", "\x81\x5b"}, {"\xb1", "\x83\x41"},
    {"\xb2", "\x83\x43"}, {"\xb3", "\x83\x45"}, {"\xb4", "\x83\x47"}, {"\xb5", "\x83\x49"},
    {"\xb6", "\x83\x4a"}, {"\xb7", "\x83\x4c"}, {"\xb8", "\x83\x4e"}, {"\xb9", "\x83\x50"},
    {"\xba", "\x83\x52"}, {"\xbb", "\x83\x54"}, {"\xbc", "\x83\x56"}, {"\xbd", "\x83\x58"},
    {"\xbe", "\x83\x5a"}, {"\xbf", "\x83\x5c"}, {"\xc0", "\x83\x5e"}, {"\xc1", "\x83\x60"},
    {"\xc2", "\x83\x63"}, {"\xc3", "\x83\x65"}, {"\xc4", "\x83\x67"}, {"\xc5", "\x83\x69"},
    {"\xc6", "\x83\x6a"}, {"\xc7", "\x83\x6b"}, {"\xc8", "\x83\x6c"}, {"\xc9", "\x83\x6d"},
    {"\xca", "\x83\x6e"}, {"\xcb", "\x83\x71"}, {"\xcc", "\x83\x74"}, {"\xcd", "\x83\x77"},
    {"\xce", "\x83\x7a"}, {"\xcf", "\x83\x7d"}, {"\xd0", "\x83\x7e"}, {"\xd1", "\x83\x80"},
    {"\xd2", "\x83\x81"}, {"\xd3", "\x83\x82"}, {"\xd4", "\x83\x84"}, {"\xd5", "\x83\x86"},
    {"\xd6", "\x83\x88"}, {"\xd7", "\x83\x89"}, {"\xd8", "\x83\x8a"}, {"\xd9", "\x83\x8b"},
    {"\xda", "\x83\x8c"}, {"\xdb", "\x83\x8d"}, {"\xdc", "\x83\x8f"}, {"\xdd", "\x83\x93"},
    {"\xde", "\x81\x4a"}, {"\xdf", "\x81\x4b"}, {"\xb3\xde", "\x83\x94"}, {"\xb6\xde", "\x83\x4b"},
    {"\xb7\xde", "\x83\x4d"}, {"\xb8\xde", "\x83\x4f"}, {"\xb9\xde", "\x83\x51"}, {"\xba\xde", "\x83\x53"},
    {"\xbb\xde", "\x83\x55"}, {"\xbc\xde", "\x83\x57"}, {"\xbd\xde", "\x83\x59"}, {"\xbe\xde", "\x83\x5b"},
    {"\xbf\xde", "\x83\x5d"}, {"\xc0\xde", "\x83\x5f"}, {"\xc1\xde", "\x83\x61"}, {"\xc2\xde", "\x83\x64"},
    {"\xc3\xde", "\x83\x66"}, {"\xc4\xde", "\x83\x68"}, {"\xca\xde", "\x83\x6f"}, {"\xca\xdf", "\x83\x70"},
    {"\xcb\xde", "\x83\x72"}, {"\xcb\xdf", "\x83\x73"}, {"\xcc\xde", "\x83\x75"}, {"\xcc\xdf", "\x83\x76"},
    {"\xcd\xde", "\x83\x78"}, {"\xcd\xdf", "\x83\x79"}, {"\xce\xde", "\x83\x7b"}, {"\xce\xdf", "\x83\x7c"},
};

struct WidthMaps {
    std::unordered_map<std::string, std::string> toFull, toHalf;
};

// Built at the first call and shared from then on; a function-local static is initialised once
// even with several threads.
const WidthMaps& maps() {
    static const WidthMaps m = [] {
        WidthMaps w;
        for (const auto& p : kWidthTable) {
            // emplace keeps the earlier row if a key comes twice, so the order of the table would
            // decide.
            w.toFull.emplace(p.half, p.full);
            w.toHalf.emplace(p.full, p.half);
        }
        return w;
    }();
    return m;
}

std::string join(const Characters& parts) {
    std::string out;
    for (const auto& p : parts) out += p;
    return out;
}

}  // namespace

// One byte for values below 0x7f and for the half-width katakana range 0xa1 to 0xdf, two for the
// rest: 0x41 gives 1, 0x82 gives 2, 0xb1 gives 1. The second byte is not looked at.
int charLength(unsigned char first) {
    if (first < 127) return 1;
    if (first <= 160) return 2;
    if (first <= 223) return 1;
    return 2;
}

std::string initial(std::string_view s) {
    if (s.empty()) return {};
    // substr stops at the end of the string, so a lone lead byte comes back as it is.
    return std::string(s.substr(0, static_cast<std::size_t>(charLength(static_cast<unsigned char>(s[0])))));
}

// Looks at the first character only; empty text has no answer, hence nullopt.
std::optional<bool> is_kanji(std::string_view s) {
    if (s.empty()) return std::nullopt;
    auto first = static_cast<unsigned char>(s[0]);
    // Kanji begin at lead byte 0x88 (0x889f); everything from there on is kanji.
    return charLength(first) == 2 && first >= 136;
}

Characters separate_table(std::string_view s) {
    Characters out;
    while (!s.empty()) {
        // Capped at what is left, so a lead byte at the very end becomes a one-byte piece. No byte
        // is dropped: joining the pieces gives the input back.
        auto n = std::min<std::size_t>(static_cast<std::size_t>(charLength(static_cast<unsigned char>(s[0]))), s.size());
        out.emplace_back(s.substr(0, n));
        s.remove_prefix(n);
    }
    return out;
}

Characters separate(std::string_view s) { return separate_table(s); }

// Pads on the left up to a width counted in bytes: "7" to width 3 with "0" gives "007". Text
// already that long is returned whole, never cut. A two-byte pad may overshoot, as 3 missing bytes
// take two pads, 4 bytes.
std::string fill(std::string_view s, std::optional<long long> width, std::string_view pad) {
    if (!width) return std::string(s);
    // Must not be empty, or the padding loop would never end.
    const std::string unit = pad.empty() ? std::string(" ") : initial(pad);
    const long long missing = *width - static_cast<long long>(s.size());
    std::string out;
    while (static_cast<long long>(out.size()) < missing) out += unit;
    return out + std::string(s);
}

// A pair is tried before the single character, so a kana followed by its voicing mark becomes one
// voiced kana: b6 de gives 83 4b, not 83 4a and 81 4a. The list can therefore be shorter than the
// input has characters. Whatever is not in the table passes through unchanged.
Characters han2zen_table(std::string_view s) {
    const auto& toFull = maps().toFull;
    Characters chars = separate_table(s), out;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i + 1 < chars.size()) {
            if (auto it = toFull.find(chars[i] + chars[i + 1]); it != toFull.end()) {
                out.push_back(it->second);
                // Steps over the mark, which the pair has used up.
                ++i;
                continue;
            }
        }
        auto it = toFull.find(chars[i]);
        out.push_back(it != toFull.end() ? it->second : chars[i]);
    }
    return out;
}

std::string han2zen(std::string_view s) { return join(han2zen_table(s)); }

// Each input character gives one entry, but a voiced kana's entry holds two half-width characters:
// 83 4b becomes b6 de.
Characters zen2han_table(std::string_view s) {
    const auto& toHalf = maps().toHalf;
    Characters out;
    for (auto& c : separate_table(s)) {
        auto it = toHalf.find(c);
        out.push_back(it != toHalf.end() ? it->second : c);
    }
    return out;
}

std::string zen2han(std::string_view s) { return join(zen2han_table(s)); }

// Narrows the text first, so full-width digits, points and minus signs count too, then keeps just
// those characters: "1,234" gives 1234. No such character at all gives nullopt.
std::optional<double> tonumber(std::string_view s) {
    std::string kept;
    for (const auto& c : zen2han_table(s))
        if (c.size() == 1 && (std::isdigit(static_cast<unsigned char>(c[0])) || c[0] == '.' || c[0] == '-')) kept += c;
    if (kept.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(kept.c_str(), &end);
    // The kept text must be one number from start to end; "1-2" stops at the minus and gives
    // nullopt.
    if (end != kept.c_str() + kept.size()) return std::nullopt;
    return v;
}

// Starts with one empty piece and opens another at each separator, so "a,,b" gives "a", "" and
// "b", and empty text gives one empty piece. An empty separator cuts between all characters.
Characters split_table_infinity(std::string_view s, std::string_view separator) {
    if (separator.empty()) return s.empty() ? Characters{""} : separate_table(s);
    // Matched character by character, so a separator byte inside a two-byte character never cuts.
    const Characters chars = separate_table(s), sep = separate_table(separator);
    Characters out{""};
    for (std::size_t i = 0; i < chars.size();) {
        // The length test comes first, since std::equal would otherwise read past the last
        // character.
        if (i + sep.size() <= chars.size() && std::equal(sep.begin(), sep.end(), chars.begin() + static_cast<long>(i))) {
            out.emplace_back();
            i += sep.size();
        } else {
            out.back() += chars[i++];
        }
    }
    return out;
}

// Only the first character of the separator counts. A limit of 1 returns the text whole, and 0 or
// below means no limit.
Characters split_table(std::string_view s, std::string_view separator, int limit) {
    if (limit == 1) return {std::string(s)};
    const std::string sep = initial(separator);
    Characters pieces = split_table_infinity(s, sep);
    if (limit >= 2) {
        // Splits fully, then glues from the back until the limit fits: "a,b,c,d" with limit 2 has
        // "c,d", then "b,c,d", and ends as "a" and "b,c,d". The separators return to the last
        // piece, so no text is lost.
        while (pieces.size() > static_cast<std::size_t>(limit)) {
            std::string last = std::move(pieces.back());
            pieces.pop_back();
            pieces.back() += sep + last;
        }
    }
    return pieces;
}

Characters split(std::string_view s, std::string_view separator, int limit) {
    return split_table(s, separator, limit);
}

// Puts a % before each byte that is special in a pattern: "a.b" becomes "a%.b". The result is for
// a matcher, not for the character functions above, as the % can land inside a two-byte character:
// 81 5e becomes 81 25 5e.
std::string kill_meta_chara(std::string_view s) {
    // Byte by byte: a pattern matcher sees bytes, trail bytes of two-byte characters included.
    constexpr std::string_view meta = "^$()%.[]*+-?";
    std::string out;
    for (char c : s) {
        if (meta.find(c) != std::string_view::npos) out += '%';
        out += c;
    }
    return out;
}

}  // namespace app::common::strings
