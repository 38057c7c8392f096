/*
 * Splits one JSON object line into views of its top-level values in a single forward pass.
 * SplitJobLine drives a Scanner whose position only moves forward, noting where each key and value
 * starts and taking the bytes up to where the scan stops. MemberFor maps a key to its slot in
 * JobLine. The views point into `line`, so its bytes must outlive the job.
 */
#include "app/job_line.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/json_record.h"

namespace qor::app {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_]))
      ++at_;
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  size_t At() const { return at_; }
  bool Take(char c) {
    // Peek gives '\0' at the end of the text, so without the AtEnd test Take('\0') would step past
    // the end.
    if (Peek() != c || AtEnd()) return false;
    ++at_;
    return true;
  }

  // A string from its opening quote; false when it does not close. Sets
  // `escaped` when it holds a backslash.
  bool String(bool& escaped) {
    escaped = false;
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c == '\\') {
        escaped = true;
        if (at_ >= text_.size()) return false;
        ++at_;
      }
    }
    return false;
  }

  // One value, however deeply it nests: a string, a bracketed value (its
  // brackets counted, strings inside skipped), or a bare word (number,
  // true, false, null) up to the next delimiter.
  bool Value() {
    bool escaped = false;
    const char first = Peek();
    if (first == '"') return String(escaped);
    if (first == '{' || first == '[') {
      // Counts both bracket kinds together. In {"a":[1]} the depth goes 1, 2, 1, 0 and the value
      // ends at the last brace. The first character read is an opening bracket, so depth is at
      // least 1 before a closing one lowers it.
      uint64_t depth = 0;
      while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"') {
          // Brackets inside a string must not be counted; String moves past its closing quote.
          if (!String(escaped)) return false;
          continue;
        }
        ++at_;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
          if (--depth == 0) return true;
        }
      }
      return false;
    }
    const size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' &&
           text_[at_] != ']') {
      ++at_;
    }
    // An empty word is no value, so {"id":,} is refused at the comma.
    return at_ > start;
  }

  std::string_view Since(size_t start) const { return text_.substr(start, at_ - start); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string At(const Scanner& scan, const char* what) {
  // Positions are counted from 0 inside and reported from 1.
  return std::string("not JSON: ") + what + " at byte " + std::to_string(scan.At() + 1);
}

// The member a key names, or null for one the job does not use.
std::optional<std::string_view>* MemberFor(std::string_view key, JobLine& job) {
  if (key == "id") return &job.id;
  if (key == "course") return &job.course;
  if (key == "launch") return &job.launch;
  if (key == "replay") return &job.replay;
  if (key == "shield") return &job.shield;
  if (key == "jump") return &job.jump;
  return nullptr;
}

}  // namespace

std::optional<std::string> SplitJobLine(std::string_view line, JobLine& job) {
  // Clears members left from an earlier line, which would otherwise count as duplicates. After a
  // refusal the job may be partly filled.
  job = JobLine();
  Scanner scan(line);
  scan.SkipSpace();
  if (scan.AtEnd()) return "an empty line, expected a job object";
  if (!scan.Take('{')) return "not a JSON object";
  scan.SkipSpace();
  // An empty object skips the loop. Inside it a key must follow each comma, so {"id":1,} is
  // refused.
  if (!scan.Take('}')) {
    for (;;) {
      scan.SkipSpace();
      const size_t keyStart = scan.At();
      bool escaped = false;
      if (!scan.String(escaped)) return At(scan, "expected a key");
      const std::string_view key = scan.Since(keyStart);
      scan.SkipSpace();
      if (!scan.Take(':')) return At(scan, "expected ':'");
      scan.SkipSpace();
      const size_t valueStart = scan.At();
      if (!scan.Value()) return At(scan, "expected a value");
      // The key still has both quotes, so its size is at least 2 and the subtraction cannot wrap.
      std::string name(key.substr(1, key.size() - 2));
      if (escaped) {
        // Written with escapes ("cour\u0073e"): the JSON reader decodes it.
        try {
          name = engine::Json::parse(key).get<std::string>();
        } catch (const engine::Json::exception&) {
          return At(scan, "a key that is not a JSON string");
        }
      }
      if (auto* member = MemberFor(name, job)) {
        // Names are compared after decoding, so a key written with escapes and the same key
        // written plainly count as duplicates.
        if (*member) return "\"" + name + "\" appears twice";
        *member = scan.Since(valueStart);
      }
      scan.SkipSpace();
      if (scan.Take(',')) continue;
      if (scan.Take('}')) break;
      return At(scan, "expected ',' or '}'");
    }
  }
  scan.SkipSpace();
  if (!scan.AtEnd()) return At(scan, "text after the job object");
  return std::nullopt;
}

}  // namespace qor::app
