#pragma once
// Character-aware text operations for the double-byte Japanese encoding (Shift_JIS), in which a
// character is one or two bytes, told by its first byte: below 127 one, 127-160 two, 161-223
// (half-width katakana) one, 224 and above two. Text in another encoding is cut by the same rule:
// of UTF-8 text only the ASCII characters come out whole. The width table converts between
// half-width characters and their full-width forms, both in Shift_JIS.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::common::strings {

using Characters = std::vector<std::string>;

/// The byte length (1 or 2) of a character that starts with this byte.
int charLength(unsigned char first);
/// The first character of s; empty for an empty s.
std::string initial(std::string_view s);
/// Whether the first character is a kanji (two bytes, first byte 136 or above); nothing for empty s.
std::optional<bool> is_kanji(std::string_view s);
/// The characters of s (a cut-off last character keeps the bytes that are there).
Characters separate_table(std::string_view s);
/// The same characters (the list form is how C++ hands back several values).
Characters separate(std::string_view s);
/// s padded on the left with the first character of pad (a space when pad is empty) until at
/// least width minus the byte length of s bytes were added; s itself without a width or when s is
/// long enough.
std::string fill(std::string_view s, std::optional<long long> width, std::string_view pad = " ");
/// The characters converted to full width (a character with the next one, such as a kana with its
/// voicing mark, before the single character); others unchanged.
Characters han2zen_table(std::string_view s);
/// han2zen_table joined.
std::string han2zen(std::string_view s);
/// The characters converted back to half width by the exact inverse of the table.
Characters zen2han_table(std::string_view s);
/// zen2han_table joined.
std::string zen2han(std::string_view s);
/// The number formed by the digits, "." and "-" left after zen2han ("12.5kg" gives 12.5);
/// nothing when they form no number.
std::optional<double> tonumber(std::string_view s);
/// s cut at every occurrence of the separator, empty pieces kept; the characters of s for an
/// empty separator; one empty piece for an empty s.
Characters split_table_infinity(std::string_view s, std::string_view separator);
/// As split_table_infinity at the separator's first character. With a limit of 2 or more the
/// last pieces are joined back until at most limit remain; with a limit of 1, s itself.
Characters split_table(std::string_view s, std::string_view separator, int limit = 0);
/// The pieces of split_table.
Characters split(std::string_view s, std::string_view separator, int limit = 0);
/// s with each of ^ $ ( ) % . [ ] * + - ? preceded by "%", for use as a literal search pattern.
std::string kill_meta_chara(std::string_view s);

}  // namespace app::common::strings
