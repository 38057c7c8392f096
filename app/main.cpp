// The `qor` tool; see app/tool.h.
//
// No part of the tool includes <iostream>: its standard streams are made
// here, and only for the commands that write through streams. `qor verify`
// of one replay, which a server starts once per replay, writes its line
// with the C library alone, so that the process never makes the C++
// runtime's standard streams and locale (about 0.15 ms of a cold start).

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/standard_streams.h"
#include "app/tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  if (const auto text = qor::app::RunQorWithoutStreams(words)) {
    return qor::app::Deliver(*text, stdout, stderr);
  }
  qor::app::StandardStreams streams;
  return qor::app::RunQor(words, streams.out, streams.err);
}
