#pragma once
// Reading the words and files a subcommand is given. Every refusal is an
// InputError with the status and the one line the user sees.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qor::app {

// Refuses the arguments: ExitUsage, the problem, then the usage line.
[[noreturn]] void RefuseArguments(std::string_view command, const std::string& problem,
                                  std::string_view usage);

// Receives one option as it is read: its name, and its value (empty for a
// flag).
using TakeOption = std::function<void(std::string_view option, std::string_view value)>;

// Reads `command`'s options in order: each of `flags` stands alone, each of
// `valued` takes the argument after it as its value. Each goes to `take`
// as it is read, so a refusal of an earlier option's value comes before one
// of a later argument. Any other argument, or a valued option with nothing
// after it, is refused with the command's `usage`.
void ReadOptions(std::span<const std::string_view> args, std::string_view command,
                 std::string_view usage, std::initializer_list<std::string_view> flags,
                 std::initializer_list<std::string_view> valued, const TakeOption& take);

// An argument quoted back in a refusal, escaped and cut short.
std::string Quoted(std::string_view text);

// A path is the user's own, but may be long or odd; it is echoed shortened.
inline constexpr size_t MaxEchoedPathChars = 200;

// A path quoted back in a message, escaped and shortened.
std::string QuotedPath(std::string_view path);

// True when `text` is valid UTF-8, as a JSON text must be.
bool IsUtf8(std::string_view text);

// The whole of `text` as a 32-bit integer, or nothing.
bool ParseInt32(std::string_view text, int32_t& value);
// The whole of `text` as a finite number, or nothing.
bool ParseNumber(std::string_view text, double& value);

// An input script (`qor run --input`) is refused above this size: some
// hundred thousand events, far beyond any script written by hand.
inline constexpr size_t MaxInputScriptBytes = size_t{4} << 20;

// The contents of the file at `path`, of at most `maxBytes`. Throws
// InputError naming `role`: ExitNoInput when it cannot be read (missing,
// a directory, unreadable), ExitData when it is longer than `maxBytes`,
// found before more than that is read (a device that never ends included).
std::string ReadTextFile(const std::string& role, const std::string& path, size_t maxBytes);

// A file's text as ReadTextFile reads it, with the same refusals, but a
// regular file's is mapped rather than copied: a verifier started once per
// replay then neither copies its course nor touches fresh memory for it,
// which for a long course is much of what the process costs beyond the
// re-run. (A file cut short while mapped ends the process; one changed in
// place is read as it is then.)
class MappedText {
 public:
  explicit MappedText(std::string read) : read_(std::move(read)) {}
  MappedText(const char* mapped, size_t size) : mapped_(mapped), size_(size) {}
  MappedText(MappedText&& other) noexcept;
  MappedText& operator=(MappedText&&) = delete;
  ~MappedText();

  std::string_view Text() const { return mapped_ ? std::string_view(mapped_, size_) : read_; }

 private:
  const char* mapped_ = nullptr;
  size_t size_ = 0;
  std::string read_;  // a text that could not be mapped
};
MappedText MapTextFile(const std::string& role, const std::string& path, size_t maxBytes);

// WIDTHxHEIGHT with each side a whole number from `minSide` to `maxSide`, or
// nothing.
bool ParseSize(std::string_view text, int minSide, int maxSide, std::pair<int, int>& size);

}  // namespace qor::app
