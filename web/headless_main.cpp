// The headless form's entry: the native tool's (app/main.cpp), but for
// `verify --batch`, whose jobs run on threads, which this build has none of:
// it is refused plainly instead of failing on the first thread.

#include <algorithm>
#include <iostream>
#include <string_view>
#include <vector>

#include "session/exit_codes.h"
#include "app/tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  const auto has = [&](std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  };
  if (!words.empty() && words[0] == "verify" && has("--batch") && !has("--help") && !has("-h")) {
    std::cerr << "qor verify --batch: not in the headless web form, which runs no threads; "
                 "verify one replay at a time, or use the native qor\n";
    return qor::app::ExitUnavailable;
  }
  return qor::app::RunQor(words, std::cout, std::cerr);
}
