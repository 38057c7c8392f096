#pragma once
// A refusal of the tool's input: the exit status and the one line for stderr.

#include <stdexcept>
#include <string>

namespace qor::app {

class InputError : public std::runtime_error {
 public:
  InputError(int status, const std::string& line) : std::runtime_error(line), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

}  // namespace qor::app
