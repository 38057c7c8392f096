/*
 * Turns bytes from a descriptor into checked host commands, once per Poll call. Poll reads what is
 * ready, LineSplitter gathers the bytes into lines, and Take passes each line to ParseCommandLine,
 * sorting the result into commands or problems. A line may arrive in pieces, so the splitter keeps
 * its unfinished part between calls. Once `ended_` is set, Poll no longer touches the descriptor.
 */
#include "player/command_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qor::player {
namespace {

constexpr std::array<std::string_view, 4> CommandNames = {"Jump", "Pause", "Sound", "Leave"};

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// A line as it may be shown in a message: printable and short.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text.substr(0, 60)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7f ? c : '?';
  }
  if (text.size() > 60) shown += "...";
  return shown;
}

}  // namespace

// "  Pause \t1" gives the name "Pause" and the argument "1". Names must match exactly, case
// included; the argument is passed on unchecked.
std::optional<CommandLine> ParseCommandLine(std::string_view line, std::string& problem) {
  problem.clear();
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() == '#') return std::nullopt;
  const size_t space = text.find_first_of(" \t");
  const std::string_view name = text.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
  for (const std::string_view known : CommandNames) {
    if (name == known) return CommandLine{std::string(name), std::string(argument)};
  }
  problem = "unknown command \"" + Shown(name) + "\" (Jump, Pause 0|1, Sound 0|1 or Leave)";
  return std::nullopt;
}

void LineSplitter::Feed(std::string_view bytes, std::vector<std::string>& lines) {
  for (const char c : bytes) {
    if (c == '\n') {
      // Looks at the gathered text rather than at `bytes`, so a "\r\n" split between two reads
      // still loses its '\r'.
      if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
      lines.push_back(std::move(partial_));
      // A moved-from string has no promised content, so it is emptied before the next line starts.
      partial_.clear();
      overlong_ = false;
    } else if (partial_.size() < MaxLine) {
      partial_ += c;
    } else {
      overlong_ = true;
    }
  }
}

std::optional<std::string> LineSplitter::Finish() {
  if (partial_.empty()) return std::nullopt;
  std::string last = std::move(partial_);
  partial_.clear();
  return last;
}

void CommandReader::Take(const std::string& line, std::vector<CommandLine>& commands,
                         std::vector<std::string>& problems) const {
  std::string problem;
  if (std::optional<CommandLine> command = ParseCommandLine(line, problem)) {
    commands.push_back(std::move(*command));
  } else if (!problem.empty()) {
    problems.push_back("stdin: " + problem);
  }
}

std::vector<CommandLine> CommandReader::Poll(std::vector<std::string>& problems) {
  std::vector<CommandLine> commands;
  std::vector<std::string> lines;
  std::array<char, 4096> buffer;
  // Read what is there now, a bounded amount per frame. A read after poll
  // said the descriptor is ready returns at once, so the descriptor itself
  // stays as it was (switching a terminal to non-blocking would outlast us).
  for (int reads = 0; !ended_ && reads < 16; ++reads) {
    // The zero timeout keeps the frame from waiting. Sixteen reads of 4096 bytes limit one call to
    // 65536 bytes; the rest stays for the next.
    pollfd ready{fd_, POLLIN, 0};
    // Any reported event goes on to the read, not just POLLIN, because a hang-up or an error shows
    // itself there.
    if (poll(&ready, 1, 0) <= 0 || ready.revents == 0) break;
    const ssize_t count = read(fd_, buffer.data(), buffer.size());
    if (count > 0) {
      splitter_.Feed(std::string_view(buffer.data(), static_cast<size_t>(count)), lines);
      continue;
    }
    // These are passing conditions, so the stream stays open and the next call tries again.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
    ended_ = true;  // end of the stream, or an error: nothing more comes
    // A last line without '\n' still counts as a command. This happens once, as `ended_` stops the
    // loop from then on.
    if (std::optional<std::string> last = splitter_.Finish()) lines.push_back(std::move(*last));
  }
  for (const std::string& line : lines)
    Take(line, commands, problems);
  return commands;
}

}  // namespace qor::player
