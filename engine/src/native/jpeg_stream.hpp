#pragma once
// A JPEG encoded into memory a band of rows at a time, so that a big picture read back from the
// driver never needs all of its pixels at once. It encodes as the file writer does (the same
// library, settings and quality), so the bytes are the same.
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class JpegStream {
public:
    /// nullptr where the platform has no streaming encoder (the browser): keep the pixels then.
    static std::unique_ptr<JpegStream> make(int width, int height, int quality);
    virtual ~JpegStream() = default;
    /// Adds the next `rows` rows of RGBA32 pixels (premultiplied ones are laid over white, as the
    /// writer does). They may be changed in place. False once the encoder failed.
    virtual bool addRows(std::uint8_t* rgba, int pitch, int rows, bool premultiplied) = 0;
    /// Rows added so far.
    virtual int rowsAdded() const = 0;
    /// Ends the picture once every row is in: its bytes, or empty if the encoder failed.
    virtual std::vector<std::uint8_t> finish() = 0;
};

}  // namespace eng
