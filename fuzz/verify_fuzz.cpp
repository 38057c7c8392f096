// Fuzzes `qor verify` as a host runs it on a player's replay: the input is a
// course document, a line "#replay", and a replay document. Whatever they
// hold, the tool ends with a result line (status 0) or a refusal of one line
// (status 65), and never crashes, hangs or grows without bound.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "session/exit_codes.h"
#include "app/verify_command.h"

namespace {

constexpr std::string_view Separator = "\n#replay\n";

[[noreturn]] void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "verify fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// Files in memory where the system has it; the tool reads paths.
std::string ScratchPath(const char* name) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/qor-verify-fuzz-" + std::to_string(getpid()) + "-" + name;
}

void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

size_t CountLines(const std::string& text) {
  size_t lines = 0;
  for (const char c : text)
    lines += c == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string coursePath = ScratchPath("course.json");
  static const std::string replayPath = ScratchPath("replay.json");

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(Separator);
  const std::string_view course = input.substr(0, split);
  const std::string_view replay =
      split == std::string_view::npos ? std::string_view() : input.substr(split + Separator.size());
  WriteFile(coursePath, course);
  WriteFile(replayPath, replay);

  const std::vector<std::string_view> args = {"--course", coursePath, "--replay", replayPath};
  std::ostringstream out;
  std::ostringstream err;
  const int status = qor::app::RunVerify(args, out, err);

  const std::string printed = out.str();
  const std::string refused = err.str();
  if (status == qor::app::ExitOk) {
    if (!refused.empty()) Fault("a result with a complaint", refused);
    if (CountLines(printed) != 1 || !printed.starts_with(R"({"type":"result")")) {
      Fault("a result that is not one result line", printed);
    }
  } else if (status == qor::app::ExitData) {
    if (!printed.empty()) Fault("a refusal that printed a result", printed);
    if (CountLines(refused) != 1 || !refused.ends_with('\n')) {
      Fault("a refusal that is not one line", refused);
    }
  } else {
    Fault("an unexpected exit status", std::to_string(status) + "\n" + refused);
  }
  return 0;
}
