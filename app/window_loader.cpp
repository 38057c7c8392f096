// `qor play` and `qor shot` for the `qor` executable: they load the window
// module (app/window_module.h) and run its command. The module is looked
// for beside the executable, as the build lays it out, and then in the
// installed library directory, by their paths alone: no search path of the
// environment decides what code is loaded.

#include <dlfcn.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "session/exit_codes.h"
#include "app/play_command.h"
#include "app/shot_command.h"
#include "app/window_module.h"

namespace qor::app {
namespace {

std::vector<std::filesystem::path> ModulePlaces() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = self.parent_path();
  return {folder / WindowModuleFile, folder / ".." / QOR_WINDOW_MODULE_DIR / WindowModuleFile};
}

// The module's commands, loaded once; null, with the reason told, when it
// cannot be loaded.
const WindowCommands* LoadWindowCommands(std::string_view command, std::ostream& err) {
  static const WindowCommands* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  std::string reasons;
  for (const std::filesystem::path& place : ModulePlaces()) {
    std::error_code error;
    if (!std::filesystem::exists(place, error)) continue;
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      reasons += std::string(" ") + dlerror() + ";";
      continue;
    }
    using Entry = const WindowCommands* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, WindowCommandsSymbol));
    if (entry != nullptr) return loaded = entry();
    reasons += " " + place.string() + " has no " + WindowCommandsSymbol + ";";
  }
  err << "qor " << command << ": cannot load the window module " << WindowModuleFile
      << ", which belongs beside qor" << (reasons.empty() ? ";" : ":" + reasons)
      << " the other commands work without it\n";
  return nullptr;
}

// One of the tool's streams, for the module to write through.
WindowStream Through(std::ostream& stream) {
  return WindowStream{
      &stream,
      [](void* to, const char* bytes, size_t size) -> size_t {
        auto& into = *static_cast<std::ostream*>(to);
        into.write(bytes, static_cast<std::streamsize>(size));
        return into ? size : 0;
      },
      [](void* to) {
        auto& into = *static_cast<std::ostream*>(to);
        into.flush();
        return static_cast<bool>(into);
      }};
}

int RunWindowCommand(std::string_view command, WindowEntry WindowCommands::*which,
                     std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const WindowCommands* commands = LoadWindowCommands(command, err);
  if (commands == nullptr || commands->*which == nullptr) return ExitUnavailable;
  std::vector<WindowWord> words;
  words.reserve(args.size());
  for (const std::string_view arg : args)
    words.push_back(WindowWord{arg.data(), arg.size()});
  return (commands->*which)(words.data(), words.size(), Through(out), Through(err));
}

}  // namespace

int RunPlay(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return RunWindowCommand("play", &WindowCommands::play, args, out, err);
}

int RunShot(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return RunWindowCommand("shot", &WindowCommands::shot, args, out, err);
}

}  // namespace qor::app
