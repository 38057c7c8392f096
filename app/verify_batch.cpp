#include "app/verify_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "session/exit_codes.h"
#include "session/input_error.h"
#include "app/job_line.h"
#include "session/verify_job.h"
#include "engine/core/echo_text.h"
#include "engine/core/json_document.h"
#include "verified/input_limits.h"

namespace qor::app {
namespace {

// --- Reading lines -----------------------------------------------------------

// Lines of a file descriptor, each cut at MaxJobLineBytes (the rest of a
// longer line is read and dropped). Read errors are told apart from the end,
// which a stream would not do.
class LineReader {
 public:
  explicit LineReader(const std::string& input) : name_(engine::EchoText(input)) {
    if (input == "-") {
      fd_ = STDIN_FILENO;
      return;
    }
    fd_ = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw InputError(ExitNoInput, "batch: cannot read " + name_);
    owned_ = true;
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
      throw InputError(ExitNoInput, "batch: cannot read " + name_ + ": it is a directory");
    }
  }
  ~LineReader() {
    if (owned_) ::close(fd_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line break; false at the end (or after a read
  // error, see Failed). `tooLong` tells that the line was cut.
  bool Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
      if (begin_ == end_ && !Fill()) return any && !failed_;
      any = true;
      const char* start = buffer_.data() + begin_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      const size_t length = newline ? static_cast<size_t>(newline - start) : end_ - begin_;
      const size_t room = MaxJobLineBytes - std::min(line.size(), MaxJobLineBytes);
      if (length > room) tooLong = true;
      line.append(start, std::min(length, room));
      begin_ += length;
      if (newline) {
        ++begin_;
        return true;
      }
    }
  }

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fill() {
    if (done_) return false;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got > 0) {
        begin_ = 0;
        end_ = static_cast<size_t>(got);
        return true;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failed_ = true;
        error_ = "batch: cannot read " + name_ + ": " + std::strerror(errno);
      }
      done_ = true;
      return false;
    }
  }

  std::string name_;
  int fd_ = -1;
  bool owned_ = false;
  std::vector<char> buffer_ = std::vector<char>(size_t{64} << 10);
  size_t begin_ = 0;
  size_t end_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
};

// --- Judging one line ----------------------------------------------------------

JobResult Refused(std::string error) {
  JobResult result;
  result.error = std::move(error);
  return result;
}

// A power-up count: a JSON integer that fits 32 bits.
std::optional<int32_t> ReadCount(std::string_view text) {
  try {
    const engine::Json value = engine::ParseJsonDocument(text, {64, 0});
    if (value.is_number_integer()) {
      const auto count = value.get<int64_t>();
      if (count >= INT32_MIN && count <= INT32_MAX) return static_cast<int32_t>(count);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The job's `name` count, when it has one: sets `count`, or says what is wrong.
std::optional<std::string> ReadPowerUp(const char* name, std::optional<std::string_view> text,
                                       std::optional<int32_t>& count) {
  if (!text) return std::nullopt;
  count = ReadCount(*text);
  if (count) return std::nullopt;
  return std::string("job: ") + name + " needs a 32-bit integer, got " +
         engine::OneLine(*text, engine::EchoMaxChars);
}

// What is wrong with the job's members apart from their values, if anything.
std::optional<std::string> CheckMembers(const JobLine& job) {
  if (job.course && job.launch) return "job: has both \"course\" and \"launch\"";
  if (!job.course && !job.launch) return "job: needs \"course\" or \"launch\"";
  if (!job.replay) return "job: needs \"replay\"";
  return std::nullopt;
}

// The result line of one line of the batch.
std::string JudgeLine(const std::string& line, bool tooLong, CourseCache& courses) {
  if (tooLong) {
    return ResultLine("null", Refused("job: the line is longer than the limit of " +
                                      std::to_string(MaxJobLineBytes) + " bytes"));
  }
  JobLine job;
  if (auto wrong = SplitJobLine(line, job)) return ResultLine("null", Refused("job: " + *wrong));

  // The id first, so that every later refusal can name the job. Once it is
  // known to be one JSON value it is echoed as it was written: written anew,
  // a number could lose digits (ids beyond 64 bits), and two jobs' ids could
  // come back as one.
  std::string id = "null";
  if (job.id) {
    try {
      engine::ParseJsonDocument(*job.id, {MaxJobIdBytes, MaxJsonDepth});
    } catch (const std::exception& failure) {
      return ResultLine("null", Refused("job: id: " + engine::JsonDocumentRefusal(failure)));
    }
    id = std::string(*job.id);
  }
  if (auto wrong = CheckMembers(job)) return ResultLine(id, Refused(*wrong));
  std::optional<int32_t> shield;
  std::optional<int32_t> jump;
  if (auto wrong = ReadPowerUp("shield", job.shield, shield))
    return ResultLine(id, Refused(*wrong));
  if (auto wrong = ReadPowerUp("jump", job.jump, jump)) return ResultLine(id, Refused(*wrong));

  // A course over the limit is refused as it stands, without a place in the cache.
  const std::string_view courseText = job.course ? *job.course : *job.launch;
  const std::shared_ptr<const CachedCourse> course =
      courseText.size() > MaxVerifiedCourseBytes
          ? std::make_shared<const CachedCourse>(ReadCourseText(courseText))
          : courses.Get(courseText);
  return ResultLine(id, VerifyReplay(*course, *job.replay, shield, jump));
}

// --- The pipeline ------------------------------------------------------------

// One line on its way through: read, judged by a worker, written in turn.
struct Slot {
  std::string line;
  bool tooLong = false;
  std::string result;
  bool done = false;
};

class Pipeline {
 public:
  Pipeline(int jobs, std::ostream& out) : out_(out), window_(BatchWindowPerJob * jobs) {
    for (int i = 0; i < jobs; ++i)
      workers_.emplace_back([this] { Work(); });
  }
  ~Pipeline() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_)
      worker.join();
  }

  // Takes one line, once the window has room for it.
  void Add(std::string line, bool tooLong) {
    auto slot = std::make_shared<Slot>();
    slot->line = std::move(line);
    slot->tooLong = tooLong;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return inOrder_.size() < window_ && bytes_ < BatchWindowBytes; });
    bytes_ += slot->line.size();
    inOrder_.push_back(slot);
    pending_.push_back(std::move(slot));
    work_.notify_one();
  }

  // Waits until every line taken has its result written.
  void Finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return inOrder_.empty() && !writing_; });
    out_.flush();
    if (!out_) outputFailed_ = true;
  }

  // The results can no longer be written (a full disk, say): reading on
  // would only judge lines whose results are lost.
  bool OutputFailed() const { return outputFailed_; }

 private:
  void Work() {
    CourseCache& courses = courses_;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return closed_ || !pending_.empty(); });
      if (pending_.empty()) return;
      std::shared_ptr<Slot> slot = pending_.front();
      pending_.pop_front();
      lock.unlock();
      std::string result;
      try {
        result = JudgeLine(slot->line, slot->tooLong, courses);
      } catch (const std::exception& failure) {
        // Out of memory, say: this job is refused and the batch goes on.
        result = ResultLine("null", Refused(std::string("job: ") + failure.what()));
      }
      lock.lock();
      slot->result = std::move(result);
      slot->done = true;
      // A result is written as soon as every one before it is, not when the
      // next line arrives: a server that feeds jobs one at a time waits for
      // each answer.
      if (!writing_) WriteDue(lock);
      done_.notify_all();
    }
  }

  // Writes the finished results at the head of the window, in order, until
  // none is due; one thread at a time writes, outside the lock, and picks up
  // what others finished meanwhile.
  void WriteDue(std::unique_lock<std::mutex>& lock) {
    writing_ = true;
    for (;;) {
      std::vector<std::shared_ptr<Slot>> due;
      while (!inOrder_.empty() && inOrder_.front()->done) {
        bytes_ -= inOrder_.front()->line.size();
        due.push_back(std::move(inOrder_.front()));
        inOrder_.pop_front();
      }
      if (due.empty()) break;
      done_.notify_all();  // room in the window
      lock.unlock();
      for (const auto& slot : due)
        out_ << slot->result << '\n';
      out_.flush();
      if (!out_) outputFailed_ = true;
      lock.lock();
    }
    writing_ = false;
  }

  std::ostream& out_;
  const size_t window_;
  CourseCache courses_ = MakeCourseCache();

  std::mutex mutex_;
  std::condition_variable work_;               // a line to judge, or the end
  std::condition_variable done_;               // a line judged
  std::deque<std::shared_ptr<Slot>> inOrder_;  // every line not yet written
  std::deque<std::shared_ptr<Slot>> pending_;  // lines not yet taken by a worker
  size_t bytes_ = 0;                           // of the lines in inOrder_
  bool closed_ = false;
  bool writing_ = false;                   // a worker is writing results
  std::atomic<bool> outputFailed_{false};  // set by the writing worker, read by the reader
  std::vector<std::thread> workers_;       // last: they start once all else exists
};

}  // namespace

int RunVerifyBatch(const std::string& input, int jobs, std::ostream& out, std::ostream& err) {
  try {
    LineReader reader(input);
    {
      Pipeline pipeline(jobs, out);
      std::string line;
      bool tooLong = false;
      while (!pipeline.OutputFailed() && reader.Next(line, tooLong))
        pipeline.Add(std::move(line), tooLong);
      pipeline.Finish();
      if (pipeline.OutputFailed()) {
        err << "batch: cannot write the results\n";
        return ExitIoError;
      }
    }
    if (reader.Failed()) {
      err << reader.Error() << '\n';
      return ExitData;
    }
    return ExitOk;
  } catch (const InputError& error) {
    err << error.what() << '\n';
    return error.Status();
  }
}

}  // namespace qor::app
