#pragma once
// The best entry of each kind among a planner's grown plans, for the beam
// searches: plans that end alike play on alike, so only the best of each
// kind is worth growing further. The kinds are told apart in a small
// open-addressed table that a new round empties by moving on to a new mark
// rather than by clearing it, so a round allocates nothing once the table
// has grown.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

// `Kind`: what makes plans alike, with ==.
template <class Kind>
class BestOfKind {
 public:
  // Empties the table for a round of up to `entries` offers.
  void Begin(size_t entries) {
    size_t size = 64;
    while (size < entries * 2)
      size *= 2;
    if (table_.size() < size) {
      table_.assign(size, Bucket{});
      mark_ = 0;
    }
    if (++mark_ == 0) {
      std::fill(table_.begin(), table_.end(), Bucket{});
      mark_ = 1;
    }
    best_.clear();
    kinds_.clear();
  }

  // Offers entry `entry` of kind `kind`, whose hash is `hash`. It becomes
  // its kind's best if it is the first of it or `better(entry, best)`.
  template <class Better>
  void Offer(uint32_t entry, const Kind& kind, uint64_t hash, Better&& better) {
    const size_t mask = table_.size() - 1;
    size_t at = static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    while (table_[at].mark == mark_ && !(kinds_[table_[at].rank] == kind))
      at = (at + 1) & mask;
    Bucket& bucket = table_[at];
    if (bucket.mark != mark_) {
      bucket = Bucket{mark_, static_cast<uint32_t>(best_.size())};
      best_.push_back(entry);
      kinds_.push_back(kind);
    } else if (better(entry, best_[bucket.rank])) {
      best_[bucket.rank] = entry;
    }
  }

  // The best entry of each kind offered this round, in the order the kinds
  // first came; the caller may reorder them.
  std::vector<uint32_t>& Best() { return best_; }

 private:
  struct Bucket {
    uint32_t mark = 0;  // the round that filled it; any other: empty
    uint32_t rank = 0;  // into best_ and kinds_
  };

  std::vector<Bucket> table_;
  std::vector<uint32_t> best_;
  std::vector<Kind> kinds_;
  uint32_t mark_ = 0;
};

}  // namespace qor
