#include "session/course_cache.h"

#include <condition_variable>
#include <exception>

namespace qor::app {

// One course: its key's place in the recency list, and the course once read.
struct CourseCache::Entry {
  std::list<std::string>::iterator key;
  size_t hash = 0;
  std::shared_ptr<const CachedCourse> course;  // null while being read
  std::exception_ptr failure;                  // the reader threw (out of memory, say)
  std::condition_variable ready;
};

CourseCache::CourseCache(size_t maxEntries, size_t maxBytes, Reader reader)
    : maxEntries_(maxEntries), maxBytes_(maxBytes), reader_(std::move(reader)) {}

size_t CourseCache::Reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

std::shared_ptr<const CachedCourse> CourseCache::Get(std::string_view text) {
  const Key key{text, std::hash<std::string_view>()(text)};
  std::unique_lock lock(mutex_);
  if (auto found = entries_.find(key); found != entries_.end()) {
    std::shared_ptr<Entry> entry = found->second;
    recent_.splice(recent_.begin(), recent_, entry->key);
    entry->ready.wait(lock, [&] { return entry->course || entry->failure; });
    if (entry->failure) std::rethrow_exception(entry->failure);
    return entry->course;
  }

  // Not here: this thread reads it, and others wanting it wait on the entry.
  recent_.emplace_front(text);
  auto entry = std::make_shared<Entry>();
  entry->key = recent_.begin();
  entry->hash = key.hash;
  entries_.emplace(Key{*entry->key, key.hash}, entry);
  bytes_ += text.size();
  ++reads_;
  lock.unlock();

  std::shared_ptr<const CachedCourse> course;
  std::exception_ptr failure;
  try {
    course = std::make_shared<const CachedCourse>(reader_(text));
  } catch (...) {
    failure = std::current_exception();
  }

  lock.lock();
  entry->course = course;
  entry->failure = failure;
  entry->ready.notify_all();
  if (failure) {
    // Not kept: the next job tries again.
    entries_.erase(Key{*entry->key, entry->hash});
    bytes_ -= entry->key->size();
    recent_.erase(entry->key);
    std::rethrow_exception(failure);
  }
  Evict();
  return course;
}

void CourseCache::Evict() {
  // The newest entry stays even when it alone is over the bounds.
  while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    const std::string& oldest = recent_.back();
    auto found = entries_.find(Key{oldest, std::hash<std::string_view>()(oldest)});
    // One still being read is not evicted; it is older than nothing else.
    if (!found->second->course) break;
    bytes_ -= oldest.size();
    entries_.erase(found);
    recent_.pop_back();
  }
}

}  // namespace qor::app
