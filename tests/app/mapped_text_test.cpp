// A verifier's file mapped rather than read: whatever the file, the same
// text or the same refusal as reading it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "session/input_error.h"
#include "support/scratch_folder.h"

namespace qor::app {
namespace {

struct Answer {
  bool read = false;
  std::string text;  // when read
  int status = 0;    // when refused
  std::string refusal;
};

template <class Reading>
Answer Answered(Reading&& reading) {
  Answer answer;
  try {
    answer.text = reading();
    answer.read = true;
  } catch (const InputError& error) {
    answer.status = error.Status();
    answer.refusal = error.what();
  }
  return answer;
}

TEST(MappedText, GivesWhatReadingGivesForEveryKindOfFile) {
  const testing::ScratchFolder scratch("qor-mapped");
  constexpr size_t Limit = 64;
  struct Case {
    const char* name;
    std::string path;
    bool read;  // what reading answers, so that the table cannot pass by both failing alike
  };
  const std::vector<Case> cases = {
      {"a course", scratch.Write("course.json", R"({"version":1})"), true},
      {"an empty file", scratch.Write("empty.json", ""), true},
      {"exactly the limit", scratch.Write("full.json", std::string(Limit, 'x')), true},
      {"a byte over the limit", scratch.Write("over.json", std::string(Limit + 1, 'x')), false},
      // A regular file whose size says nothing of its text.
      {"a file of the system", "/proc/self/comm", true},
      {"a device that never ends", "/dev/zero", false},
      {"a folder", scratch.Path().string(), false},
      {"a missing file", (scratch.Path() / "missing.json").string(), false},
  };
  for (const Case& c : cases) {
    const Answer read = Answered([&] { return ReadTextFile("course", c.path, Limit); });
    const Answer mapped =
        Answered([&] { return std::string(MapTextFile("course", c.path, Limit).Text()); });
    EXPECT_EQ(read.read, c.read) << c.name;
    EXPECT_EQ(mapped.read, read.read) << c.name;
    EXPECT_EQ(mapped.text, read.text) << c.name;
    EXPECT_EQ(mapped.status, read.status) << c.name;
    EXPECT_EQ(mapped.refusal, read.refusal) << c.name;
  }
}

TEST(MappedText, KeepsItsTextWhenMoved) {
  const testing::ScratchFolder scratch("qor-mapped");
  const std::string text(10000, 'q');
  MappedText first = MapTextFile("replay", scratch.Write("r.json", text), 1 << 20);
  const MappedText second(std::move(first));
  EXPECT_EQ(second.Text(), text);
}

}  // namespace
}  // namespace qor::app
