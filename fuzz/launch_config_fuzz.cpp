// Fuzzes the launch configuration reader. Any text either reads into a record
// or is refused with an exception (which start-up turns into the warning and
// the defaults). A record that was read must survive a round trip: written
// and read again it is the same record, and writing that gives the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "launch/game_launch.h"
#include "launch/game_launch_json.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "launch config fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qor::GameLaunch first;
  try {
    first = qor::GameLaunch::Parse(text);
  } catch (const std::exception&) {
    return 0;  // refused: the game starts with the defaults
  }

  const std::string written = qor::ToJson(first).dump();
  qor::GameLaunch second;
  try {
    second = qor::GameLaunch::Parse(written);
  } catch (const std::exception& failure) {
    Fault("the written record cannot be read back", written + "\n" + failure.what());
  }
  const std::string rewritten = qor::ToJson(second).dump();
  if (rewritten != written) Fault("the round trip changed the record", written + "\n" + rewritten);
  if (first.Verified() != second.Verified()) Fault("the round trip changed the mode", written);
  return 0;
}
