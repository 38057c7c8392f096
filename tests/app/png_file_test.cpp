// Pictures written as PNG files decode, by another decoder, to exactly the
// pixels given; a file that cannot be written whole is an error.

#include "app/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "session/exit_codes.h"
#include "session/input_error.h"
#include "support/scratch_folder.h"

namespace qor::app {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Rows of flat colour and smooth shading, as a rendered road and sky are.
Pixels Shaded(int width, int height) {
  // Rows above a third of the height are sky: at height 157 those are rows 0 to 51, and at height
  // 1 there are none. The casts wrap large values, so x = 976 gives 139 * 3 = 417, stored as 161.
  Pixels rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool sky = y < height / 3;
      rgba.push_back(static_cast<std::uint8_t>(sky ? 90 + y % 64 : (x / 7) * 3));
      rgba.push_back(static_cast<std::uint8_t>(sky ? 160 : 200 - (x * y) % 41));
      rgba.push_back(static_cast<std::uint8_t>(sky ? 230 : (x + y) & 0xff));
      // Alpha is 255 throughout, which is why the plain shaded cases expect three channels.
      rgba.push_back(255);
    }
  }
  return rgba;
}

Pixels Noise(int width, int height, bool opaque) {
  // The seed is fixed and the standard defines this generator's sequence, so every run tests the
  // same pixels.
  std::mt19937 random(12345);
  Pixels rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < rgba.size(); ++i) {
    rgba[i] = opaque && i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random() & 0xff);
  }
  return rgba;
}

// Takes its own copy, so the caller's picture is unchanged. The last byte is the last pixel's
// alpha, and the picture must not be empty.
Pixels WithLastAlpha(Pixels rgba, std::uint8_t alpha) {
  rgba.back() = alpha;
  return rgba;
}

struct Decoded {
  int width = 0;
  int height = 0;
  int channels = 0;  // as stored in the file
  Pixels rgba;
};

// Asking for 4 channels makes stb_image hand back RGBA whatever the file holds, with alpha 255
// where none is stored, while channels still reports the file's own count. On failure rgba stays
// empty, so the comparison with the written pixels fails.
Decoded Decode(const std::string& path) {
  Decoded decoded;
  stbi_uc* pixels = stbi_load(path.c_str(), &decoded.width, &decoded.height, &decoded.channels, 4);
  if (pixels == nullptr) return decoded;
  decoded.rgba.assign(pixels, pixels + static_cast<size_t>(decoded.width) * decoded.height * 4);
  stbi_image_free(pixels);
  return decoded;
}

TEST(PngFileTest, DecodesToThePixelsWritten) {
  struct Case {
    const char* name;
    int width, height;
    Pixels rgba;
    int channels;  // RGB when every pixel is opaque, RGBA otherwise
  };
  // A single translucent pixel at the very end requires the opacity check to look at every pixel:
  // alpha 254 there already needs four channels.
  const std::vector<Case> cases = {
      {"a shaded picture", 301, 157, Shaded(301, 157), 3},
      {"opaque but for its last pixel", 301, 157, WithLastAlpha(Shaded(301, 157), 254), 4},
      {"fully transparent at its last pixel", 64, 3, WithLastAlpha(Shaded(64, 3), 0), 4},
      {"noise nothing compresses", 33, 17, Noise(33, 17, true), 3},
      {"translucent noise", 33, 17, Noise(33, 17, false), 4},
      {"a single pixel", 1, 1, Pixels{10, 20, 30, 255}, 3},
      {"one translucent column", 1, 64, Noise(1, 64, false), 4},
      {"one row", 977, 1, Shaded(977, 1), 3},
  };
  const testing::ScratchFolder folder("qor_png_test");
  for (const Case& c : cases) {
    const std::string path = (folder.Path() / "picture.png").string();
    // Each case writes over the previous picture at the same path.
    WritePng(path, c.width, c.height, c.rgba);
    const Decoded decoded = Decode(path);
    EXPECT_EQ(decoded.width, c.width) << c.name;
    EXPECT_EQ(decoded.height, c.height) << c.name;
    EXPECT_EQ(decoded.channels, c.channels) << c.name;
    EXPECT_TRUE(decoded.rgba == c.rgba) << c.name << ": the pixels differ";
  }
}

TEST(PngFileTest, AFileThatCannotBeWrittenWholeIsAnError) {
  struct Case {
    const char* name;
    std::string path;
    Pixels rgba;
    int status;
  };
  const Pixels small = Shaded(16, 16);
  // 512 * 512 pixels of three noise bytes are 786432 bytes that hardly shrink, so output reaches
  // the device before the close. The 16 by 16 picture is small enough to wait in the buffer until
  // then.
  const Pixels large = Noise(512, 512, true);  // more than a stdio buffer
  std::vector<Case> cases = {
      {"a folder that does not exist", "/nonexistent-dir/x.png", small, ExitCantCreate}};
  // On Linux, writes to /dev/full fail as if the disk had no space left. Systems without it run
  // just the missing folder case.
  if (std::filesystem::exists("/dev/full")) {
    cases.push_back({"a full disk at the close", "/dev/full", small, ExitIoError});
    cases.push_back({"a full disk while writing", "/dev/full", large, ExitIoError});
  }
  for (const Case& c : cases) {
    // The cases store no size: 16 * 16 * 4 = 1024 bytes means the small picture, anything else the
    // large one.
    const int side = c.rgba.size() == small.size() ? 16 : 512;
    try {
      WritePng(c.path, side, side, c.rgba);
      // Reached only if nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": reported as written";
    } catch (const InputError& error) {
      EXPECT_EQ(error.Status(), c.status) << c.name;
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace qor::app
