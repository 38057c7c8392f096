#include "app/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "session/exit_codes.h"
#include "session/input_error.h"

namespace qor::app {

void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    throw InputError(ExitCantCreate, "cannot write the picture \"" + path + "\"");
  }
}

}  // namespace qor::app
