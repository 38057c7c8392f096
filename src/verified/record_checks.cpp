/*
 * Checks a decoded course or replay against fixed rules and returns the message for the first one
 * broken, or nothing when all hold. Both entry points test the version first, then sizes or the
 * tick count, and only then walk the entries, so later checks can rely on earlier ones. Messages
 * take their field names from one name builder made from the caller's root. Nothing is changed or
 * kept between calls.
 */
#include "verified/record_checks.h"

#include <vector>

#include "course/item_kind.h"
#include "course/stage_table.h"
#include "verified/input_limits.h"

namespace qor {
namespace {

// Names the fields of one record, below `root` in the document.
class FieldNames {
 public:
  // An empty root adds no dot: root "course" gives "course.items[2].lane", an empty one
  // "items[2].lane".
  explicit FieldNames(const std::string& root) : prefix_(root.empty() ? "" : root + ".") {}
  std::string operator()(const std::string& field) const { return prefix_ + field; }
  // Without `field` the name is the element itself, as "ends[3]", which suits arrays of plain
  // numbers.
  std::string Element(const char* array, size_t index, const char* field = nullptr) const {
    std::string name = prefix_ + array + "[" + std::to_string(index) + "]";
    return field ? name + "." + field : name;
  }

 private:
  std::string prefix_;
};

std::optional<std::string> OutsideRange(const std::string& field, int32_t value, int32_t low,
                                        int32_t high) {
  if (value >= low && value <= high) return std::nullopt;
  return field + " is " + std::to_string(value) + ", expected " + std::to_string(low) + ".." +
         std::to_string(high);
}

// A count equal to the limit passes.
std::optional<std::string> AboveLimit(const std::string& field, size_t count, size_t limit) {
  if (count <= limit) return std::nullopt;
  return field + " has " + std::to_string(count) + " entries, above the limit of " +
         std::to_string(limit);
}

// More ends than stages are accepted, but fewer are not, since the driver reads one end per stage
// by index. Each end must lie strictly above the one before, so equal neighbours are refused.
std::optional<std::string> CheckEnds(const std::vector<int32_t>& ends, const FieldNames& name) {
  if (ends.size() < static_cast<size_t>(StageCount)) {
    return name("ends") + " has " + std::to_string(ends.size()) + " entries, expected at least " +
           std::to_string(StageCount);
  }
  for (size_t i = 1; i < ends.size(); ++i) {
    if (ends[i] <= ends[i - 1]) {
      return name.Element("ends", i) + " " + std::to_string(ends[i]) + " is not above " +
             name.Element("ends", i - 1) + " " + std::to_string(ends[i - 1]);
    }
  }
  return std::nullopt;
}

bool InRange(int32_t value, int32_t low, int32_t high) {
  return value >= low && value <= high;
}

// Looks only at the item and its predecessor, so the items have to be checked in rising index
// order.
std::optional<std::string> CheckItem(const std::vector<VerifiedItem>& items, size_t index,
                                     const FieldNames& name) {
  const VerifiedItem& item = items[index];
  // Ids double as indices into the item list when the driver looks an item up, so the first must
  // be 0, with no gaps or repeats.
  if (item.id != static_cast<int64_t>(index)) {
    return name.Element("items", index, "id") + " is " + std::to_string(item.id) + ", expected " +
           std::to_string(index);
  }
  // A field's name is spelt only for the message of a refused value.
  if (!IsKnownKind(item.kind))
    return OutsideRange(name.Element("items", index, "kind"), item.kind, 0, KindCount - 1);
  if (!InRange(item.lane, 0, 3))
    return OutsideRange(name.Element("items", index, "lane"), item.lane, 0, 3);
  if (!InRange(item.stage, 1, StageCount)) {
    return OutsideRange(name.Element("items", index, "stage"), item.stage, 1, StageCount);
  }
  // Equal places are allowed. The driver's spawning stops at the first item still too far ahead,
  // so a nearer one listed after it would come out late.
  if (index > 0 && item.z < items[index - 1].z) {
    return name.Element("items", index, "z") + " " + std::to_string(item.z) + " is below " +
           name.Element("items", index - 1, "z") + " " + std::to_string(items[index - 1].z);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckCourse(const VerifiedCourse& course, const std::string& root) {
  const FieldNames name(root);
  if (course.version != 1) {
    return name("version") + " is " + std::to_string(course.version) + ", expected 1";
  }
  // Counts come before contents, so an oversized list is refused without walking it.
  if (auto wrong = AboveLimit(name("ends"), course.ends.size(), MaxCourseEnds)) return wrong;
  if (auto wrong = AboveLimit(name("waves"), course.waves.size(), MaxCourseWaves)) return wrong;
  if (auto wrong = AboveLimit(name("items"), course.items.size(), MaxCourseItems)) return wrong;
  if (auto wrong = CheckEnds(course.ends, name)) return wrong;
  for (size_t i = 0; i < course.items.size(); ++i) {
    if (auto wrong = CheckItem(course.items, i, name)) return wrong;
  }
  return std::nullopt;
}

std::optional<std::string> CheckReplay(const VerifiedReplay& replay, const std::string& root) {
  const FieldNames name(root);
  if (replay.version != 1) {
    return name("version") + " is " + std::to_string(replay.version) + ", expected 1";
  }
  // Has to precede the loop, which uses `ticks` as its upper bound. Zero ticks pass, but then no
  // input can: 1..0 is empty.
  if (auto wrong = OutsideRange(name("ticks"), replay.ticks, 0, MaxReplayTicks)) return wrong;
  for (size_t i = 0; i < replay.inputs.size(); ++i) {
    const VerifiedInput& input = replay.inputs[i];
    if (input.tick < 1 || input.tick > replay.ticks) {
      return name.Element("inputs", i, "tick") + " " + std::to_string(input.tick) +
             " is outside 1.." + std::to_string(replay.ticks);
    }
    // Two inputs on one tick are refused too; the re-run would take the first and pass over the
    // second.
    if (i > 0 && input.tick <= replay.inputs[i - 1].tick) {
      return name.Element("inputs", i, "tick") + " " + std::to_string(input.tick) +
             " is not after " + name.Element("inputs", i - 1, "tick") + " " +
             std::to_string(replay.inputs[i - 1].tick);
    }
    if (!InRange(input.lane, 0, 3)) {
      return OutsideRange(name.Element("inputs", i, "lane"), input.lane, 0, 3);
    }
  }
  return std::nullopt;
}

}  // namespace qor
