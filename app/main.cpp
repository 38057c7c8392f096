// The `qor` tool; see app/tool.h.
//
// No part of the tool includes <iostream>: its standard streams are made
// here, and only for the commands that write through streams. `qor verify`
// of one replay, which a server starts once per replay, writes its line
// with the C library alone, so that the process never makes the C++
// runtime's standard streams and locale (about 0.15 ms of a cold start).

#include <cstdio>
#include <ostream>
#include <string_view>
#include <vector>

#include "app/stream_through.h"
#include "app/tool.h"

namespace {

// One of the C library's streams, written at once into its own buffering.
qor::app::WindowStream OverFile(std::FILE* file) {
  return {file,
          [](void* to, const char* bytes, size_t size) {
            return std::fwrite(bytes, 1, size, static_cast<std::FILE*>(to));
          },
          [](void* to) { return std::fflush(static_cast<std::FILE*>(to)) == 0; }};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  if (const auto text = qor::app::RunQorWithoutStreams(words)) {
    return qor::app::Deliver(*text, stdout, stderr);
  }
  qor::app::StreamThrough outBuffer(OverFile(stdout));
  qor::app::StreamThrough errBuffer(OverFile(stderr));
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  // As the standard error stream is: written at once, stdout first.
  err.setf(std::ios_base::unitbuf);
  err.tie(&out);
  return qor::app::RunQor(words, out, err);
}
