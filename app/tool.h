#pragma once
// The `qor` tool's front door: picks the subcommand named by the first word
// and hands it the rest. `qor --version` prints the version; `qor --help`
// lists the subcommands, and `qor <command> --help` (or -h) prints that
// command's usage and what it does, each on stdout with status 0. Without a
// known subcommand the tool prints every usage on stderr with status 64.

#include <cstdio>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "app/verify_command.h"

namespace qor::app {

// The version `qor --version` reports: the project's, as the build names it
// (the installed package carries the same one).
inline constexpr std::string_view QorVersion = QOR_VERSION;

// Runs the tool on `words` (the arguments after the program's name).
int RunQor(std::span<const std::string_view> words, std::ostream& out, std::ostream& err);

// What RunQor answers `words` when they ask for `qor verify` of one replay
// without a trace (what a server starts once per replay), made without any
// C++ stream (see VerifyWithoutStreams); nothing for any other words.
std::optional<VerifyText> RunQorWithoutStreams(std::span<const std::string_view> words);

// Writes such an answer to `out` and `err` as RunQor writes it through
// streams on them, output that cannot be written included; returns the
// status.
int Deliver(const VerifyText& text, std::FILE* out, std::FILE* err);

}  // namespace qor::app
