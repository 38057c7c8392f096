#pragma once
// A C++ stream buffer with no buffer of its own over a stream given as C
// functions (window_module.h): every write goes straight through, so the
// buffering, ties and failure of the stream underneath behave exactly as if
// the writer wrote there itself. `qor` puts one over the C library's stdout
// and stderr, and the window module one over each of `qor`'s streams.

#include <cstddef>
#include <streambuf>

#include "app/window_module.h"

namespace qor::app {

class StreamThrough : public std::streambuf {
 public:
  explicit StreamThrough(WindowStream stream) : stream_(stream) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (count <= 0) return 0;
    return static_cast<std::streamsize>(
        stream_.write(stream_.stream, bytes, static_cast<size_t>(count)));
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return stream_.write(stream_.stream, &byte, 1) == 1 ? c : traits_type::eof();
  }

  int sync() override { return stream_.flush(stream_.stream) ? 0 : -1; }

 private:
  WindowStream stream_;
};

}  // namespace qor::app
