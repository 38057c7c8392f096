#pragma once
// The courses a verifier has read, keyed by the bytes of their text, so that
// a batch (or a server) whose jobs share a course reads it once. A refused
// course is kept too, with its refusal, so a hostile text repeated in many
// jobs is also judged once.
//
// Bounded: at most `maxEntries` courses and `maxBytes` of their texts are
// kept; the least recently used go first. Safe to use from many threads at
// once: a course is read by the first thread that needs it, outside the
// cache's lock, and threads that need it meanwhile wait for that reading.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "session/verify_inputs.h"

namespace qor::app {

// A course as read: its input, or why it was refused.
struct CachedCourse {
  CourseInput input;    // set when `refusal` is empty
  std::string refusal;  // the one-line refusal ("course: ...")
};

class CourseCache {
 public:
  using Reader = std::function<CachedCourse(std::string_view text)>;

  CourseCache(size_t maxEntries, size_t maxBytes, Reader reader);

  // The course `text` describes, read now or earlier.
  std::shared_ptr<const CachedCourse> Get(std::string_view text);

  // Courses read (not found in the cache) so far.
  size_t Reads() const;

 private:
  struct Entry;
  void Evict();

  const size_t maxEntries_;
  const size_t maxBytes_;
  const Reader reader_;

  // Keys are hashed before the lock is taken: a course text is some 100 kB,
  // and hashing it under the lock would make the threads of a batch queue.
  struct Key {
    std::string_view text;
    size_t hash;
    bool operator==(const Key& other) const { return hash == other.hash && text == other.text; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return key.hash; }
  };

  mutable std::mutex mutex_;
  std::list<std::string> recent_;  // keys, most recently used first
  std::unordered_map<Key, std::shared_ptr<Entry>, KeyHash> entries_;  // texts view into recent_
  size_t bytes_ = 0;
  size_t reads_ = 0;
};

}  // namespace qor::app
