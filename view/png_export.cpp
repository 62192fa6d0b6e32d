// PNG output through libpng. libpng reports errors by a long jump back into
// encode_png_stream, which holds no object with a destructor, so the jump is safe; every
// error ends as result 0 and the temporary file is removed.
#include "view/png_export.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/replace_file.h"

namespace {

// Largest side written, px (well inside libpng's own limit).
constexpr int PNG_MAX_SIDE = 1000000;

// Returns 1 only once png_write_end has come back; each other path returns 0. The stream is left
// open either way, so write_png still has to hand the file to commit_replacement or
// abandon_replacement.
int encode_png_stream(std::FILE* stream, const unsigned char* const* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return 0;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    // A libpng error in any call below lands here a second time with a non-zero value, and both
    // structs are freed. The jump point is set after png and info have their final values, so both
    // are still defined after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, stream);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}

}  // namespace

int write_png(const std::string& path, const unsigned char* const* rows, int width, int height) {
    if (rows == nullptr || width <= 0 || height <= 0 || width > PNG_MAX_SIDE ||
        height > PNG_MAX_SIDE)
        return 0;
    // The row pointers are checked before begin_replacement, so a bad array fails before any file
    // work starts.
    for (int y = 0; y < height; ++y)
        if (rows[y] == nullptr) return 0;
    ReplacementFile file;
    if (!begin_replacement(path, file)) return 0;
    if (!encode_png_stream(file.stream, rows, width, height)) {
        abandon_replacement(file);
        return 0;
    }
    return commit_replacement(file);
}

int save_window_png(const std::string& path, const platform::Surface& source, int x, int y,
                    int width, int height) {
    if (width <= 0 || height <= 0 || width > PNG_MAX_SIDE || height > PNG_MAX_SIDE) return 0;
    // The sums are rearranged so that the test cannot overflow itself; x + c and y + r below then
    // stay within int. With width 100, an x of INT_MAX - 50 is refused, while a negative x passes.
    if (x > INT_MAX - width || y > INT_MAX - height) return 0;
    // The sizes are multiplied as size_t because int is too small: 30000 x 30000 x 3 is 2.7e9
    // bytes.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(row_bytes * static_cast<std::size_t>(height));
    std::vector<const unsigned char*> rows(static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r) {
        unsigned char* out = pixels.data() + row_bytes * static_cast<std::size_t>(r);
        // The row pointers lead into pixels, which must not be resized before write_png has
        // returned.
        rows[static_cast<std::size_t>(r)] = out;
        for (int c = 0; c < width; ++c) {
            const platform::Color p = platform::surface_pixel(source, x + c, y + r);
            out[3 * c] = static_cast<unsigned char>(platform::red_of(p));
            out[3 * c + 1] = static_cast<unsigned char>(platform::green_of(p));
            out[3 * c + 2] = static_cast<unsigned char>(platform::blue_of(p));
        }
    }
    return write_png(path, rows.data(), width, height);
}
