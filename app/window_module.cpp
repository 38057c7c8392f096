// The window module's one entry; see app/window_module.h.

#include "app/window_module.h"

#include <ostream>
#include <span>
#include <streambuf>
#include <string_view>
#include <vector>

#include "app/play_command.h"
#include "app/shot_command.h"

namespace qor::app {
namespace {

// A stream buffer with no buffer of its own: every write goes straight into
// `qor`'s stream, whose buffering, ties and failure then behave exactly as
// if the command wrote there itself.
class HostStreamBuffer : public std::streambuf {
 public:
  explicit HostStreamBuffer(WindowStream stream) : stream_(stream) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (count <= 0) return 0;
    return static_cast<std::streamsize>(
        stream_.write(stream_.stream, bytes, static_cast<size_t>(count)));
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return stream_.write(stream_.stream, &byte, 1) == 1 ? c : traits_type::eof();
  }

  int sync() override { return stream_.flush(stream_.stream) ? 0 : -1; }

 private:
  WindowStream stream_;
};

using Command = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

// An exception has no handler on `qor`'s side of the call (it would end the
// process there too), so one that escapes a command ends it here, in this
// runtime, rather than unwinding into the other.
template <Command command>
int Entry(const WindowWord* words, size_t count, WindowStream out, WindowStream err) noexcept {
  std::vector<std::string_view> args;
  args.reserve(count);
  for (size_t i = 0; i < count; ++i)
    args.emplace_back(words[i].text, words[i].size);
  HostStreamBuffer outBuffer(out);
  HostStreamBuffer errBuffer(err);
  std::ostream outStream(&outBuffer);
  std::ostream errStream(&errBuffer);
  return command(args, outStream, errStream);
}

}  // namespace
}  // namespace qor::app

extern "C" __attribute__((visibility("default"))) const qor::app::WindowCommands*
QorWindowCommands() {
  static const qor::app::WindowCommands commands{qor::app::Entry<qor::app::RunPlay>,
                                                 qor::app::Entry<qor::app::RunShot>};
  return &commands;
}
