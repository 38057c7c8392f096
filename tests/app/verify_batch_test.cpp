// `qor verify --batch`: one result per line in input order, each what the
// single-job form says of the same course and replay; the same output on
// any number of threads; hostile lines refused one by one; the exit
// statuses. Also the pieces: a job line taken apart, the course cache.

#include "app/verify_batch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "session/course_cache.h"
#include "session/job_line.h"
#include "app/verify_command.h"
#include "session/verify_job.h"
#include "engine/core/json_document.h"
#include "engine/core/json_record.h"
#include "support/scratch_folder.h"
#include "support/verified_fixtures.h"
#include "verified/input_limits.h"
#include "verified/verified_json.h"

namespace qor::app {
namespace {

using engine::Json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Stage ends 1..10 units, litter in lane 2 at 0.7 units, a rock in lane 2 at 5.
const std::string CourseText =
    R"({"version":1,"seed":0,"ends":[1000,2000,3000,4000,5000,6000,7000,8000,9000,10000],)"
    R"("waves":[],"items":[)"
    R"({"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0,"direction":0},)"
    R"({"id":1,"kind":2,"lane":2,"z":5000,"stage":5,"radius":500,"height":1000,"direction":0}]})";
// No input is given, so the runner holds lane 2 and meets the rock there. The 100 ticks are a
// ceiling: the run can end earlier.
const std::string StayReplay = R"({"version":1,"ticks":100,"inputs":[]})";
// One input at tick 3 moves the runner to lane 3, in time to pass the rock at 5 units, so this
// replay wins without a shield.
const std::string DodgeReplay =
    R"({"version":1,"ticks":100,"inputs":[{"tick":3,"lane":3,"jump":false}]})";

class VerifyBatch : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_{"qor-batch"};
  // This refers into scratch_, so it must stay declared after it: members are initialised in the
  // order of declaration.
  const std::filesystem::path& dir_ = scratch_.Path();

  std::string File(const std::string& name, const std::string& text) {
    return scratch_.Write(name, text);
  }

  struct Outcome {
    int status;
    std::vector<std::string> lines;
    std::string error;
  };

  // The views in args point into the caller's words, which outlive the call. Output is gathered in
  // string streams and split afterwards, so a test sees whole lines and not when they were
  // written.
  static Outcome Run(const std::vector<std::string>& words) {
    std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    // Braced initialisers are evaluated left to right, so err.str() is read after RunVerify has
    // filled err. Putting error before status in Outcome would read it too early.
    Outcome outcome{RunVerify(args, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    // Text after the last line break still counts as a line, and empty output gives no lines at
    // all.
    for (std::string line; std::getline(lines, line);)
      outcome.lines.push_back(line);
    return outcome;
  }

  // Three threads by default, so tests that say nothing about threads also check that results keep
  // the input order.
  Outcome Batch(const std::string& text, const std::string& jobs = "3") {
    return Run({"--batch", File("batch.jsonl", text), "--jobs", jobs});
  }

  // What the single-job form says of a course and a replay, as a batch
  // result line would say it.
  std::string Single(const std::string& course, const std::string& replay, const std::string& id,
                     const std::vector<std::string>& extra = {}) {
    std::vector<std::string> words = {"--course", File("course.json", course), "--replay",
                                      File("replay.json", replay)};
    words.insert(words.end(), extra.begin(), extra.end());
    const Outcome outcome = Run(words);
    // A refusal arrives as text on the error stream. It is wrapped here in the shape a batch line
    // has, with dump() escaping the quotes inside it, and the id pasted in as given.
    if (outcome.status != 0) {
      std::string error = outcome.error.substr(0, outcome.error.size() - 1);  // its line break
      return R"({"id":)" + id + R"(,"ok":false,"error":)" + Json(error).dump() + "}";
    }
    // The result is the last line printed, also when extra words such as --trace put step lines
    // before it.
    const Json result = Json::parse(outcome.lines.back());
    // Lines are compared as text, so the order in which keys are added matters: id, ok, then the
    // five result fields. The id is parsed and written anew here, so callers must pass ids already
    // in compact form, such as {"run":3,"tag":[1,2]}.
    Json line = Json::object();
    line["id"] = Json::parse(id);
    line["ok"] = true;
    for (const char* key : {"tick", "score", "banked", "stage", "won"})
      line[key] = result[key];
    return line.dump();
  }
};

// The parts are pasted in as raw JSON text and not checked, so a caller can build broken jobs. A
// string id needs its own quotes, and extra must begin with its own comma.
std::string Job(const std::string& id, const std::string& courseKey, const std::string& course,
                const std::string& replay, const std::string& extra = "") {
  return R"({"id":)" + id + R"(,")" + courseKey + R"(":)" + course + R"(,"replay":)" + replay +
         extra + "}";
}

TEST_F(VerifyBatch, GivesEachLineTheSingleJobFormsResultInInputOrder) {
  std::string badLane = DodgeReplay;
  // The 8 characters replaced are exactly "lane":3. Lane 7 is outside the 0..3 that a replay may
  // hold, so the job is refused for its replay.
  badLane.replace(badLane.find(R"("lane":3)"), 8, R"("lane":7)");
  const std::string launch = R"({"shield":1,"course":)" + CourseText + "}";
  const std::string message = R"({"type":"replay","replay":)" + DodgeReplay + R"(,"runId":"r"})";
  struct Case {
    std::string id, key, course, replay;
  };
  // These jobs are well formed as job lines, so the single-job form can be asked about the same
  // course and replay. They mix lost and won runs, wrapped documents and documents refused for
  // their content.
  const std::vector<Case> judged = {
      {"1", "course", CourseText, StayReplay},
      {R"("two")", "course", CourseText, DodgeReplay},
      {R"({"run":3,"tag":[1,2]})", "launch", launch, StayReplay},
      {"4", "course", CourseText, message},
      {"5", "course", CourseText, badLane},
      {"6", "course", R"({"version":2})", StayReplay},
      {"7", "course", CourseText, R"({"version":1,"ticks":36001,"inputs":[]})"},
      {"null", "course", R"({"version":1,"seed":0,"ends":[1],"waves":[],"items":[]})", StayReplay},
  };
  std::string batch;
  for (const Case& job : judged)
    batch += Job(job.id, job.key, job.course, job.replay) + "\n";
  // From here on seven lines are added: text that is no JSON, an empty line, jobs 9 and 10, an
  // array, and jobs 11 and 12. With the eight judged jobs that makes 15 results.
  batch += "not json\n";
  batch += "\n";
  batch += R"({"id":9,"course":)" + CourseText + "}\n";
  batch += R"({"id":10,"course":{},"launch":{},"replay":{}})"
           "\n";
  batch += R"([1,2,3])"
           "\n";
  batch += Job("11", "course", CourseText, StayReplay, R"(,"shield":"many")") + "\n";
  batch += Job("12", "course", CourseText, StayReplay, R"(,"shield":1)");  // no final line break

  const Outcome outcome = Batch(batch);
  // Refused lines are results like the others, so they neither change the exit status nor write to
  // the error stream.
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.error, "");
  ASSERT_EQ(outcome.lines.size(), judged.size() + 7);
  for (size_t i = 0; i < judged.size(); ++i) {
    EXPECT_EQ(outcome.lines[i], Single(judged[i].course, judged[i].replay, judged[i].id))
        << "job " << judged[i].id;
  }
  const size_t n = judged.size();
  // No id can be taken from a line that is not an object, so null stands in its place. Jobs 9 to
  // 11 below are refused as well but keep their ids.
  EXPECT_EQ(outcome.lines[n], R"({"id":null,"ok":false,"error":"job: not a JSON object"})");
  EXPECT_EQ(outcome.lines[n + 1],
            R"({"id":null,"ok":false,"error":"job: an empty line, expected a job object"})");
  EXPECT_EQ(outcome.lines[n + 2], R"({"id":9,"ok":false,"error":"job: needs \"replay\""})");
  EXPECT_EQ(outcome.lines[n + 3],
            R"({"id":10,"ok":false,"error":"job: has both \"course\" and \"launch\""})");
  EXPECT_EQ(outcome.lines[n + 4], R"({"id":null,"ok":false,"error":"job: not a JSON object"})");
  EXPECT_EQ(outcome.lines[n + 5],
            R"({"id":11,"ok":false,"error":"job: shield needs a 32-bit integer, got \"many\""})");
  // The job's shield stands in for --shield: the rock is absorbed.
  EXPECT_EQ(outcome.lines[n + 6], Single(CourseText, StayReplay, "12", {"--shield", "1"}));
  EXPECT_EQ(Json::parse(outcome.lines[n + 6])["won"], true);
}

// A power-up count is any 32-bit integer, both ends included.
TEST_F(VerifyBatch, PowerUpsTakeEvery32BitIntegerAndNothingBeyond) {
  struct Case {
    const char* member;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"shield", "-2147483648", true}, {"shield", "-2147483649", false},
      {"shield", "2147483647", true},  {"shield", "2147483648", false},
      {"jump", "-2147483648", true},   {"jump", "-2147483649", false},
      {"jump", "2147483647", true},    {"jump", "2147483648", false},
  };
  std::string batch;
  for (const Case& c : cases) {
    batch += Job("1", "course", CourseText, StayReplay,
                 std::string(",\"") + c.member + "\":" + c.value) +
             "\n";
  }
  const Outcome outcome = Batch(batch);
  ASSERT_EQ(outcome.lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.member) + " " + c.value);
    const std::string refusal =
        std::string("job: ") + c.member + " needs a 32-bit integer, got " + c.value;
    if (c.accepted) {
      EXPECT_EQ(outcome.lines[i].find("needs a 32-bit integer"), std::string::npos)
          << outcome.lines[i];
      EXPECT_EQ(Json::parse(outcome.lines[i])["id"], 1);
    } else {
      EXPECT_EQ(outcome.lines[i], R"({"id":1,"ok":false,"error":")" + refusal + R"("})");
    }
  }
}

TEST_F(VerifyBatch, ManyThreadsWriteWhatOneThreadWrites) {
  // Real courses of three densities and planned replays of them, each course
  // shared by many jobs, mixed with refusals.
  std::vector<std::string> courses;
  std::vector<std::string> replays;
  for (int32_t seed = 1; seed <= 3; ++seed) {
    testing::CourseShape shape;
    shape.seed = seed;
    // The spacing grows with the seed, 1000, 2000 and 3000, which gives the three densities.
    shape.itemSpacing = 1000 * seed;
    auto course = std::make_shared<const VerifiedCourse>(testing::MakeCourse(shape));
    courses.push_back(ToJson(*course).dump());
    replays.push_back(ToJson(testing::PlanReplay(course, 0, seed, 9000)).dump());
  }
  std::string batch;
  for (int i = 0; i < 240; ++i) {
    const size_t c = static_cast<size_t>(i) % courses.size();
    // The replay index moves on once per three jobs while the course index moves with each job, so
    // nine jobs in a row cover all nine pairs. Job 3, for example, joins course 0 with replay 1,
    // which was planned on another course.
    const size_t r = static_cast<size_t>(i / 3) % replays.size();
    batch +=
        i % 17 == 5 ? "{broken\n" : Job(std::to_string(i), "course", courses[c], replays[r]) + "\n";
  }
  const Outcome one = Batch(batch, "1");
  const Outcome eight = Batch(batch, "8");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(eight.status, 0);
  ASSERT_EQ(one.lines.size(), 240u);
  // Whole lines are compared in order, so a result that overtakes another on eight threads fails
  // here even if its content is right.
  EXPECT_EQ(one.lines, eight.lines);
  // 239 % 17 is 1, so the last line is a real job and not one of the broken ones. Its id shows
  // that the last result belongs to the last input line.
  EXPECT_EQ(Json::parse(one.lines[239])["id"], 239);
}

TEST_F(VerifyBatch, RefusesAnOverLimitCourseAsTheSingleJobFormDoes) {
  VerifiedCourse crowded = testing::MakeCourse({});
  crowded.items.resize(MaxCourseItems + 1, crowded.items.back());
  for (size_t i = 0; i < crowded.items.size(); ++i)
    crowded.items[i].id = static_cast<int32_t>(i);
  const std::string crowdedText = ToJson(crowded).dump();
  const std::string huge = R"({"pad":")" + std::string(MaxVerifiedCourseBytes, 'x') + R"("})";

  const Outcome outcome = Batch(Job("1", "course", crowdedText, StayReplay) + "\n" +
                                Job("2", "launch", huge, StayReplay) + "\n");
  ASSERT_EQ(outcome.lines.size(), 2u);
  EXPECT_EQ(outcome.lines[0], Single(crowdedText, StayReplay, "1"));
  EXPECT_THAT(outcome.lines[0],
              HasSubstr("course: items has 10001 entries, above the limit of 10000"));
  // In the same words as the single-job form: the text's size and the limit.
  EXPECT_EQ(outcome.lines[1], R"({"id":2,"ok":false,"error":"course: )" +
                                  engine::TooLongMessage(huge.size(), MaxVerifiedCourseBytes) +
                                  R"("})");
  EXPECT_EQ(outcome.lines[1], Single(huge, StayReplay, "2"));

  // A line above its own limit is refused by its size too.
  const std::string endless = std::string(MaxJobLineBytes + 10, ' ');
  const Outcome line = Batch(endless + "\n" + Job("3", "course", CourseText, StayReplay) + "\n");
  ASSERT_EQ(line.lines.size(), 2u);
  EXPECT_EQ(line.lines[0], R"({"id":null,"ok":false,"error":"job: the line is )" +
                               engine::TooLongMessage(endless.size(), MaxJobLineBytes) + R"("})");
  EXPECT_EQ(Json::parse(line.lines[1])["ok"], true);
}

TEST_F(VerifyBatch, ExitStatusesAndArguments) {
  // A batch that is missing or is a directory gives 66. An empty file is a valid batch of no jobs:
  // status 0 and no lines.
  EXPECT_EQ(Run({"--batch", (dir_ / "missing.jsonl").string()}).status, 66);
  EXPECT_EQ(Run({"--batch", dir_.string()}).status, 66);
  EXPECT_EQ(Batch("").status, 0);
  EXPECT_TRUE(Batch("").lines.empty());
  // Reading fails part way (the process's memory at address 0 cannot be
  // read): the input cannot be read as lines.
  const Outcome unreadable = Run({"--batch", "/proc/self/mem"});
  EXPECT_EQ(unreadable.status, 65);
  EXPECT_THAT(unreadable.error, StartsWith("batch: cannot read /proc/self/mem: "));

  // Besides values that are no positive number, --jobs is refused without --batch, and --batch
  // cannot be joined with --course.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--batch", "-", "--course", "c.json"},
        {"--batch", "--trace"},
        {"--batch", "-", "--jobs", "0"},
        {"--batch", "-", "--jobs", "many"},
        {"--course", "c.json", "--replay", "r.json", "--jobs", "2"}}) {
    const Outcome refused = Run(words);
    EXPECT_EQ(refused.status, 64) << words[0] << " " << words[1];
  }
}

TEST_F(VerifyBatch, EchoesEachIdAsItWasWritten) {
  // Written anew, the first two would both come back as 1.2345678901234568e+23.
  const std::vector<std::string> ids = {
      "123456789012345678901234",      "123456789012345678901235", "1e2", "-0", R"("é")",
      R"({ "b" : 1, "a" : [ 1.50 ] })"};
  std::string batch;
  // The missing replay gets each job refused, which is enough to have its id echoed without a
  // valid course.
  for (const std::string& id : ids)
    batch += R"({"id":)" + id + R"(,"course":{}})" + "\n";
  const Outcome outcome = Batch(batch);
  ASSERT_EQ(outcome.lines.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(outcome.lines[i],
              R"({"id":)" + ids[i] + R"(,"ok":false,"error":"job: needs \"replay\""})");
}

// An id is echoed as written but for DEL and C1 controls in its strings,
// which come back escaped: the same value, nothing a terminal acts on.
TEST_F(VerifyBatch, EchoesDelAndC1ControlsInAnIdAsEscapes) {
  const Outcome outcome = Batch(
      "{\"id\":[\"\x7f\xc2\x9b"
      "2J\", \"\xc2\xa0\"],\"course\":{}}\n");
  ASSERT_EQ(outcome.lines.size(), 1u);
  EXPECT_EQ(outcome.lines[0],
            "{\"id\":[\"\\u007f\\u009b2J\", \"\xc2\xa0\"],\"ok\":false,"
            "\"error\":\"job: needs \\\"replay\\\"\"}");
}

// A line that is not JSON is no job, wherever the damage sits: in a member
// the job does not use, or as a byte-order mark before a value. Every result
// line parses.
TEST_F(VerifyBatch, ALineThatIsNotJsonIsNoJob) {
  const std::string good = Job("7", "course", CourseText, StayReplay);
  const std::string bom = "\xef\xbb\xbf";
  const std::vector<std::string> damaged = {
      R"({"id":)" + bom + R"(7,"course":)" + CourseText + R"(,"replay":)" + StayReplay + "}",
      R"({"id":7,"course":)" + bom + CourseText + R"(,"replay":)" + StayReplay + "}",
      R"({"id":7,"shield":)" + bom + R"(1,"course":)" + CourseText + R"(,"replay":)" + StayReplay +
          "}",
      Job("7", "course", CourseText, StayReplay, R"(,"x":[})"),
      Job("7", "course", CourseText, StayReplay, R"(,"x":nonsense)"),
      Job("7", "course", CourseText, StayReplay, ",\"x\":\"\xff\""),
      Job("7", "course", CourseText, StayReplay, ",\"k\x01y\":0"),
      Job("7", "course", CourseText, StayReplay,
          R"(,"x":)" + std::string(100000, '[') + std::string(100000, ']')),
      Job("7", "course", CourseText, StayReplay, R"(,"x":)" + std::string(100000, '[')),
  };
  std::string batch = good + "\n";
  for (const std::string& line : damaged)
    batch += line + "\n";
  const Outcome outcome = Batch(batch);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  ASSERT_EQ(outcome.lines.size(), damaged.size() + 1);
  EXPECT_EQ(Json::parse(outcome.lines[0])["ok"], true);
  for (size_t i = 1; i < outcome.lines.size(); ++i) {
    SCOPED_TRACE(outcome.lines[i]);
    Json result;
    ASSERT_NO_THROW(result = Json::parse(outcome.lines[i]));
    EXPECT_TRUE(result["id"].is_null());
    EXPECT_EQ(result["ok"], false);
    EXPECT_THAT(result["error"].get<std::string>(), StartsWith("job: "));
  }
}

// The strict scan a line's unused members get, on its own: it answers as
// the JSON parser does on texts without \u escapes, and keeps to its depth.
TEST(StrictJson, AnswersAsTheParserDoes) {
  const char* const texts[] = {
      "{}",
      R"({"type":"hud","name":"Green Avenue","score":0.0,"level":1,"sapling":false})",
      R"( {"a": [1, -0.5e-3, "x\"y\n\/", null, true, {"b": 1E+9}]} )",
      "\"\xc3\xa9\"",
      R"({"a":01})",
      R"({"a":1.})",
      R"({"a":.5})",
      R"({"a":-})",
      R"({"a":1e})",
      R"({"a":nan})",
      R"({"a":tru})",
      R"({"a":"x\qy"})",
      "{\"a\":\"x\ty\"}",
      "\"\xc3\"",
      "\"\xed\xa0\x80\"",
      R"({"a":1,})",
      R"([1,])",
      R"({"a":1}x)",
      R"({"a":1)",
      R"({a:1})",
      R"({"a":"open})",
  };
  for (const char* text : texts) {
    EXPECT_EQ(IsStrictJson(text, MaxJsonDepth), Json::accept(text)) << text;
  }
  EXPECT_TRUE(IsStrictJson("[[[1]]]", 3));
  EXPECT_FALSE(IsStrictJson("[[[[1]]]]", 3));
}

// Output a test can watch while a batch writes it from its own threads.
class WatchedOutput : public std::streambuf {
 public:
  // Waits (at most ten seconds) until `count` lines were written.
  bool WaitForLines(size_t count) {
    std::unique_lock lock(mutex_);
    // The predicate runs with the mutex held, which is what Lines() needs. On a timeout the result
    // is false, so a batch that holds back its output fails the test instead of hanging it.
    return written_.wait_for(lock, std::chrono::seconds(10), [&] { return Lines() >= count; });
  }
  // Takes no lock itself: call it with mutex_ held, or after the writing thread was joined.
  // Locking here would deadlock WaitForLines, since the mutex is not recursive.
  size_t Lines() const { return static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')); }

 protected:
  // No buffer is ever set, so single characters arrive here one by one. They go through xsputn to
  // share its lock and its wake-up.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    xsputn(&one, 1);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize length) override {
    std::lock_guard lock(mutex_);
    text_.append(text, static_cast<size_t>(length));
    written_.notify_all();
    // Reporting the full length tells the stream that all was written; a smaller count would put
    // it into a failed state.
    return length;
  }

 private:
  std::mutex mutex_;
  std::condition_variable written_;
  std::string text_;
};

TEST_F(VerifyBatch, WritesEachResultBeforeTheNextLineArrives) {
  // A server that keeps one batch open and feeds it a job at a time waits
  // for each answer before it sends the next job.
  const std::filesystem::path jobs = dir_ / "jobs";
  // A named pipe lets the test hold the input open between two jobs, which a regular file cannot
  // do.
  ASSERT_EQ(::mkfifo(jobs.c_str(), 0600), 0);
  WatchedOutput watched;
  std::ostream out(&watched);
  std::ostringstream err;
  int status = -1;
  // The batch needs its own thread: opening a pipe to read waits for a writer, and the writer is
  // opened below on this thread. The thread uses status, out and err by reference, so they are
  // read after join().
  std::thread batch([&] { status = RunVerifyBatch(jobs.string(), 2, out, err); });
  {
    std::ofstream feed(jobs);  // opens once the batch does
    feed << R"({"id":1,"course":{}})"
         << "\n"
         << std::flush;
    // The feed is still open at this point, so the first answer cannot have been set off by the
    // end of the input.
    EXPECT_TRUE(watched.WaitForLines(1)) << "the first result waited for a second line";
    feed << R"({"id":2,"course":{}})"
         << "\n"
         << std::flush;
  }
  // Leaving the block has closed the feed, which ends the batch's input. Joining inside the block
  // would wait for an end that never comes.
  batch.join();
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(watched.Lines(), 2u);
}

TEST_F(VerifyBatch, ResultsThatCannotBeWrittenStopTheBatchWithStatus74) {
  std::string lines;
  for (int i = 0; i < 50; ++i)
    lines += R"({"id":)" + std::to_string(i) + R"(,"course":)" + CourseText + R"(,"replay":)" +
             StayReplay + "}\n";
  // A stream with nowhere to write stands for a full disk: every result
  // would be lost, so the batch must not report success.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  EXPECT_EQ(RunVerifyBatch(File("batch.jsonl", lines), 2, nowhere, err), 74);
  // The message appears once, however many of the 50 results could not be written.
  EXPECT_EQ(err.str(), "batch: cannot write the results\n");
}

TEST(JobLine, TakesTopLevelMembersApartHoweverTheyNest) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  JobLine job;
  const std::string line = R"( {"id" : "a}\"b", "extra":{"course":1}, "course":)" + deep +
                           R"(, "cour\u0073e2":0, "replay":{"x":"]"}, "jump":-3 } )";
  ASSERT_EQ(SplitJobLine(line, job), std::nullopt);
  EXPECT_EQ(job.id, R"("a}\"b")");
  EXPECT_EQ(job.course, deep);
  EXPECT_EQ(job.replay, R"({"x":"]"})");
  EXPECT_EQ(job.jump, "-3");
  EXPECT_EQ(job.launch, std::nullopt);

  ASSERT_EQ(SplitJobLine(R"({"l\u0061unch":{}})", job), std::nullopt);
  EXPECT_EQ(job.launch, "{}");

  // Whatever JSON allows passes in a member the job does not use.
  const std::string unused = R"({"x":[-0.5e+3,0,1E9,true,false,null,"\u00e9\n\/",{"":{}},[]],)"
                             "\"y\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8c\xb1\", \"z\" : " +
                             std::string(32, '[') + std::string(32, ']') + R"(,"id":1})";
  ASSERT_EQ(SplitJobLine(unused, job), std::nullopt);
  EXPECT_EQ(job.id, "1");

  const std::pair<std::string, std::string> refused[] = {
      {R"({"id":1,"id":2})", R"("id" appears twice)"},
      {R"({"id":1} {})", "not JSON: text after the job object at byte 10"},
      {R"({"id":[1,2})", "not JSON: expected ',' or '}' at byte 12"},
      {R"({"id" 1})", "not JSON: expected ':' at byte 7"},
      {R"({"id":"open})", "not JSON: expected a value at byte 13"},
      {R"({id:1})", "not JSON: expected a key at byte 2"},
      // A member the job does not use is held to JSON's grammar.
      {R"({"x":[}})", R"(not JSON: in the value of "x" at byte 7)"},
      {R"({"x":nonsense})", R"(not JSON: in the value of "x" at byte 6)"},
      {R"({"x":01})", "not JSON: expected ',' or '}' at byte 7"},
      {R"({"x":1.})", R"(not JSON: in the value of "x" at byte 8)"},
      {R"({"x":"\q"})", R"(not JSON: in the value of "x" at byte 9)"},
      {"{\"x\":\"\xc0\xaf\"}", R"(not JSON: in the value of "x" at byte 7)"},
      {"{\"x\":\"\xed\xa0\x80\"}", R"(not JSON: in the value of "x" at byte 7)"},
      {"{\"x\":{\"\t\":1}}", R"(not JSON: in the value of "x" at byte 8)"},
      {"{\"k\x1f\":1}", "not JSON: a key that is not a JSON string at byte 6"},
      {R"({"x":)" + std::string(33, '[') + std::string(33, ']') + "}",
       "a member nested deeper than 32 levels at byte 38"},
      {"{\"id\":\xef\xbb\xbf"
       "7}",
       "not JSON: expected a value at byte 7"},
      {"[]", "not a JSON object"},
  };
  for (const auto& [text, problem] : refused) {
    EXPECT_EQ(SplitJobLine(text, job), problem) << text;
  }
}

TEST(CourseCache, ReadsEachTextOnceAndKeepsWithinItsBounds) {
  // Atomic because the cache may call the reader from whichever thread asks.
  std::atomic<int> reads{0};
  // Room for two courses and 1000 bytes of text. The refusal carries the text back, so a caller
  // can tell which text its entry was read from.
  CourseCache cache(2, 1000, [&](std::string_view text) {
    ++reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let other threads arrive
    CachedCourse course;
    course.refusal = "read " + std::string(text);
    return course;
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // All eight ask for the same text while the first read is still sleeping. A single read in the
    // end means that the others waited for it rather than reading the text themselves.
    threads.emplace_back([&] { EXPECT_EQ(cache.Get("a")->refusal, "read a"); });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(reads, 1);

  // The count goes: b is the second read, a is a hit, c is the third. Then a is still a hit, b
  // must be read again as the fourth, and the long text is the fifth.
  cache.Get("b");
  cache.Get("a");  // now the most recent
  cache.Get("c");  // evicts b
  EXPECT_EQ(reads, 3);
  cache.Get("a");
  EXPECT_EQ(reads, 3);
  cache.Get("b");
  EXPECT_EQ(reads, 4);
  cache.Get(std::string(2000, 'x'));  // alone above the bytes bound: kept while newest
  EXPECT_EQ(cache.Reads(), 5u);
}

}  // namespace
}  // namespace qor::app
