// The course `qor course` hands a host: it must obey every rule the game
// relies on, hold the seed's journey with each item where the ordinary run
// puts it, and give every item the height the rendered world shows it with.

#include "host_course/host_course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "autopilot/autopilot.h"
#include "course/journey.h"
#include "course/lane_geometry.h"
#include "course/stage_plan.h"
#include "engine/input/input_state.h"
#include "host_course/rehearsal_scene.h"
#include "verified/record_checks.h"
#include "verified/verified_json.h"
#include "verified/verified_run.h"

namespace qor::host_course {
namespace {

constexpr int32_t Seed = 7;

bool Is(const VerifiedItem& item, Kind kind) {
  return item.kind == static_cast<int32_t>(kind);
}

const VerifiedCourse& CourseOfSeed() {
  static const VerifiedCourse course = BuildHostCourse(Seed);
  return course;
}

TEST(HostCourse, FollowsEveryRuleOfACourse) {
  const VerifiedCourse& course = CourseOfSeed();
  EXPECT_EQ(CheckCourse(course), std::nullopt);
  EXPECT_EQ(course.version, 1);
  EXPECT_EQ(course.seed, Seed);
  ASSERT_EQ(course.ends.size(), 10u);
  EXPECT_TRUE(std::is_sorted(course.ends.begin(), course.ends.end()));

  int32_t litter = 0;
  int32_t saplings = 0;
  int32_t pits = 0;
  for (size_t index = 0; index < course.items.size(); ++index) {
    const VerifiedItem& item = course.items[index];
    SCOPED_TRACE("item " + std::to_string(index));
    ASSERT_EQ(item.id, static_cast<int32_t>(index));
    if (index > 0) {
      EXPECT_LE(course.items[index - 1].z, item.z);
    }
    EXPECT_GE(item.kind, 0);
    EXPECT_LE(item.kind, 5);
    EXPECT_GE(item.lane, 0);
    EXPECT_LE(item.lane, 3);
    EXPECT_GE(item.stage, 1);
    EXPECT_LE(item.stage, 10);
    EXPECT_EQ(item.direction, item.lane < 2 ? -1 : 1);
    if (Is(item, Kind::Pit)) {
      ++pits;
      EXPECT_EQ(item.z % 6000, 0);
      const auto atPit = [&](const VerifiedWave& w) {
        return w.garden && w.distance == item.z && w.pit == item.lane;
      };
      EXPECT_EQ(std::count_if(course.waves.begin(), course.waves.end(), atPit), 1);
      EXPECT_EQ(item.radius, 680);
      EXPECT_EQ(item.height, 350);
    } else if (Is(item, Kind::Litter)) {
      ++litter;
      EXPECT_EQ(item.radius, 430);
    } else if (Is(item, Kind::Sapling)) {
      ++saplings;
      EXPECT_EQ(item.radius, 480);
    } else if (Is(item, Kind::Animal)) {
      EXPECT_EQ(item.radius, 480);
    } else if (Is(item, Kind::Forbidden)) {
      EXPECT_TRUE(item.radius == 830 || item.radius == 550) << item.radius;
    } else {
      EXPECT_EQ(item.radius, 830);
    }
    if (!Is(item, Kind::Pit)) {
      // The rendered clearance of a model lies between these, plus rounding.
      EXPECT_GE(item.height, 850);
      EXPECT_LE(item.height, 2800);
    }
  }
  // Every item but a pit lies where a step tests it: within 450 of the
  // travel after some step, which the stage ends alone decide.
  std::vector<int32_t> travels;
  {
    auto bare = std::make_shared<VerifiedCourse>();
    bare->ends = course.ends;
    VerifiedRun run(bare, 0, 0);
    while (!run.State().ended) {
      run.Step(2, false);
      travels.push_back(run.State().travel);
    }
  }
  for (const VerifiedItem& item : course.items) {
    if (Is(item, Kind::Pit)) continue;
    const auto step = std::lower_bound(travels.begin(), travels.end(), item.z - 450);
    EXPECT_TRUE(step != travels.end() && *step <= item.z + 450)
        << "no step tests item " << item.id << " at " << item.z;
  }

  const auto gardens = std::count_if(course.waves.begin(), course.waves.end(),
                                     [](const VerifiedWave& w) { return w.garden; });
  EXPECT_EQ(pits, gardens);
  EXPECT_EQ(saplings, gardens);
  EXPECT_EQ(litter,
            std::accumulate(WaveLayout::LitterCounts.begin(), WaveLayout::LitterCounts.end(), 0));
}

// How far an item may have moved to come within reach of a step: half a
// step from stage 7 on, where steps run further than they test.
int32_t Reach(const VerifiedItem& item) {
  return item.stage >= 7 ? VerifiedRun::Speeds.at(static_cast<size_t>(item.stage - 1)) / 60 + 1 : 0;
}

// The first wave after `z`, thousandths.
const VerifiedWave* NextWave(const VerifiedCourse& course, int32_t z) {
  for (const VerifiedWave& wave : course.waves) {
    if (wave.distance > z) return &wave;
  }
  return nullptr;
}

TEST(HostCourse, HoldsTheJourneyWithEachItemWhereThePlanPutsIt) {
  const VerifiedCourse& course = CourseOfSeed();
  const Journey journey = PlanJourney(Seed);
  ASSERT_EQ(course.waves.size(), journey.layouts.size());
  for (size_t i = 0; i < course.waves.size(); ++i) {
    const VerifiedWave& wave = course.waves[i];
    const WaveLayout& planned = journey.layouts[i];
    EXPECT_EQ(std::tie(wave.distance, wave.stage, wave.safe, wave.pit, wave.garden, wave.mandatory),
              std::make_tuple(static_cast<int32_t>(planned.distance * 1000), planned.stage,
                              planned.safe, planned.pit, planned.garden, planned.mandatory));
  }
  for (size_t s = 0; s < 10; ++s)
    EXPECT_EQ(course.ends[s], static_cast<int32_t>(journey.stageEnds[s] * 1000));

  // Every item of a wave, counted by wave.
  std::vector<int32_t> perWave(course.waves.size(), 0);
  const auto waveIndex = [&](const VerifiedWave& wave) {
    return static_cast<size_t>(&wave - course.waves.data());
  };
  for (const VerifiedItem& item : course.items) {
    SCOPED_TRACE("item " + std::to_string(item.id));
    if (Is(item, Kind::Pit)) continue;
    if (Is(item, Kind::Litter) || (Is(item, Kind::Forbidden) && item.radius == 550)) {
      // Litter lies in the lane the next wave leaves free; a trap moves it
      // one lane over and puts a forbidden item in its place.
      const VerifiedWave* next = NextWave(course, item.z);
      ASSERT_NE(next, nullptr);
      const int32_t free = next->mandatory ? WaveLayout::SeedLane(next->pit) : next->safe;
      const bool trapped = std::any_of(course.items.begin(), course.items.end(), [&](auto& o) {
        return o.z == item.z && o.lane == free && Is(o, Kind::Forbidden) && o.radius == 550;
      });
      if (Is(item, Kind::Litter)) {
        EXPECT_EQ(item.lane, trapped ? (free + 1) % 4 : free);
      } else {
        EXPECT_EQ(item.lane, free);
      }
      continue;
    }
    if (Is(item, Kind::Sapling)) {
      // A garden wave's sapling lies 1.55 s of running before it, beside its pit.
      const auto own = std::find_if(course.waves.begin(), course.waves.end(), [&](auto& w) {
        const double lead = StagePlan::For(w.stage).speed * 1.55 * 1000;
        return w.garden && std::fabs(w.distance - lead - item.z) < 2 + Reach(item);
      });
      ASSERT_NE(own, course.waves.end());
      EXPECT_EQ(item.lane, WaveLayout::SeedLane(own->pit));
      EXPECT_EQ(item.stage, own->stage);
      ++perWave[waveIndex(*own)];
      continue;
    }
    // Obstacles and animals stand in a wave's row, obstacles jittered by up to
    // 1.7 units before stage 6 and 0.6 from then on, never in its free lane.
    // An animal is never jittered, but may be brought into reach.
    const auto own = std::find_if(course.waves.begin(), course.waves.end(), [&](auto& w) {
      return std::abs(w.distance - item.z) <= (w.stage < 6 ? 1700 : 600) + Reach(item);
    });
    ASSERT_NE(own, course.waves.end());
    EXPECT_NE(item.lane, own->safe);
    EXPECT_NE(item.lane, own->pit);
    EXPECT_EQ(item.stage, own->stage);
    if (Is(item, Kind::Animal)) {
      EXPECT_LE(std::abs(item.z - own->distance), Reach(item));
    }
    ++perWave[waveIndex(*own)];
  }
  for (size_t i = 0; i < course.waves.size(); ++i) {
    const VerifiedWave& wave = course.waves[i];
    const int32_t obstacles =
        wave.garden ? (wave.stage >= 5 ? (wave.mandatory ? 3 : 2) : 0) : (wave.stage >= 5 ? 3 : 2);
    EXPECT_EQ(perWave[i], obstacles + (wave.garden ? 1 : 0)) << "wave " << i;
  }
}

TEST(HostCourse, IsTheSameEachTimeForTheSameSeed) {
  EXPECT_EQ(ToJson(BuildHostCourse(Seed)), ToJson(CourseOfSeed()));
}

TEST(HostCourse, RefusesSeedZero) {
  EXPECT_THROW(BuildHostCourse(0), std::invalid_argument);
}

TEST(HostLaunch, CarriesTheSeedTheHeightsHoldForAndTheRunId) {
  VerifiedCourse course;
  course.seed = 42;
  const engine::Json withId = HostLaunch(course, "run-9");
  EXPECT_EQ(withId.dump().rfind(R"({"runId":"run-9","seed":42,"course":{)", 0), 0u)
      << withId.dump();
  const engine::Json withoutId = HostLaunch(course, std::nullopt);
  EXPECT_FALSE(withoutId.contains("runId"));
  EXPECT_EQ(withoutId["seed"], 42);
}

// An item as a played run shows it: kind, lane, distance and reach.
using Shown = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// The items of a played run are those of the course: spending items as they
// appear, which is how the course is learned, changes none of the draws.
TEST(HostCourse, MatchesWhatAPlayedOrdinaryRunPutsOnTheRoad) {
#ifdef NDEBUG
  constexpr int64_t Frames = 60 * 60;
#else
  constexpr int64_t Frames = 20 * 60;
#endif
  RehearsalScene played(R"({"seed":)" + std::to_string(Seed) + "}");
  RunnerWorld& world = played.World();
  Autopilot pilot(RehearsalScene::FrameSeconds);
  engine::InputState& input = engine::GlobalInput();
  std::vector<Shown> seen;
  engine::NodeHandle newest;
  for (int64_t frame = 0; frame < Frames; ++frame) {
    input = engine::InputState();
    pilot.Step(world);
    played.RunFrame();
    // Items join the end of the list; the ones after the newest seen are new.
    auto fresh = world.track.items.begin();
    if (newest.IsLive()) {
      fresh = std::find_if(world.track.items.begin(), world.track.items.end(),
                           [&](const Item& item) { return item.root == newest; });
      if (fresh != world.track.items.end()) ++fresh;
    }
    for (; fresh != world.track.items.end(); ++fresh) {
      const engine::Node& node = *fresh->root;
      const float x = fresh->kind == Kind::Animal ? fresh->crossingX : node.Position().x;
      seen.emplace_back(static_cast<int32_t>(fresh->kind),
                        static_cast<int32_t>(std::lround(x / LaneWidth + 1.5f)),
                        static_cast<int32_t>(std::lround(
                            (static_cast<double>(world.motion.travel) + node.Position().z) * 1000)),
                        static_cast<int32_t>(std::lround(fresh->radius * 1000)));
      newest = fresh->root;
    }
    ASSERT_FALSE(played.Ended()) << "the autopilot lost";
  }
  // Everything within 145 units of the runner has appeared by now.
  const auto horizon = static_cast<int32_t>((world.motion.travel + 145) * 1000);
  std::erase_if(seen, [&](const Shown& s) { return std::get<2>(s) >= horizon; });
  std::vector<Shown> course;
  for (const VerifiedItem& item : CourseOfSeed().items) {
    if (item.z < horizon) course.emplace_back(item.kind, item.lane, item.z, item.radius);
  }
  std::sort(seen.begin(), seen.end());
  std::sort(course.begin(), course.end());
  EXPECT_GT(course.size(), 30u);
  EXPECT_EQ(seen, course);
}

// A verified run of the course shows each item with the model whose
// clearance the course gives as its height. The runner holds its lane with
// shields to spare, so it meets hazards and carries on until a pit.
TEST(HostCourse, HeightsAreTheClearancesOfTheModelsAVerifiedRunShows) {
  const VerifiedCourse& course = CourseOfSeed();
  engine::Json launch = HostLaunch(course, "check");
  launch["shield"] = 1000;
  RehearsalScene played(launch.dump());
  RunnerWorld& world = played.World();
  std::vector<bool> checked(course.items.size(), false);
  int32_t rocks = 0;
  for (int64_t frame = 0; frame < 20 * 60 * 60 && !played.Ended(); ++frame) {
    played.RunFrame();
    for (const Item& item : world.track.items) {
      if (item.verifiedId < 0 || !item.root.IsLive()) continue;
      const auto id = static_cast<size_t>(item.verifiedId);
      if (checked.at(id)) continue;
      checked[id] = true;
      EXPECT_EQ(ClearanceThousandths(world.JumpClearance(item)), course.items[id].height)
          << "item " << id;
      if (item.kind == Kind::Rock) ++rocks;
    }
  }
  ASSERT_TRUE(played.Ended());
  EXPECT_GT(world.verified.sim->State().travel, course.ends[0])
      << "the run ended too soon to show much";
  EXPECT_GT(rocks, 10);
}

// The printed launch of a few seeds, pinned by a digest of its text: making
// courses faster must not change a byte of them.
uint64_t Digest(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(HostCourse, PrintsThePinnedCoursesOfTheseSeeds) {
  const std::pair<int32_t, uint64_t> pinned[] = {
      {7, 0xe29e7e0495ad7a6dull},
      {2147483647, 0x20ee59dfdf1c0ed9ull},
      {-5, 0x7de68448eadf0063ull},
  };
  // Unoptimised builds (the sanitiser runs) make the first course only.
#ifdef NDEBUG
  const size_t made = std::size(pinned);
#else
  const size_t made = 1;
#endif
  for (size_t i = 0; i < made; ++i) {
    const auto& [seed, digest] = pinned[i];
    const std::string text = HostLaunch(BuildHostCourse(seed), std::nullopt).dump();
    EXPECT_EQ(Digest(text), digest) << "seed " << seed << ": " << text.substr(0, 200);
  }
}

}  // namespace
}  // namespace qor::host_course
