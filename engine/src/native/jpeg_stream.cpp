/*
 * Encodes an RGB JPEG into memory with libjpeg while its rows arrive in bands. The constructor
 * sets the encoder up, addRows() packs each row in place and feeds it in, and finish() closes the
 * picture and hands over the bytes. libjpeg writes through VectorDestination, and its fatal errors
 * come back through ErrorJump, leaving failed_ set so that further work is refused. Without the
 * streaming macro, make() just returns nullptr.
 */
#include "native/jpeg_stream.hpp"

#ifdef MIPOTAFU_STREAM_JPEG
#include <csetjmp>
#include <string>

#include <jpeglib.h>

#include "eng/capture_writer.hpp"
#include "eng/log.hpp"
#endif

namespace eng {

#ifdef MIPOTAFU_STREAM_JPEG
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the call that was encoding, which then gives up on the picture.
struct ErrorJump {
    // Must stay the first member: jumpBack() is given a pointer to it and casts that to the whole
    // ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    logLine("native", std::string("could not encode a picture: ") + message);
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// The encoded bytes go into a vector that doubles as it fills.
struct VectorDestination {
    jpeg_destination_mgr manager;
    std::vector<std::uint8_t> bytes;

    static void start(j_compress_ptr info) {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        self->bytes.resize(64u << 10);
        self->manager.next_output_byte = self->bytes.data();
        self->manager.free_in_buffer = self->bytes.size();
    }
    static boolean grow(j_compress_ptr info) {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        const std::size_t used = self->bytes.size();  // libjpeg asks only once the buffer is full
        // At first 65536 bytes become 131072. The resize may move the vector, so the write pointer
        // is set anew, just past the old bytes.
        self->bytes.resize(used * 2);
        self->manager.next_output_byte = self->bytes.data() + used;
        self->manager.free_in_buffer = self->bytes.size() - used;
        return TRUE;
    }
    static void end(j_compress_ptr info) {
        auto* self = reinterpret_cast<VectorDestination*>(info->dest);
        // Cuts the unused tail: 131072 bytes with 31072 free leave 100000.
        self->bytes.resize(self->bytes.size() - self->manager.free_in_buffer);
    }
};

class LibjpegStream final : public JpegStream {
public:
    LibjpegStream(int width, int height, int quality) : width_(width), height_(height) {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = jumpBack;
        // The constructor, addRows() and finish() each set their own jump point, because jumping
        // into a function that has already returned is undefined.
        if (setjmp(errors_.back)) {
            failed_ = true;
            return;
        }
        jpeg_create_compress(&info_);
        created_ = true;
        destination_.manager.init_destination = VectorDestination::start;
        destination_.manager.empty_output_buffer = VectorDestination::grow;
        destination_.manager.term_destination = VectorDestination::end;
        info_.dest = &destination_.manager;
        info_.image_width = static_cast<JDIMENSION>(width);
        info_.image_height = static_cast<JDIMENSION>(height);
        info_.input_components = 3;
        info_.in_color_space = JCS_RGB;
        // Reads in_color_space, so that is set before; it also sets a default quality, so
        // jpeg_set_quality follows.
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, quality, TRUE);
        jpeg_start_compress(&info_, TRUE);
    }
    ~LibjpegStream() override {
        if (created_) jpeg_destroy_compress(&info_);
    }
    bool failed() const { return failed_; }

    bool addRows(std::uint8_t* rgba, int pitch, int rows, bool premultiplied) override {
        if (failed_) return false;
        if (setjmp(errors_.back)) return !(failed_ = true);
        // Rows past the height are ignored: with 96 of 100 added, a band of 8 gives 4.
        for (int y = 0; y < rows && rowsAdded_ < height_; ++y, ++rowsAdded_) {
            JSAMPROW row = rgba + static_cast<std::size_t>(y) * pitch;
            packRowForJpeg(row, row, width_, premultiplied);
            jpeg_write_scanlines(&info_, &row, 1);
        }
        return true;
    }

    int rowsAdded() const override { return rowsAdded_; }

    std::vector<std::uint8_t> finish() override {
        // Too few rows give an empty result without setting failed_, so the rest can still be
        // added.
        if (failed_ || rowsAdded_ < height_) return {};
        if (setjmp(errors_.back)) {
            failed_ = true;
            return {};
        }
        jpeg_finish_compress(&info_);
        return std::move(destination_.bytes);
    }

private:
    jpeg_compress_struct info_{};
    ErrorJump errors_{};
    VectorDestination destination_{};
    int width_, height_;
    int rowsAdded_ = 0;
    bool created_ = false, failed_ = false;
};

}  // namespace

std::unique_ptr<JpegStream> JpegStream::make(int width, int height, int quality) {
    auto stream = std::make_unique<LibjpegStream>(width, height, quality);
    // A constructor cannot return its failure, so it is asked for here.
    if (stream->failed()) return nullptr;
    return stream;
}
#else
std::unique_ptr<JpegStream> JpegStream::make(int, int, int) { return nullptr; }
#endif

}  // namespace eng
