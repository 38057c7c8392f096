#include "verified/record_checks.h"

#include <vector>

namespace qor {
namespace {

std::string Item(size_t index) {
  return "items[" + std::to_string(index) + "]";
}
std::string Input(size_t index) {
  return "inputs[" + std::to_string(index) + "]";
}

std::optional<std::string> OutsideRange(const std::string& field, int32_t value, int32_t low,
                                        int32_t high) {
  if (value >= low && value <= high) return std::nullopt;
  return field + " is " + std::to_string(value) + ", expected " + std::to_string(low) + ".." +
         std::to_string(high);
}

std::optional<std::string> CheckEnds(const std::vector<int32_t>& ends) {
  if (ends.size() < 10) {
    return "ends has " + std::to_string(ends.size()) + " entries, expected at least 10";
  }
  for (size_t i = 1; i < ends.size(); ++i) {
    if (ends[i] <= ends[i - 1]) {
      return "ends[" + std::to_string(i) + "] " + std::to_string(ends[i]) + " is not above ends[" +
             std::to_string(i - 1) + "] " + std::to_string(ends[i - 1]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckItem(const std::vector<VerifiedItem>& items, size_t index) {
  const VerifiedItem& item = items[index];
  const std::string name = Item(index);
  if (item.id != static_cast<int64_t>(index)) {
    return name + ".id is " + std::to_string(item.id) + ", expected " + std::to_string(index);
  }
  if (auto wrong = OutsideRange(name + ".kind", item.kind, 0, 5)) return wrong;
  if (auto wrong = OutsideRange(name + ".lane", item.lane, 0, 3)) return wrong;
  if (auto wrong = OutsideRange(name + ".stage", item.stage, 1, 10)) return wrong;
  if (index > 0 && item.z < items[index - 1].z) {
    return name + ".z " + std::to_string(item.z) + " is below " + Item(index - 1) + ".z " +
           std::to_string(items[index - 1].z);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckCourse(const VerifiedCourse& course) {
  if (course.version != 1) return "version is " + std::to_string(course.version) + ", expected 1";
  if (auto wrong = CheckEnds(course.ends)) return wrong;
  for (size_t i = 0; i < course.items.size(); ++i) {
    if (auto wrong = CheckItem(course.items, i)) return wrong;
  }
  return std::nullopt;
}

std::optional<std::string> CheckReplay(const VerifiedReplay& replay) {
  if (replay.version != 1) return "version is " + std::to_string(replay.version) + ", expected 1";
  if (auto wrong = OutsideRange("ticks", replay.ticks, 0, MaxReplayTicks)) return wrong;
  for (size_t i = 0; i < replay.inputs.size(); ++i) {
    const VerifiedInput& input = replay.inputs[i];
    const std::string name = Input(i);
    if (input.tick < 1 || input.tick > replay.ticks) {
      return name + ".tick " + std::to_string(input.tick) + " is outside 1.." +
             std::to_string(replay.ticks);
    }
    if (i > 0 && input.tick <= replay.inputs[i - 1].tick) {
      return name + ".tick " + std::to_string(input.tick) + " is not after " + Input(i - 1) +
             ".tick " + std::to_string(replay.inputs[i - 1].tick);
    }
    if (auto wrong = OutsideRange(name + ".lane", input.lane, 0, 3)) return wrong;
  }
  return std::nullopt;
}

}  // namespace qor
