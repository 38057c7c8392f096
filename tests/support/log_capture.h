#pragma once
// Captures the log lines written while it lives, for assertions.

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace qor::testing {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<engine::LogLevel>& Levels() const { return levels_; }

 private:
  std::vector<std::string> lines_;
  std::vector<engine::LogLevel> levels_;
};

}  // namespace qor::testing
