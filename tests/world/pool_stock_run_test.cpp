// The pools that start-up fills hold what the road can hold at once: over
// whole runs of several seeds and styles, no frame after start-up finds a
// pool empty and makes a new copy. The runs carry a sapling into every pit
// and shields through every contact, so that each garden wave shows the
// most saplings it can (its own on the track, and a tree or a dropped one
// at its pit) and nothing ends the run early.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "session/run_scene.h"
#include "host/capture_bridge.h"
#include "support/log_capture.h"

namespace qor {
namespace {

struct StockCase {
  const char* name;
  std::string launch;
};

void PrintTo(const StockCase& c, std::ostream* out) {
  *out << c.name;
}

class PoolStockRun : public ::testing::TestWithParam<StockCase> {};

TEST_P(PoolStockRun, NoFrameAfterStartUpFindsAPoolEmpty) {
  host::CaptureBridge host(GetParam().launch);
  host::ScopedBridge installed(host);
  testing::LogCapture log;
  app::RunScene run(1080, 2400);
  RunnerWorld& world = run.World();
  constexpr float Dt = 1.0f / 30;
  run.Scene().RunFrame(Dt);  // start-up
  const uint64_t atStartUp = run.Scene().PoolMisses();
  int32_t frames = 1;
  for (; frames < 30 * 60 * 20 && !run.Ended(); ++frames) {
    world.rig.run->Configure(1000, 3, 3);
    world.rig.run->CollectSapling();
    run.Scene().RunFrame(Dt);
  }
  EXPECT_TRUE(run.Ended()) << "the run did not end";
  EXPECT_TRUE(world.rig.run->Won());
  EXPECT_EQ(run.Scene().PoolMisses() - atStartUp, 0u) << "over " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    SeedsAndStyles, PoolStockRun,
    ::testing::Values(StockCase{"seed7", R"({"seed":7})"},
                      StockCase{"seed3_crawl", R"({"seed":3,"run":1,"outfit":2})"},
                      StockCase{"seed42_rocks", R"({"seed":42,"obstacle":2,"companion":1})"},
                      StockCase{"seed1234_style",
                                R"({"seed":1234,"obstacle":3,"effect":2,"bag":1})"}),
    [](const ::testing::TestParamInfo<StockCase>& tested) {
      return std::string(tested.param.name);
    });

}  // namespace
}  // namespace qor
