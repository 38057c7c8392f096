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
#include "session/verify_line.h"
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
  // error, see Failed). `dropped` counts the bytes cut off a line longer
  // than the limit (0 for any other).
  bool Next(std::string& line, size_t& dropped) {
    line.clear();
    dropped = 0;
    bool any = false;
    for (;;) {
      if (begin_ == end_ && !Fill()) return any && !failed_;
      any = true;
      const char* start = buffer_.data() + begin_;
      const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
      const size_t length = newline ? static_cast<size_t>(newline - start) : end_ - begin_;
      const size_t room = MaxJobLineBytes - std::min(line.size(), MaxJobLineBytes);
      if (length > room) dropped += length - room;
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

// --- The pipeline ------------------------------------------------------------

// One line on its way through: read, judged by a worker, written in turn.
struct Slot {
  std::string line;
  size_t dropped = 0;  // bytes cut off a line above the limit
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
  void Add(std::string line, size_t dropped) {
    auto slot = std::make_shared<Slot>();
    slot->line = std::move(line);
    slot->dropped = dropped;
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
        result = JudgeLine(slot->line, slot->dropped, courses);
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
      size_t dropped = 0;
      while (!pipeline.OutputFailed() && reader.Next(line, dropped))
        pipeline.Add(std::move(line), dropped);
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
