// The ground as the road lays it, drawn alone: the sections meet without a
// seam through whole runs, and a new stage's colours blend in by distance
// without a step where the blend's sections meet plain ones.

#include "picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "session/run_scene.h"
#include "autopilot/frame_driver.h"
#include "engine/components/line_renderer.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/particle_system.h"
#include "engine/core/log.h"
#include "host/capture_bridge.h"
#include "staged_run.h"

namespace qor::render {
namespace {

using testing::Picture;
using testing::PixelOf;

constexpr int Width = 216;  // a phone's shape
constexpr int Height = 480;
constexpr float SectionHalf = 3;  // a section reaches 3 units either side of its centre

float Brightness(const Picture& picture, int x, int y) {
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return (picture.rgba[at] + picture.rgba[at + 1] + picture.rgba[at + 2]) / (3.0f * 255.0f);
}

// Pixels across the road at world depth z that are clearly
// lighter than the ground a few rows before and after them: a crack's
// signature, where the sky behind shows through.
int LightLinePixels(const engine::Scene& scene, const Picture& picture, float z) {
  const glm::vec3 left = PixelOf(scene, picture, {-4.5f, -0.035f, z});
  const glm::vec3 right = PixelOf(scene, picture, {4.5f, -0.035f, z});
  const int row = static_cast<int>(std::lround((left.y + right.y) / 2));
  if (row < 4 || row >= picture.height - 4) return 0;
  int found = 0;
  const int from = std::max(0, static_cast<int>(std::ceil(left.x)));
  const int to = std::min(picture.width - 1, static_cast<int>(right.x));
  for (int x = from; x <= to; ++x) {
    float line = 0;
    for (int dy = -1; dy <= 1; ++dy)
      line = std::max(line, Brightness(picture, x, row + dy));
    if (line > Brightness(picture, x, row - 3) + 0.06f &&
        line > Brightness(picture, x, row + 3) + 0.06f)
      ++found;
  }
  return found;
}

// The picture of the ground alone (with the pits' walls, which close the
// road's holes): every other surface, particle and line is hidden while it
// is drawn, and its shadow with it, so that nothing standing on the road can
// pass for a line across it.
Picture GroundAlone(testing::PictureMaker& maker, engine::Scene& scene, int width = Width,
                    int height = Height) {
  std::vector<engine::Component*> hidden;
  const auto hide = [&hidden](engine::Component& component) {
    if (!component.IsEnabled()) return;
    component.SetEnabled(false);
    hidden.push_back(&component);
  };
  for (engine::MeshRenderer* renderer : scene.Registry().meshRenderers) {
    const engine::Material* material =
        renderer->materials.empty() ? nullptr : renderer->materials.front().get();
    const auto family = material ? material->Family() : std::nullopt;
    if (family != engine::ShaderFamily::Ground && family != engine::ShaderFamily::Water &&
        renderer->GetNode().Name() != "Earth walls")
      hide(*renderer);
  }
  for (engine::ParticleSystem* particles : scene.Registry().particleSystems)
    hide(*particles);
  for (engine::LineRenderer* line : scene.Registry().lineRenderers)
    hide(*line);
  Picture picture = maker.Render(scene, width, height);
  for (engine::Component* component : hidden)
    component->SetEnabled(true);
  return picture;
}

struct Joins {
  int seams = 0;  // light-line pixels along the joins of sections
  int joins = 0;  // joins looked along
};

// A whole run with the autopilot playing, a picture every `every` seconds,
// each join of two sections in the view looked along.
Joins LookAlongJoins(testing::PictureMaker& maker, const std::string& launch, float every) {
  host::CaptureBridge host(launch);
  host::ScopedBridge installed(host);
  engine::ScopedLogSink silence([](engine::LogLevel, std::string_view) {});
  app::RunScene run(Width, Height);
  FrameDriver driver(run.Scene(), run.World(), {});
  driver.StartAutopilot(1.0f / 60);
  RunnerWorld& world = run.World();
  const int stride = static_cast<int>(every * 60);
  Joins joins;
  for (int frame = 1; frame < 60 * 60 * 10 && !run.Ended(); ++frame) {
    driver.Frame(1.0f / 60);
    if (frame % stride != 0 || world.flow.transition > 0) continue;
    const Picture picture = GroundAlone(maker, run.Scene());
    int here = 0;
    for (const Chunk& chunk : world.track.chunks) {
      if (!chunk.obj.IsLive()) continue;
      const float join = chunk.obj->Position().z + SectionHalf;
      // Ahead of the runner, and near enough that the fog leaves the ground its colour.
      if (join < 3 || join > 30) continue;
      here += LightLinePixels(run.Scene(), picture, join);
      ++joins.joins;
    }
    if (here > 0) testing::Keep(picture, "seam-" + std::to_string(frame / 60));
    joins.seams += here;
  }
  return joins;
}

using GroundTest = testing::PictureFixture;

// Sections moved a frame at a time from different starting frames drift
// apart by a thousandth or two over a run; the two runs pass every biome.
TEST_F(GroundTest, NoSeamShowsAlongAnyJoinThroughWholeRuns) {
  for (const char* launch : {R"({"seed":3})", R"({"seed":7})"}) {
    SCOPED_TRACE(launch);
    const Joins joins = LookAlongJoins(*maker, launch, 5.0f);
    EXPECT_GT(joins.joins, 300);
    EXPECT_EQ(joins.seams, 0) << "over " << joins.joins << " joins";
  }
}

// Where the blend's last section meets the first plain one of the new stage,
// the road's colour goes on as it was going: no step across the join.
TEST_F(GroundTest, ANewStagesRoadBlendsInWithoutAStepAtTheBlendsEnd) {
  for (int stage = 2; stage <= 10; ++stage) {
    SCOPED_TRACE(stage);
    testing::StagedRun run(stage, 0, Width, Height);
    RunnerWorld& world = run.World();
    const float start = world.track.stageEnds.at(static_cast<size_t>(stage - 2));
    float join = 0;
    for (const Chunk& chunk : world.track.chunks) {
      if (chunk.worldCenter >= start + 36) {
        join = chunk.worldCenter - SectionHalf;
        break;
      }
    }
    ASSERT_GT(join, start);
    // The join 6 units ahead of the runner, well inside the fog's start.
    run.Advance((join - start - 6) / world.track.plan.speed);
    const Picture picture = GroundAlone(*maker, run.Scene(), 432, 960);
    // Across the two middle lanes, so that the ground's grain averages out.
    const auto at = [&](float distance) {
      const float z = distance - world.motion.travel;
      const glm::vec3 left = PixelOf(run.Scene(), picture, {-1.9f, -0.035f, z});
      const glm::vec3 right = PixelOf(run.Scene(), picture, {1.9f, -0.035f, z});
      const auto w = static_cast<float>(picture.width);
      const auto h = static_cast<float>(picture.height);
      return picture.Mean(left.x / w, (left.y - 1) / h, right.x / w, (left.y + 2) / h);
    };
    const float across = testing::Distance(at(join - 0.3f), at(join + 0.3f));
    const float before = testing::Distance(at(join - 0.9f), at(join - 0.3f));
    // The road changes across the join about as much as it did over the
    // same distance before it; a step would add its own change on top.
    EXPECT_LT(across, before + 0.008f) << "before the join it changed by " << before;
  }
}

}  // namespace
}  // namespace qor::render
