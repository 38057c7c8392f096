#pragma once
// The C library's stdout and stderr as C++ streams, for `qor` and
// `qor-window`. The streams' buffer has none of its own: every write goes
// straight into the C stream underneath, so its buffering, ties and failure
// behave exactly as if the writer wrote there itself, and what `qor verify`
// writes with the C library alone comes out in the same order.

#include <cstdio>
#include <ostream>
#include <streambuf>

#include "session/exit_codes.h"

namespace qor::app {

class FileStreamBuffer : public std::streambuf {
 public:
  explicit FileStreamBuffer(std::FILE* file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    if (count <= 0) return 0;
    return static_cast<std::streamsize>(
        std::fwrite(bytes, 1, static_cast<size_t>(count), file_));
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(traits_type::to_char_type(c), file_) == EOF ? traits_type::eof() : c;
  }

  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

class StandardStreams {
  // (Declared first: the streams are made over them.)
  FileStreamBuffer outBuffer_{stdout};
  FileStreamBuffer errBuffer_{stderr};

 public:
  // As the standard error stream is: written at once, stdout first.
  StandardStreams() {
    err.setf(std::ios_base::unitbuf);
    err.tie(&out);
  }
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

  std::ostream out{&outBuffer_};
  std::ostream err{&errBuffer_};
};

// A command's status once its output is out: a command whose output did not
// all get written has not done its work, whatever it says, for a script or a
// cluster task must not take a lost result for success.
inline int Delivered(int status, std::ostream& out, std::ostream& err) {
  out.flush();
  if (out || status != ExitOk) return status;
  err << "qor: cannot write the output\n";
  return ExitIoError;
}

}  // namespace qor::app
