/*
 * Encodes RGB pixels as a baseline JPEG with full-resolution chroma, and reads the size out of
 * such data. encodeJpeg makes two passes over the stored blocks: the first counts symbols so that
 * buildTable can fit Huffman codes to this image, the second writes the bits with those codes.
 * Both passes go through forEachSymbol and must see the same symbols, because a symbol that was
 * not counted has no code. Blocks are kept in the order luma, Cb, Cr, and the headers, tables and
 * both passes depend on it.
 */
#include "jpeg_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace artgen::ui {
namespace {

using Block = std::array<int, 64>;  // quantised coefficients in zigzag order

constexpr std::array<int, 64> kLumaQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24, 40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChromaQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// zigzag position k -> natural (row-major) index
std::array<int, 64> makeZigzag() {
    // s is row + col, the number of the diagonal. Even diagonals run upwards and odd ones
    // downwards, and cells outside the 8×8 block are skipped. The result starts 0, 1, 8, 16, 9, 2.
    std::array<int, 64> zz{};
    int k = 0;
    for (int s = 0; s < 15; ++s) {
        for (int i = 0; i <= s; ++i) {
            const int row = (s % 2 == 0) ? s - i : i;
            const int col = s - row;
            if (row < 8 && col < 8) zz[k++] = row * 8 + col;
        }
    }
    return zz;
}

const std::array<int, 64>& zigzag() {
    static const std::array<int, 64> zz = makeZigzag();
    return zz;
}

std::array<int, 64> scaledQuant(const std::array<int, 64>& base, int quality) {
    quality = std::clamp(quality, 1, 100);
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    std::array<int, 64> q{};
    // Quality 90 gives scale 20, so a base of 16 becomes (320 + 50) / 100 = 3. Quality 100 gives
    // scale 0, and the lower limit of 1 then prevents a division by zero in transform. The upper
    // limit lets writeHeaders store each entry in one byte.
    for (int i = 0; i < 64; ++i) q[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
    return q;
}

// Forward DCT of one 8×8 block of level-shifted samples, quantised and reordered to zigzag.
Block transform(const std::array<double, 64>& samples, const std::array<int, 64>& quant) {
    // Built once on first use. Entry x * 8 + u is the cosine for sample x and frequency u, and the
    // same table serves rows and columns.
    static const auto cosTable = [] {
        std::array<double, 64> t{};
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) t[x * 8 + u] = std::cos((2 * x + 1) * u * M_PI / 16);
        return t;
    }();
    // The transform is split into a pass along the rows and one down the columns, which takes 1024
    // multiplications per block in place of 4096.
    std::array<double, 64> rows{};
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            double s = 0;
            for (int x = 0; x < 8; ++x) s += samples[y * 8 + x] * cosTable[x * 8 + u];
            rows[y * 8 + u] = s;
        }
    Block out{};
    const auto& zz = zigzag();
    for (int k = 0; k < 64; ++k) {
        const int v = zz[k] / 8;
        const int u = zz[k] % 8;
        double s = 0;
        for (int y = 0; y < 8; ++y) s += rows[y * 8 + u] * cosTable[y * 8 + v];
        const double cu = u == 0 ? M_SQRT1_2 : 1.0;
        const double cv = v == 0 ? M_SQRT1_2 : 1.0;
        // The factors scale a flat block's first coefficient to 8 times its sample value: samples
        // of 100 give 800, which a divisor of 3 turns into 267.
        const double coeff = 0.25 * cu * cv * s;
        out[k] = static_cast<int>(std::lround(coeff / quant[k]));
    }
    return out;
}

// Number of bits in the magnitude: 0 gives 0, and both 5 and -5 give 3.
int bitLength(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

struct HuffTable {
    std::array<int, 17> bits{};  // bits[l] = number of codes of length l
    std::vector<int> values;     // symbols in code order
    // code and size are indexed by symbol. An unused symbol keeps size 0, and BitWriter::put would
    // then write nothing for it.
    std::array<unsigned, 256> code{};
    std::array<int, 256> size{};
};

// Length-limited (16 bit) Huffman code from symbol counts, after ITU T.81 Annex K.2.
HuffTable buildTable(const std::array<long, 256>& counts) {
    std::array<long, 257> freq{};
    // With counts A = 5 and B = 2, the reserved entry (1) merges with B first, then the pair with
    // A. The lengths are A 1, B 2 and reserved 2; after the reserved one is dropped, A is 0, B is
    // 10 and 11 stays unused.
    for (int i = 0; i < 256; ++i) freq[i] = counts[i];
    freq[256] = 1;  // reserved so that no code is all ones
    std::array<int, 257> codesize{};
    std::array<int, 257> others;
    others.fill(-1);
    for (;;) {
        int v1 = -1, v2 = -1;
        // Finds the two smallest non-zero counts. Because of <=, ties go to the higher index, so
        // the reserved symbol 256 is merged first and ends up among the longest codes.
        for (int i = 0; i < 257; ++i)
            if (freq[i] > 0 && (v1 < 0 || freq[i] <= freq[v1])) v1 = i;
        for (int i = 0; i < 257; ++i)
            if (freq[i] > 0 && i != v1 && (v2 < 0 || freq[i] <= freq[v2])) v2 = i;
        if (v2 < 0) break;
        freq[v1] += freq[v2];
        freq[v2] = 0;
        ++codesize[v1];
        // others links the symbols of a merged group into a chain. A merge pushes each member of
        // both groups one level deeper, and the second chain is hung on the end of the first.
        while (others[v1] >= 0) {
            v1 = others[v1];
            ++codesize[v1];
        }
        others[v1] = v2;
        ++codesize[v2];
        while (others[v2] >= 0) {
            v2 = others[v2];
            ++codesize[v2];
        }
    }
    std::array<int, 33> bits{};
    for (int i = 0; i < 257; ++i)
        if (codesize[i] > 0) ++bits[std::min(codesize[i], 32)];
    for (int i = 32; i > 16; --i) {
        while (bits[i] > 0) {
            // Codes longer than 16 are shortened in pairs. One symbol of the pair takes over their
            // common prefix at length i - 1; the other joins a symbol from a shorter length j, and
            // both get length j + 1. The counts change by -2 + 1 + 2 - 1 = 0, so no symbol is
            // lost.
            int j = i - 2;
            while (bits[j] == 0) --j;
            bits[i] -= 2;
            bits[i - 1] += 1;
            bits[j + 1] += 2;
            bits[j] -= 1;
        }
    }
    int longest = 16;
    while (longest > 0 && bits[longest] == 0) --longest;
    // Codes are handed out in rising order, so the one removed is the last of the greatest length,
    // the one made of ones only.
    bits[longest] -= 1;  // drop the reserved symbol

    HuffTable t;
    for (int l = 1; l <= 16; ++l) t.bits[l] = bits[l];
    // Symbols are listed from short to long by their lengths before the limit, which still ranks
    // them by frequency. The reserved symbol 256 is left out by the loop bound.
    for (int l = 1; l <= 32; ++l)
        for (int s = 0; s < 256; ++s)
            if (codesize[s] == l) t.values.push_back(s);
    unsigned next = 0;
    std::size_t k = 0;
    for (int l = 1; l <= 16; ++l) {
        for (int i = 0; i < t.bits[l]; ++i, ++k) {
            // Codes of one length are consecutive numbers, and the shift below moves on to the
            // next length. A decoder can rebuild them from bits and values alone, which is what
            // the header stores.
            t.code[t.values[k]] = next++;
            t.size[t.values[k]] = l;
        }
        next <<= 1;
    }
    return t;
}

// Packs bits into bytes, highest bit first, and appends them to the caller's vector, which must
// outlive the writer. finish has to run before anything else is appended, or the last partial byte
// would be missing.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = (acc_ << 1) | ((value >> i) & 1u);
            if (++filled_ == 8) flushByte();
        }
    }
    void finish() {
        while (filled_ != 0) put(1, 1);
    }

private:
    void flushByte() {
        out_.push_back(static_cast<std::uint8_t>(acc_));
        // A 0xFF inside the data is followed by a zero byte so that a reader does not take it for
        // a marker.
        if ((acc_ & 0xFF) == 0xFF) out_.push_back(0);
        acc_ = 0;
        filled_ = 0;
    }
    std::vector<std::uint8_t>& out_;
    unsigned acc_ = 0;
    int filled_ = 0;
};

struct Counts {
    std::array<long, 256> dc{};
    std::array<long, 256> ac{};
};

// Walks the symbols of one block: onSymbol(isDc, symbol, extraBits, extraCount).
template <typename F>
void forEachSymbol(const Block& b, int& prevDc, F&& onSymbol) {
    const int diff = b[0] - prevDc;
    prevDc = b[0];
    const int dcSize = bitLength(diff);
    // A negative value is stored as value + 2^size - 1, which makes its top bit 0. For example -5
    // has size 3 and becomes 2 (010), while 5 stays 101. A difference of 0 has size 0 and no extra
    // bits.
    onSymbol(true, dcSize, diff < 0 ? diff + (1 << dcSize) - 1 : diff, dcSize);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        if (b[k] == 0) {
            ++run;
            continue;
        }
        // The symbol's upper four bits can hold a run of at most 15, so 0xF0 stands for 16 zeros.
        // A run of 20 becomes 0xF0 and then a run of 4.
        while (run > 15) {
            onSymbol(false, 0xF0, 0, 0);
            run -= 16;
        }
        const int sz = bitLength(b[k]);
        onSymbol(false, (run << 4) | sz, b[k] < 0 ? b[k] + (1 << sz) - 1 : b[k], sz);
        run = 0;
    }
    // Zeros at the end are replaced by one end-of-block symbol. It is left out when coefficient 63
    // is non-zero, since the block is then already complete.
    if (run > 0) onSymbol(false, 0x00, 0, 0);
}

void putMarker(std::vector<std::uint8_t>& out, int marker) {
    out.push_back(0xFF);
    out.push_back(static_cast<std::uint8_t>(marker));
}

// High byte first, as JPEG requires: 640 becomes 02 80.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

void writeHeaders(std::vector<std::uint8_t>& out, int width, int height, const std::array<int, 64>& lq,
                  const std::array<int, 64>& cq, const HuffTable* tables) {
    putMarker(out, 0xD8);
    putMarker(out, 0xE0);
    const std::uint8_t jfif[] = {0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), std::begin(jfif), std::end(jfif));
    for (int t = 0; t < 2; ++t) {
        putMarker(out, 0xDB);
        // Segment lengths count their own two bytes but not the marker: 2 + 1 + 64 = 67 here, and
        // 8 + 3 * 3 = 17 for the frame below.
        put16(out, 67);
        out.push_back(static_cast<std::uint8_t>(t));
        for (int v : (t == 0 ? lq : cq)) out.push_back(static_cast<std::uint8_t>(v));
    }
    putMarker(out, 0xC0);
    put16(out, 17);
    out.push_back(8);
    put16(out, height);
    put16(out, width);
    out.push_back(3);
    for (int c = 1; c <= 3; ++c) {
        out.push_back(static_cast<std::uint8_t>(c));
        // One block horizontally and vertically per component, which matches the order in which
        // encodeJpeg stores its blocks.
        out.push_back(0x11);
        out.push_back(c == 1 ? 0 : 1);
    }
    // tables: 0 luma DC, 1 luma AC, 2 chroma DC, 3 chroma AC
    for (int t = 0; t < 4; ++t) {
        const HuffTable& h = tables[t];
        putMarker(out, 0xC4);
        put16(out, 2 + 1 + 16 + static_cast<int>(h.values.size()));
        // The high half is the class, 0 for DC and 1 for AC, and the low half the table number.
        // For t = 3 this gives 0x11, the value the scan header uses for both chroma components.
        out.push_back(static_cast<std::uint8_t>(((t % 2) << 4) | (t / 2)));
        for (int l = 1; l <= 16; ++l) out.push_back(static_cast<std::uint8_t>(h.bits[l]));
        for (int v : h.values) out.push_back(static_cast<std::uint8_t>(v));
    }
    putMarker(out, 0xDA);
    put16(out, 12);
    out.push_back(3);
    const std::uint8_t scan[] = {1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    out.insert(out.end(), std::begin(scan), std::end(scan));
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality) {
    // The header stores width and height in 16 bits, hence the upper limit. A buffer of the wrong
    // length is refused as well, and the empty result signals failure.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return {};
    const auto lq = scaledQuant(kLumaQuant, quality);
    const auto cq = scaledQuant(kChromaQuant, quality);

    // Transform every 8×8 block of each component; edge blocks repeat the last row and column.
    std::vector<Block> blocks;
    const int bw = (width + 7) / 8, bh = (height + 7) / 8;
    blocks.reserve(static_cast<std::size_t>(bw) * bh * 3);
    std::array<std::array<double, 64>, 3> samples{};
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            for (int i = 0; i < 64; ++i) {
                // A width of 20 needs 3 blocks; the last covers x = 16 to 23, and 20 to 23 read
                // column 19 again. The header keeps the true size, so a reader cuts the padding
                // off.
                const int x = std::min(bx * 8 + i % 8, width - 1);
                const int y = std::min(by * 8 + i / 8, height - 1);
                const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                const double r = p[0], g = p[1], b = p[2];
                // Luma is moved from 0..255 to -128..127. Cb and Cr are already centred on 0, and
                // grey pixels give 0 for both.
                samples[0][i] = 0.299 * r + 0.587 * g + 0.114 * b - 128;
                samples[1][i] = -0.168736 * r - 0.331264 * g + 0.5 * b;
                samples[2][i] = 0.5 * r - 0.418688 * g - 0.081312 * b;
            }
            blocks.push_back(transform(samples[0], lq));
            blocks.push_back(transform(samples[1], cq));
            blocks.push_back(transform(samples[2], cq));
        }

    Counts counts[2];  // 0 luma, 1 chroma
    // Each component predicts its DC value from its own previous block, so there are three running
    // values.
    std::array<int, 3> prev{};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int comp = static_cast<int>(i % 3);
        Counts& c = counts[comp == 0 ? 0 : 1];
        forEachSymbol(blocks[i], prev[comp], [&](bool isDc, int sym, int, int) { ++(isDc ? c.dc : c.ac)[sym]; });
    }
    const HuffTable tables[4] = {buildTable(counts[0].dc), buildTable(counts[0].ac), buildTable(counts[1].dc),
                                 buildTable(counts[1].ac)};

    std::vector<std::uint8_t> out;
    writeHeaders(out, width, height, lq, cq, tables);
    BitWriter bits(out);
    // The counting pass left the last DC values here. Without this reset the first differences
    // would change and might need symbols that have no code.
    prev = {};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const int comp = static_cast<int>(i % 3);
        const HuffTable& dc = tables[comp == 0 ? 0 : 2];
        const HuffTable& ac = tables[comp == 0 ? 1 : 3];
        forEachSymbol(blocks[i], prev[comp], [&](bool isDc, int sym, int extra, int extraCount) {
            const HuffTable& t = isDc ? dc : ac;
            // The Huffman code names the size, and the extra bits that follow pick the value
            // within that size.
            bits.put(t.code[sym], t.size[sym]);
            if (extraCount > 0) bits.put(static_cast<unsigned>(extra), extraCount);
        });
    }
    bits.finish();
    putMarker(out, 0xD9);
    return out;
}

bool jpegSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    // Skips the two bytes of the start marker, which the next line checks.
    std::size_t i = 2;
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    while (i + 4 <= bytes.size()) {
        if (bytes[i] != 0xFF) return false;
        const int marker = bytes[i + 1];
        const std::size_t len = (static_cast<std::size_t>(bytes[i + 2]) << 8) | bytes[i + 3];
        if (marker == 0xC0) {
            if (i + 9 > bytes.size()) return false;
            // The height follows the marker, the length and one precision byte, so it starts at i
            // + 5, with the width after it. Other frame types are not recognised and end in false.
            height = (bytes[i + 5] << 8) | bytes[i + 6];
            width = (bytes[i + 7] << 8) | bytes[i + 8];
            return true;
        }
        // len includes its own two bytes, so 2 more for the marker lead to the next segment. In
        // encodeJpeg's output i goes 2, 20, 89, 158, and the frame header is at 158. Even a length
        // of 0 moves forward, so the loop ends.
        i += 2 + len;
    }
    return false;
}

}  // namespace artgen::ui
