/*
 * Builds courses by hand, turns them into the JSON launch text a world is started with, and parses
 * the replay messages captured from it. Play starts the run before it passes the countdown;
 * Replays can then collect what was sent.
 */
#include "verified_driver/driver_fixture.h"

#include "verified/verified_json.h"

namespace qor::testing {

// The last end is ten times stageLength and must fit in int32_t, so stageLength may be at most
// 214748364.
VerifiedCourse EmptyCourse(int32_t stageLength) {
  VerifiedCourse course;
  course.version = 1;
  for (int32_t stage = 1; stage <= StageCount; ++stage)
    course.ends.push_back(stageLength * stage);
  return course;
}

// The reference points into course.items, so the next AddItem may invalidate it. Items are
// appended as given, without sorting by z.
VerifiedItem& AddItem(VerifiedCourse& course, Kind kind, int32_t lane, int32_t z, int32_t stage) {
  VerifiedItem item;
  item.id = static_cast<int32_t>(course.items.size());
  item.kind = static_cast<int32_t>(kind);
  item.lane = lane;
  item.z = z;
  item.stage = stage;
  item.radius = kind == Kind::Pit ? 900 : 550;
  item.height = kind == Kind::Pit ? 350 : 1100;
  // Lanes 0 and 1 get -1, lanes 2 and 3 get 1.
  item.direction = lane < 2 ? -1 : 1;
  course.items.push_back(item);
  return course.items.back();
}

std::string LaunchText(const VerifiedCourse& course, int32_t shield, int32_t jumps,
                       const std::string& runId) {
  engine::Json launch;
  launch["runId"] = runId;
  launch["shield"] = shield;
  launch["jump"] = jumps;
  launch["course"] = ToJson(course);
  return launch.dump();
}

// Fields are fetched with at(), so a message lacking one raises an error instead of yielding a
// default.
SentReplay ReadReplay(const std::string& message) {
  const engine::Json json = engine::Json::parse(message);
  SentReplay sent;
  sent.runId = json.at("runId").get<std::string>();
  const engine::Json& replay = json.at("replay");
  sent.replay.version = replay.at("version").get<int32_t>();
  sent.replay.ticks = replay.at("ticks").get<int32_t>();
  for (const engine::Json& input : replay.at("inputs")) {
    sent.replay.inputs.push_back(VerifiedInput{input.at("tick").get<int32_t>(),
                                               input.at("lane").get<int32_t>(),
                                               input.at("jump").get<bool>()});
  }
  return sent;
}

RunnerWorld& DriverFixture::Play(const VerifiedCourse& course, int32_t shield, int32_t jumps) {
  Start(LaunchText(course, shield, jumps));
  PastCountdown();
  return *world;
}

std::vector<SentReplay> DriverFixture::Replays() const {
  std::vector<SentReplay> sent;
  for (const std::string& message : MessagesOfType("replay"))
    sent.push_back(ReadReplay(message));
  return sent;
}

}  // namespace qor::testing
