#include "session/job_line.h"

#include <cstddef>
#include <cstdint>

#include "engine/core/echo_text.h"
#include "engine/core/json_record.h"
#include "verified/input_limits.h"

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
  // true, false, null) up to the next delimiter. Only its first byte must
  // begin a JSON value (a byte-order mark does not); the rest is for the
  // member's own reader to judge.
  bool Value() {
    bool escaped = false;
    const char first = Peek();
    if (!StartsValue(first)) return false;
    if (first == '"') return String(escaped);
    if (first == '{' || first == '[') {
      uint64_t depth = 0;
      while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"') {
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
    return at_ > start;
  }

  // A string from its opening quote, held to JSON's rules: no control
  // characters, known escapes only, and UTF-8 throughout.
  bool StrictString() {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++at_ >= text_.size()) return false;
        const char escape = text_[at_++];
        if (escape == 'u') {
          for (int i = 0; i < 4; ++i, ++at_) {
            if (at_ >= text_.size() || !IsHexDigit(text_[at_])) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
          return false;
        }
      } else if (c < 0x80) {
        ++at_;
      } else if (!Utf8Character()) {
        return false;
      }
    }
    return false;
  }

  // A whole JSON value, held to JSON's grammar, nesting at most `maxDepth`
  // levels. Walked with a stack of its own, so any depth costs no call
  // stack. `tooDeep` tells a value that breaks only the depth.
  bool StrictValue(size_t maxDepth, bool& tooDeep) {
    tooDeep = false;
    std::string open;  // the brackets open at once
    for (;;) {
      SkipSpace();
      const char c = Peek();
      if (c == '{' || c == '[') {
        if (open.size() >= maxDepth) {
          tooDeep = true;
          return false;
        }
        open += c;
        ++at_;
        SkipSpace();
        if (Take(c == '{' ? '}' : ']')) {
          open.pop_back();
        } else if (c == '{') {
          if (!MemberKey()) return false;
          continue;
        } else {
          continue;
        }
      } else if (c == '"') {
        if (!StrictString()) return false;
      } else if (!StrictScalar()) {
        return false;
      }
      // After a value: close what it ends, or go on to the next element.
      for (;;) {
        if (open.empty()) return true;
        SkipSpace();
        const bool inObject = open.back() == '{';
        if (Take(',')) {
          if (inObject && !MemberKey()) return false;
          break;
        }
        if (!Take(inObject ? '}' : ']')) return false;
        open.pop_back();
      }
    }
  }

  std::string_view Since(size_t start) const { return text_.substr(start, at_ - start); }

 private:
  static bool StartsValue(char c) {
    return c == '"' || c == '{' || c == '[' || c == '-' || (c >= '0' && c <= '9') || c == 't' ||
           c == 'f' || c == 'n';
  }
  static bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  bool Digits() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
      ++at_;
    return at_ > start;
  }

  // A key inside a value and its colon.
  bool MemberKey() {
    SkipSpace();
    if (!StrictString()) return false;
    SkipSpace();
    return Take(':');
  }

  // A number, true, false or null.
  bool StrictScalar() {
    for (const std::string_view word : {"true", "false", "null"}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        return true;
      }
    }
    Take('-');
    if (!Take('0') && !Digits()) return false;
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  // One UTF-8 character beyond ASCII: no overlong forms, no surrogates,
  // nothing past U+10FFFF.
  bool Utf8Character() {
    const size_t length = engine::Utf8Length(text_.substr(at_));
    if (length == 0) return false;
    at_ += length;
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::string At(const Scanner& scan, const char* what) {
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
  job = JobLine();
  Scanner scan(line);
  scan.SkipSpace();
  if (scan.AtEnd()) return "an empty line, expected a job object";
  if (!scan.Take('{')) return "not a JSON object";
  scan.SkipSpace();
  if (!scan.Take('}')) {
    for (;;) {
      scan.SkipSpace();
      const size_t keyStart = scan.At();
      bool escaped = false;
      if (!scan.String(escaped)) return At(scan, "expected a key");
      const std::string_view key = scan.Since(keyStart);
      if (Scanner whole(key); !whole.StrictString())
        return At(scan, "a key that is not a JSON string");
      std::string name(key.substr(1, key.size() - 2));
      if (escaped) {
        // Written with escapes ("cour\u0073e"): the JSON reader decodes it.
        try {
          name = engine::Json::parse(key).get<std::string>();
        } catch (const engine::Json::exception&) {
          return At(scan, "a key that is not a JSON string");
        }
      }
      scan.SkipSpace();
      if (!scan.Take(':')) return At(scan, "expected ':'");
      scan.SkipSpace();
      const size_t valueStart = scan.At();
      auto* member = MemberFor(name, job);
      if (member == nullptr) {
        // Nothing reads a member the job does not use, so it is held to
        // JSON's rules here: a line that is not JSON is no job.
        bool tooDeep = false;
        if (!scan.StrictValue(MaxJsonDepth, tooDeep)) {
          return tooDeep ? "a member nested deeper than " + std::to_string(MaxJsonDepth) +
                               " levels at byte " + std::to_string(scan.At() + 1)
                         : At(scan, ("in the value of \"" + engine::EchoText(name) + "\"").c_str());
        }
      } else {
        if (!scan.Value()) return At(scan, "expected a value");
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

bool IsStrictJson(std::string_view text, size_t maxDepth) {
  Scanner scan(text);
  bool tooDeep = false;
  if (!scan.StrictValue(maxDepth, tooDeep)) return false;
  scan.SkipSpace();
  return scan.AtEnd();
}

}  // namespace qor::app
