// Live objects stay bounded over a whole run: sections are dropped 90 units
// behind, items 9 units behind, and bursts come from a fixed pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "session/run_scene.h"
#include "host/capture_bridge.h"
#include "support/log_capture.h"

namespace qor {
namespace {

TEST(LiveObjects, StayBoundedThroughEveryStage) {
  testing::LogCapture log;
  host::CaptureBridge host(R"({"seed":21})");
  host::ScopedBridge installed(host);
  app::RunScene run(1080, 2400);
  RunnerWorld& world = run.World();
  size_t most = 0;
  // Shields and a sapling in hand carry the run through every contact.
  for (int frame = 0; frame < 60 * 60 * 10 && !run.Ended(); ++frame) {
    if (world.rig.run.IsLive()) {
      world.rig.run->Configure(1000, 3, 3);
      world.rig.run->CollectSapling();
    }
    run.Scene().RunFrame(1.0f / 60);
    most = std::max(most, run.Scene().NodeCount());
  }
  ASSERT_TRUE(world.rig.run->Ended());
  EXPECT_TRUE(world.rig.run->Won());
  RecordProperty("most_live_nodes", static_cast<int>(most));
  std::printf("most live nodes: %zu\n", most);
  EXPECT_LT(most, 5000u);
}

}  // namespace
}  // namespace qor
