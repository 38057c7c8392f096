// A run nobody draws, as `qor run` plays it: a verified run leaves out the
// picture's work (poses, presenters, roadsides), an ordinary one does not
// (its rules read what the models show), and either sends its host the very
// same messages as a drawn run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autopilot/frame_driver.h"
#include "host/capture_bridge.h"
#include "host_course/host_course.h"
#include "session/run_scene.h"

namespace qor::app {
namespace {

constexpr float Dt = 1.0f / 60;

struct Played {
  std::vector<std::string> messages;
  bool presentationSkipped = false;
  bool verified = false;
  size_t nodes = 0;  // in the scene at the end
};

// `frames` frames of the autopilot playing `launch`, in a scene drawn or not.
Played Play(const std::string& launch, bool drawn, int frames) {
  host::CaptureBridge host(launch);
  host::ScopedBridge installed(host);
  RunScene run(1080, 2400);
  run.Scene().SetDrawn(drawn);
  FrameDriver driver(run.Scene(), run.World(), {});
  driver.StartAutopilot(Dt);
  for (int frame = 0; frame < frames; ++frame)
    driver.Frame(Dt);
  return Played{host.Events(), run.Scene().PresentationSkipped(),
                static_cast<bool>(run.World().verified), run.Scene().NodeCount()};
}

TEST(UndrawnRun, AVerifiedRunSkipsThePictureAndSendsTheSameMessages) {
  // Seed 3's course from its start: litter, hazards, saplings and pits, and
  // crossing animals, over the first stages.
  const std::string launch =
      host_course::HostLaunch(host_course::BuildHostCourse(3), "undrawn").dump();
  const Played drawn = Play(launch, true, 3600);
  const Played undrawn = Play(launch, false, 3600);
  ASSERT_TRUE(drawn.verified);
  EXPECT_FALSE(drawn.presentationSkipped);
  EXPECT_TRUE(undrawn.presentationSkipped);
  // The road is built without its roadsides.
  EXPECT_LT(undrawn.nodes, drawn.nodes * 3 / 4);
  // Rewards carry where the screen showed the collection.
  const auto rewards = std::count_if(drawn.messages.begin(), drawn.messages.end(),
                                     [](const std::string& message) {
                                       return message.find(R"("type":"reward")") != std::string::npos;
                                     });
  EXPECT_GT(rewards, 20);
  EXPECT_EQ(undrawn.messages, drawn.messages);
}

TEST(UndrawnRun, AnOrdinaryRunMakesItsPictureAllTheSame) {
  const std::string launch = R"({"seed":3})";
  const Played drawn = Play(launch, true, 1800);
  const Played undrawn = Play(launch, false, 1800);
  ASSERT_FALSE(undrawn.verified);
  EXPECT_FALSE(undrawn.presentationSkipped);
  EXPECT_EQ(undrawn.nodes, drawn.nodes);
  EXPECT_EQ(undrawn.messages, drawn.messages);
}

}  // namespace
}  // namespace qor::app
