// The `qor` tool; see app/tool.h.
//
// No part of the tool includes <iostream>: its standard streams are made
// here, and only for the commands that write through streams. `qor verify`
// of one replay, which a server starts once per replay, writes its line
// with the C library alone, so that the process never makes the C++
// runtime's standard streams and locale (about 0.15 ms of a cold start).

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "app/tool.h"

namespace {

// One of the C library's streams as a C++ stream buffer with no buffer of
// its own, as the runtime's standard streams are while they keep in step
// with the C library's: every write goes straight into the C stream, whose
// own buffering holds.
class StdioBuffer : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return count <= 0 ? 0
                      : static_cast<std::streamsize>(
                            std::fwrite(bytes, 1, static_cast<size_t>(count), file_));
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }

  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  if (const auto text = qor::app::RunQorWithoutStreams(words)) {
    return qor::app::Deliver(*text, stdout, stderr);
  }
  StdioBuffer outBuffer(stdout);
  StdioBuffer errBuffer(stderr);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  // As the standard error stream is: written at once, stdout first.
  err.setf(std::ios_base::unitbuf);
  err.tie(&out);
  return qor::app::RunQor(words, out, err);
}
