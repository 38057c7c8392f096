// The `qor` tool; see app/tool.h.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/tool.h"

int main(int argc, char** argv) {
  // Skips the program name; with argc 0 both ends are argv, giving no words.
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  return qor::app::RunQor(words, std::cout, std::cerr);
}
