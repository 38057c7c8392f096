// The soak: the autopilot plays many whole runs in one process, headless,
// and after each run checks what a host and a long-lived process rely on:
//
// - the messages are well formed (see support/host_messages.h), with exactly
//   one "finish"; in a verified run the final replay re-runs to the game's
//   own simulation state;
// - no frame after start-up finds a template's pool empty and makes a copy;
// - apart from the road sections and items on the road, which the road
//   streams, the scene holds as many nodes and particle systems at the end
//   as start-up made;
// - once the run's scene is gone, the process holds as many live meshes,
//   materials and audio clips as before it (the first run also fills the
//   process-wide mesh caches, so later runs are held to what it left).
//
// Built with LeakSanitizer, the process also shows that nothing leaked.
//
//   qor_soak [--ordinary FIRST LAST] [--verified FIRST LAST]
//
// Prints one line per failed run and a summary; exit status 1 when any run
// failed.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "session/run_scene.h"
#include "autopilot/autopilot.h"
#include "engine/assets/asset.h"
#include "engine/components/particle_system.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "host/capture_bridge.h"
#include "host_course/host_course.h"
#include "support/host_messages.h"
#include "verified/replay_rerun.h"
#include "verified/verified_json.h"

namespace qor {
namespace {

using engine::Json;

constexpr float FrameTime = 1.0f / 60;
constexpr double MaxGameSeconds = 30 * 60;
constexpr double AfterEndSeconds = 2;

struct AssetCounts {
  size_t meshes = engine::LiveAssetCount(engine::AssetKind::Mesh);
  size_t materials = engine::LiveAssetCount(engine::AssetKind::Material);
  size_t clips = engine::LiveAssetCount(engine::AssetKind::AudioClip);
  friend bool operator==(const AssetCounts&, const AssetCounts&) = default;
};

std::string Describe(const AssetCounts& counts) {
  return std::to_string(counts.meshes) + " meshes, " + std::to_string(counts.materials) +
         " materials, " + std::to_string(counts.clips) + " clips";
}

// Nodes and particle systems of the scene outside the streamed road: road
// sections and the items on them (with their planting guides).
struct SceneCounts {
  size_t nodes = 0;
  size_t particleSystems = 0;
  size_t streamedNodes = 0;  // for the report: the road's share
  friend bool operator==(const SceneCounts& a, const SceneCounts& b) {
    return a.nodes == b.nodes && a.particleSystems == b.particleSystems;
  }
};

SceneCounts CountScene(app::RunScene& run) {
  const RunnerWorld& world = run.World();
  std::set<const engine::Node*> streamed;
  auto collect = [&streamed](const engine::NodeHandle& handle) {
    if (engine::Node* node = handle.Get()) {
      node->ForEachDescendant([&streamed](engine::Node& each) { streamed.insert(&each); }, true);
    }
  };
  for (const Chunk& chunk : world.track.chunks)
    collect(chunk.obj);
  for (const Item& item : world.track.items) {
    collect(item.root);
    collect(item.guide);
  }
  SceneCounts counts;
  run.Scene().ForEachNode([&](engine::Node& node) {
    if (streamed.contains(&node)) return;
    ++counts.nodes;
    counts.particleSystems += node.GetComponent<engine::ParticleSystem>() != nullptr;
  });
  counts.streamedNodes = streamed.size();
  return counts;
}

std::string Describe(const SceneCounts& counts) {
  return std::to_string(counts.nodes) + " nodes, " + std::to_string(counts.particleSystems) +
         " particle systems";
}

struct RunFigures {
  std::optional<std::string> fault;
  bool won = false;
  int stages = 0;
  size_t mostNodes = 0;
  int64_t frames = 0;
};

// The final replay the game sent, re-run, must reach the game's own state.
std::optional<std::string> CheckFinalReplay(const host::CaptureBridge& host,
                                            const RunnerWorld& world) {
  for (auto it = host.Events().rbegin(); it != host.Events().rend(); ++it) {
    const Json message = Json::parse(*it);
    if (message["type"] != "replay") continue;
    const auto replay =
        engine::ReadRecord<VerifiedReplay>(message["replay"], engine::MissingFields::Refuse);
    VerifiedRun rerun(world.launch.course, world.launch.shield, world.launch.jump);
    RerunReplay(rerun, replay);
    if (!(rerun.State() == world.verified.sim->State())) {
      return "the final replay re-runs to tick " + std::to_string(rerun.State().tick) + ", score " +
             std::to_string(rerun.State().score) + "; the game ended at tick " +
             std::to_string(world.verified.sim->State().tick) + ", score " +
             std::to_string(world.verified.sim->State().score);
    }
    return std::nullopt;
  }
  return std::string("no replay was sent");
}

RunFigures PlayRun(const std::string& launchText, bool verified) {
  RunFigures figures;
  host::CaptureBridge host(launchText);
  host::ScopedBridge installed(host);
  engine::InputState& input = engine::GlobalInput();
  input = engine::InputState();
  app::RunScene run(1080, 2400);
  Autopilot pilot(FrameTime);

  std::optional<SceneCounts> startUp;
  uint64_t missesAtStartUp = 0;
  std::optional<double> endedAt;
  for (;; ++figures.frames) {
    const double clock = run.Scene().Clock().UnscaledTime();
    if (clock + 1e-9 >= MaxGameSeconds) break;
    if (endedAt && clock >= *endedAt + AfterEndSeconds) break;
    input.BeginFrame();
    pilot.Step(run.World());
    run.Scene().RunFrame(FrameTime);
    pilot.Observe(run.World());
    if (!startUp) {
      startUp = CountScene(run);
      missesAtStartUp = run.Scene().PoolMisses();
    }
    figures.mostNodes = std::max(figures.mostNodes, run.Scene().NodeCount());
    if (!endedAt && run.Ended()) endedAt = run.Scene().Clock().UnscaledTime();
  }

  testing::MessageSummary summary;
  if (auto wrong = testing::CheckHostMessages(host.Events(), verified, &summary)) {
    figures.fault = *wrong;
    return figures;
  }
  figures.won = summary.won;
  figures.stages = summary.checkpoints;
  if (summary.finishes != 1) {
    figures.fault = std::to_string(summary.finishes) + " finish messages";
    return figures;
  }
  if (verified) {
    if (!run.World().verified) {
      figures.fault = "a verified launch played an ordinary run";
      return figures;
    }
    if (auto wrong = CheckFinalReplay(host, run.World())) {
      figures.fault = *wrong;
      return figures;
    }
  }
  if (const uint64_t misses = run.Scene().PoolMisses() - missesAtStartUp; misses > 0) {
    figures.fault =
        std::to_string(misses) + " copies made in frames after start-up: a pool ran dry";
    return figures;
  }
  const SceneCounts atEnd = CountScene(run);
  if (!(atEnd == *startUp)) {
    figures.fault = "start-up made " + Describe(*startUp) + ", the end holds " + Describe(atEnd);
  }
  return figures;
}

struct Tally {
  int runs = 0;
  int failed = 0;
  int won = 0;
  int64_t frames = 0;
  size_t mostNodes = 0;
};

void Soak(const char* mode, int32_t first, int32_t last, Tally& tally,
          std::optional<AssetCounts>& baseline) {
  const bool verified = std::string_view(mode) == "verified";
  for (int32_t seed = first; seed <= last; ++seed) {
    RunFigures figures;
    try {
      const std::string launch = verified
                                     ? host_course::HostLaunch(host_course::BuildHostCourse(seed),
                                                               "soak-" + std::to_string(seed))
                                           .dump()
                                     : R"({"seed":)" + std::to_string(seed) + "}";
      figures = PlayRun(launch, verified);
    } catch (const std::exception& failure) {
      figures.fault = std::string("failed: ") + failure.what();
    }
    const AssetCounts after;
    if (!baseline) {
      baseline = after;
    } else if (!figures.fault && !(after == *baseline)) {
      figures.fault = "after the run the process holds " + Describe(after) + ", before it " +
                      Describe(*baseline);
    }
    ++tally.runs;
    tally.won += figures.won;
    tally.frames += figures.frames;
    tally.mostNodes = std::max(tally.mostNodes, figures.mostNodes);
    if (figures.fault) {
      ++tally.failed;
      std::printf("%s seed %d: %s\n", mode, seed, figures.fault->c_str());
      std::fflush(stdout);
    }
  }
}

bool ParseSeed(std::string_view text, int32_t& seed) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return error == std::errc() && end == text.data() + text.size() && seed != 0;
}

}  // namespace
}  // namespace qor

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  struct Range {
    const char* mode;
    int32_t first;
    int32_t last;
  };
  std::vector<Range> ranges;
  for (size_t i = 0; i < args.size(); i += 3) {
    Range range{nullptr, 0, 0};
    if (args[i] == "--ordinary") range.mode = "ordinary";
    if (args[i] == "--verified") range.mode = "verified";
    if (!range.mode || i + 2 >= args.size() || !qor::ParseSeed(args[i + 1], range.first) ||
        !qor::ParseSeed(args[i + 2], range.last)) {
      std::fprintf(stderr, "usage: qor_soak [--ordinary FIRST LAST] [--verified FIRST LAST]\n");
      return 64;
    }
    ranges.push_back(range);
  }
  qor::engine::ScopedLogSink quiet([](qor::engine::LogLevel, std::string_view) {});
  std::optional<qor::AssetCounts> baseline;
  int failed = 0;
  for (const Range& range : ranges) {
    qor::Tally tally;
    qor::Soak(range.mode, range.first, range.last, tally, baseline);
    std::printf("soak %s: %d runs, %d failed, %d won, %lld frames, at most %zu nodes\n", range.mode,
                tally.runs, tally.failed, tally.won, static_cast<long long>(tally.frames),
                tally.mostNodes);
    failed += tally.failed;
  }
  return failed > 0 ? 1 : 0;
}
