/*
 * Encodes float buffers to MP3 in memory and then writes the result to disk. Both writeMp3()
 * overloads go through encode(), where a null right channel selects mono. Failures detected there
 * become a std::runtime_error through fail(), and unique_ptr releases the encoder and the file
 * handle on those paths too.
 */
#include "mp3_writer.hpp"

#include <lame/lame.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace soundgen {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

void fail(const std::filesystem::path& file, const char* what) {
    throw std::runtime_error("cannot write " + file.string() + ": " + what);
}

// Encoding is complete before the disk is touched, so an encoder failure leaves an existing file
// as it was.
void encode(const std::filesystem::path& file, const Buffer& left, const Buffer* right, int kbps) {
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) fail(file, "lame_init failed");
    lame_set_in_samplerate(gf.get(), sampleRate);
    lame_set_out_samplerate(gf.get(), sampleRate);
    lame_set_num_channels(gf.get(), right ? 2 : 1);
    lame_set_mode(gf.get(), right ? JOINT_STEREO : MONO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 2);
    lame_set_bWriteVbrTag(gf.get(), 1);
    if (lame_init_params(gf.get()) < 0) fail(file, "bad encoder parameters");

    const int n = static_cast<int>(left.size());
    // LAME's worst case for encoding is 1.25 n + 7200 bytes; the extra 16384 leave room for the
    // flush. One second (n = 44100) gets 78709 bytes.
    std::vector<unsigned char> mp3(static_cast<std::size_t>(1.25 * n + 7200 + 16384));
    int bytes = lame_encode_buffer_ieee_float(gf.get(), left.data(), right ? right->data() : left.data(), n, mp3.data(),
                                              static_cast<int>(mp3.size()));
    if (bytes < 0) fail(file, "encoding failed");
    // The encoder holds samples back until it can fill a frame; without the flush the end of the
    // sound would be missing.
    int flushed = lame_encode_flush(gf.get(), mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    if (flushed < 0) fail(file, "flush failed");
    bytes += flushed;

    std::filesystem::create_directories(file.parent_path());
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.string().c_str(), "wb"), &std::fclose);
    if (!out) fail(file, "cannot open for writing");
    if (std::fwrite(mp3.data(), 1, bytes, out.get()) != static_cast<std::size_t>(bytes)) fail(file, "short write");
    // The first frame was a placeholder: the tag holding delay and padding replaces it now.
    unsigned char tag[2880];
    std::size_t tagBytes = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagBytes > 0) {
        std::fseek(out.get(), 0, SEEK_SET);
        if (std::fwrite(tag, 1, tagBytes, out.get()) != tagBytes) fail(file, "short write of the tag");
    }
}

}  // namespace

void writeMp3(const std::filesystem::path& file, const Buffer& mono, int kbps) { encode(file, mono, nullptr, kbps); }

void writeMp3(const std::filesystem::path& file, const Buffer& left, const Buffer& right, int kbps) {
    // encode() reads left.size() samples from both channels, so a shorter right one would be read
    // past its end.
    if (left.size() != right.size()) fail(file, "channels differ in length");
    encode(file, left, &right, kbps);
}

}  // namespace soundgen
