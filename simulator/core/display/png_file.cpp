#include "simulator/core/display/png_file.h"

#include "base/atomic_file.h"

#include <png.h>

namespace formwick {

namespace {

// libpng writes into this string; the file is written whole afterwards.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// The PNG of the picture into `bytes`: null, or the start of the reason it
// failed. No object with a destructor lives in this frame, which libpng
// leaves by a jump on a failure.
const char* encode_gray_png(int width, int height, const std::vector<std::uint8_t>& gray, std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory writing ";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write ";
    }
    png_set_write_fn(png, &bytes, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, gray.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

} // namespace

bool write_gray_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& gray,
                    std::string& error) {
    if (width <= 0 || height <= 0 || gray.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "picture size does not match its pixels";
        return false;
    }
    std::string bytes;
    if (const char* failed = encode_gray_png(width, height, gray, bytes)) {
        error = failed + path;
        return false;
    }
    // A picture the user keeps: replaced whole, never truncated in place.
    const FileResult written = replace_file(path, bytes);
    if (written) return true;
    const bool created = written.fault == FileFault::CannotWrite || written.fault == FileFault::CannotReplace;
    error = (created ? "cannot write " : "cannot create ") + path;
    return false;
}

} // namespace formwick
