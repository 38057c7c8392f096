#pragma once
// Host commands typed on (or piped into) standard input, one a line:
// "Jump", "Pause 1", "Pause 0", "Sound 0", "Sound 1", "Leave". The reader
// polls its file descriptor without blocking, so a person (or a script) can
// act as the host while the frames go on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::player {

// One command line: the command's name and its one text argument.
struct CommandLine {
  std::string name;      // "Jump", "Pause", "Sound" or "Leave"
  std::string argument;  // the rest of the line, trimmed; may be empty
};

// Reads one line. Blank lines and lines starting with '#' are nothing;
// a name the world does not take is an error. Both give no command, and
// `problem` says what was wrong (empty for a blank line).
std::optional<CommandLine> ParseCommandLine(std::string_view line, std::string& problem);

// Splits a byte stream into lines. A line longer than MaxLine is cut there
// and what follows, up to the line's end, is dropped.
class LineSplitter {
 public:
  static constexpr size_t MaxLine = 1024;

  // Appends complete lines (without their '\n' or "\r\n") to `lines`.
  void Feed(std::string_view bytes, std::vector<std::string>& lines);
  // The unfinished last line, at the end of the stream.
  std::optional<std::string> Finish();

 private:
  std::string partial_;
  bool overlong_ = false;
};

class CommandReader {
 public:
  // Reads `fd` (standard input: 0); the descriptor is not taken over.
  explicit CommandReader(int fd) : fd_(fd), ended_(fd < 0) {}

  // What arrived since the last call, without waiting. Bad lines are
  // reported in `problems` ("stdin: ..."), one each.
  std::vector<CommandLine> Poll(std::vector<std::string>& problems);

  // The stream has ended (or failed); Poll reads nothing more.
  bool Ended() const { return ended_; }

 private:
  void Take(const std::string& line, std::vector<CommandLine>& commands,
            std::vector<std::string>& problems) const;

  int fd_;
  LineSplitter splitter_;
  bool ended_ = false;
};

}  // namespace qor::player
