// The window module's one entry; see app/window_module.h.

#include "app/window_module.h"

#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "app/play_command.h"
#include "app/shot_command.h"
#include "app/stream_through.h"

namespace qor::app {
namespace {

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
  StreamThrough outBuffer(out);
  StreamThrough errBuffer(err);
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
