#include "app/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include "app/arguments.h"
#include "session/exit_codes.h"
#include "session/input_error.h"

namespace qor::app {
namespace {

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
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    CannotWrite(path);
  }
}

}  // namespace qor::app
