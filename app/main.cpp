// The `qor` tool: dispatches to its subcommands.

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "app/exit_codes.h"
#include "app/verify_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  if (!words.empty() && words[0] == "verify") {
    return qor::app::RunVerify(std::span(words).subspan(1), std::cout, std::cerr);
  }
  std::cerr << qor::app::VerifyUsage << '\n';
  return qor::app::ExitUsage;
}
