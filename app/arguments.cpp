#include "app/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "session/exit_codes.h"
#include "session/input_error.h"
#include "engine/core/echo_text.h"
#include "engine/core/json_document.h"
#include "engine/core/json_record.h"
#include "engine/core/number_text.h"

namespace qor::app {
void RefuseArguments(std::string_view command, const std::string& problem, std::string_view usage) {
  throw InputError(ExitUsage,
                   "qor " + std::string(command) + ": " + problem + "\n" + std::string(usage));
}

void ReadOptions(std::span<const std::string_view> args, std::string_view command,
                 std::string_view usage, std::initializer_list<std::string_view> flags,
                 std::initializer_list<std::string_view> valued, const TakeOption& take) {
  const auto named = [](std::initializer_list<std::string_view> names, std::string_view option) {
    return std::find(names.begin(), names.end(), option) != names.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    if (named(flags, option)) {
      take(option, {});
      continue;
    }
    if (!named(valued, option)) {
      RefuseArguments(command, "unknown argument " + Quoted(option), usage);
    }
    if (i + 1 >= args.size()) {
      RefuseArguments(command, std::string(option) + " needs a value", usage);
    }
    // The increment consumes the value, so the loop does not read it again as an option. A value
    // is taken whatever it looks like: in "--seed --run-id" the second word is the value of
    // --seed.
    take(option, args[++i]);
  }
}

std::string Quoted(std::string_view text) {
  return "\"" + engine::EchoText(text) + "\"";
}

std::string QuotedPath(std::string_view path) {
  return "\"" + engine::EchoText(path, MaxEchoedPathChars) + "\"";
}

bool IsUtf8(std::string_view text) {
  try {
    (void)engine::Json(std::string(text)).dump();  // the JSON writer checks every sequence
    return true;
  } catch (const engine::Json::type_error&) {
    return false;
  }
}

bool ParseInt32(std::string_view text, int32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so "12x" reads 12 but fails the end
  // test. `value` may then already be changed; use it only after true.
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& value) {
  return engine::ReadDouble(text, value) && std::isfinite(value);
}

std::string ReadTextFile(const std::string& role, const std::string& path, size_t maxBytes) {
  const std::string named = engine::EchoText(path, MaxEchoedPathChars);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw InputError(ExitNoInput, role + ": cannot read " + named + ": it is a directory");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) throw InputError(ExitNoInput, role + ": cannot read " + named);
  // Read in pieces up to one byte past the limit: a file (or a device such
  // as /dev/zero) longer than the limit is refused without being held whole.
  std::string text;
  // A file's own size, where it has one, saves growing the text as it comes.
  const std::uintmax_t expected = std::filesystem::file_size(path, error);
  if (!error) text.reserve(static_cast<size_t>(std::min<std::uintmax_t>(expected, maxBytes + 1)));
  char piece[64 * 1024];
  while (text.size() <= maxBytes) {
    file.read(piece, sizeof piece);
    const auto got = static_cast<size_t>(file.gcount());
    text.append(piece, std::min(got, maxBytes + 1 - text.size()));
    if (got < sizeof piece) break;
  }
  if (file.bad()) throw InputError(ExitNoInput, role + ": cannot read " + named);
  if (text.size() > maxBytes) {
    // In the words the batch and the library give the same text: its size,
    // which a stream without one (a pipe, /dev/zero) gives only in part.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, sizeError)
                                    ? std::filesystem::file_size(path, sizeError)
                                    : 0;
    const std::string refusal = size > maxBytes && !sizeError
                                    ? engine::TooLongMessage(static_cast<size_t>(size), maxBytes)
                                    : "at least " + engine::TooLongMessage(maxBytes + 1, maxBytes);
    throw InputError(ExitData, role + ": " + refusal);
  }
  return text;
}

MappedText::MappedText(MappedText&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      read_(std::move(other.read_)) {}

MappedText::~MappedText() {
#if !defined(__EMSCRIPTEN__)
  if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), size_);
#endif
}

MappedText MapTextFile(const std::string& role, const std::string& path, size_t maxBytes) {
#if !defined(__EMSCRIPTEN__)
  // Only a regular file with a size is mapped; anything else (a pipe, a
  // device, an empty or unreadable file, a directory) is read, and refused,
  // as ReadTextFile does.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file >= 0) {
    struct stat status {};
    void* mapped = MAP_FAILED;
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    const auto size = regular ? static_cast<std::uintmax_t>(status.st_size) : 0;
    if (regular && size <= maxBytes) {
      // Populated at once: one call instead of a fault per page.
      mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                    file, 0);
    }
    close(file);
    if (mapped != MAP_FAILED) {
      return MappedText(static_cast<const char*>(mapped), static_cast<size_t>(size));
    }
  }
#endif
  return MappedText(ReadTextFile(role, path, maxBytes));
}

bool ParseSize(std::string_view text, int minSide, int maxSide, std::pair<int, int>& size) {
  const size_t cross = text.find('x');
  int32_t width = 0;
  int32_t height = 0;
  if (cross == std::string_view::npos || !ParseInt32(text.substr(0, cross), width) ||
      !ParseInt32(text.substr(cross + 1), height)) {
    return false;
  }
  if (width < minSide || height < minSide || width > maxSide || height > maxSide) return false;
  size = {width, height};
  return true;
}

}  // namespace qor::app
