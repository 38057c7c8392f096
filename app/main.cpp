// The `qor` tool: dispatches to its subcommands.

#include <cstdio>
#include <span>
#include <string_view>

int main(int argc, char** argv) {
  std::span<char*> args(argv, static_cast<size_t>(argc));
  if (args.size() < 2) {
    std::fputs("usage: qor verify --course FILE --replay FILE [--shield N] [--jump N] [--trace]\n",
               stderr);
    return 64;
  }
  return 64;
}
