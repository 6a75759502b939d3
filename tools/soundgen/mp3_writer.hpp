#pragma once
// MP3 files through libmp3lame, constant bit rate, with the encoder-delay tag written back into the
// first frame so that gapless decoders return exactly the samples that went in.
#include <filesystem>

#include "synth.hpp"

namespace soundgen {

/// Writes a mono MP3 at `kbps`. Throws std::runtime_error naming the file on failure.
void writeMp3(const std::filesystem::path& file, const Buffer& mono, int kbps = 128);
/// Writes a joint-stereo MP3 at `kbps`; both channels must have the same length.
void writeMp3(const std::filesystem::path& file, const Buffer& left, const Buffer& right, int kbps = 160);

}  // namespace soundgen
