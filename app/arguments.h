#pragma once
// Reading the words and files a subcommand is given. Every refusal is an
// InputError with the status and the one line the user sees.

#include <cstdint>
#include <string>
#include <string_view>

namespace qor::app {

// Refuses the arguments: ExitUsage, the problem, then the usage line.
[[noreturn]] void RefuseArguments(std::string_view command, const std::string& problem,
                                  std::string_view usage);

// The whole of `text` as a 32-bit integer, or nothing.
bool ParseInt32(std::string_view text, int32_t& value);
// The whole of `text` as a finite number, or nothing.
bool ParseNumber(std::string_view text, double& value);

// The contents of the file at `path`; InputError(ExitNoInput) naming `role`
// when it cannot be read.
std::string ReadTextFile(const std::string& role, const std::string& path);

}  // namespace qor::app
