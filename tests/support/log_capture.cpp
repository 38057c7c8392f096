/*
 * Collects log lines through a sink holding this object's address, which the destructor must
 * therefore replace.
 */
#include "support/log_capture.h"

namespace qor::testing {

LogCapture::LogCapture() {
  engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
    levels_.push_back(level);
    lines_.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  engine::SetLogSink({});
}

}  // namespace qor::testing
