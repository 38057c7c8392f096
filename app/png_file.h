#pragma once
// Writing a picture as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace qor::app {

// Writes width x height RGBA pixels (row 0 at the top) to `path`, as RGB when
// every pixel is opaque; InputError(ExitCantCreate) when the file cannot be
// created, InputError(ExitIoError) when it cannot be written whole (a full
// disk, say).
void WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Throws what WritePng would when `path` cannot be written at all (no such
// folder, a folder itself, no permission), without leaving a file behind:
// checked before a run is played for its pictures.
void CheckPngWritable(const std::string& path);

}  // namespace qor::app
