#include "app/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"

namespace qor::app {
namespace {

// A rendered picture is large flat or smoothly shaded areas: the Paeth
// filter turns them into runs of small values, and zlib's run-length
// strategy finds those runs about five times faster than a full search
// while making a smaller file than stb's encoder did.
constexpr int RowFilter = PNG_FILTER_PAETH;
constexpr int Strategy = Z_RLE;
constexpr int Level = 1;  // any level above 0 compresses alike with runs only

struct Sink {
  std::FILE* file = nullptr;
  bool failed = false;
};

void WriteBytes(png_structp png, png_bytep data, size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->failed = true;
    png_error(png, "write failed");
  }
}

void FlushNothing(png_structp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool Opaque(const std::vector<std::uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

// libpng reports a failure by a long jump back into this function, so
// nothing here has a destructor; true when every row went out.
bool Encode(Sink& sink, int width, int height, bool opaque, const std::uint8_t* rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, RowFilter);
  png_set_compression_strategy(png, Strategy);
  png_set_compression_level(png, Level);
  png_write_info(png, info);
  // The rows stay RGBA in memory; libpng drops the alpha byte as it goes.
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgba + row * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

[[noreturn]] void CannotWrite(const std::string& path) {
  throw InputError(ExitCantCreate, "cannot write the picture " + QuotedPath(path));
}

}  // namespace

void CheckPngWritable(const std::string& path) {
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) CannotWrite(path);
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
}

void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  Sink sink;
  sink.file = std::fopen(path.c_str(), "wb");
  if (sink.file == nullptr) {
    CannotWrite(path);
  }
  const bool encoded = Encode(sink, width, height, Opaque(rgba), rgba.data());
  // A full disk may show only when the last bytes leave the buffer.
  const bool closed = std::fclose(sink.file) == 0;
  if (!encoded || sink.failed || !closed) {
    throw InputError(sink.failed || !closed ? ExitIoError : ExitCantCreate,
                     "cannot write the picture " + QuotedPath(path) + " whole");
  }
}

}  // namespace qor::app
