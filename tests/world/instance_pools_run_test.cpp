// A whole run with the scenery and track items taken from pools looks and
// sounds exactly like one that builds every object anew: the same messages,
// byte for byte, and the same road and items at every sampled frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/run_scene.h"
#include "engine/components/mesh_renderer.h"
#include "engine/platform/unseeded_random.h"
#include "host/capture_bridge.h"
#include "support/log_capture.h"

namespace qor {
namespace {

uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void Describe(const engine::Node& node, std::ostringstream& out) {
  const glm::vec3 p = node.Position();
  const glm::quat r = node.Rotation();
  const glm::vec3 s = node.LossyScale();
  out << node.Name() << ' ' << Bits(p.x) << ' ' << Bits(p.y) << ' ' << Bits(p.z) << ' '
      << Bits(r.w) << ' ' << Bits(r.x) << ' ' << Bits(r.y) << ' ' << Bits(r.z) << ' ' << Bits(s.x)
      << ' ' << Bits(s.y) << ' ' << node.IsActiveInHierarchy() << '{';
  for (const auto& component : node.Components()) {
    const engine::Component& held = *component;
    out << typeid(held).name() << held.IsEnabled();
    if (const auto* renderer = dynamic_cast<const engine::MeshRenderer*>(&held)) {
      out << (renderer->mesh ? renderer->mesh->Name() : "-") << renderer->castShadows
          << renderer->propertyOverrides.GetFloat("_Hue", -99);
      for (const auto& material : renderer->materials) {
        out << '/' << (material ? material->Name() : "-");
        if (material) out << material->MainColor().r << material->GetFloat("_BlendStart");
      }
    }
    out << ';';
  }
  for (const engine::Node* child : node.Children()) Describe(*child, out);
  out << '}';
}

struct Played {
  std::vector<std::string> messages;
  std::vector<std::string> samples;  // the road, the items and the drawn list
  int frames = 0;
  size_t pooledNodes = 0;
};

Played Play(bool pools) {
  host::CaptureBridge host(R"({"seed":21})");
  host::ScopedBridge installed(host);
  testing::LogCapture log;
  // Camera shake and spilled litter draw from the general source: the same
  // draws in both runs.
  engine::GeneralRandom() = engine::UnseededRandom(5);
  app::RunScene run(1080, 2400);
  run.Scene().SetPoolsEnabled(pools);
  RunnerWorld& world = run.World();
  Played played;
  // Shields and a sapling in hand carry the run through every contact.
  for (; played.frames < 60 * 60 * 4 && !run.Ended(); ++played.frames) {
    if (world.run.IsLive()) {
      world.run->Configure(1000, 3, 3);
      world.run->CollectSapling();
    }
    run.Scene().RunFrame(1.0f / 60);
    played.pooledNodes = std::max(played.pooledNodes, run.Scene().PooledNodeCount());
    if (played.frames % 450 != 0) continue;
    std::ostringstream out;
    for (const Chunk& chunk : world.chunks) {
      if (chunk.obj.IsLive()) Describe(*chunk.obj, out);
    }
    for (const Item& item : world.items) {
      if (item.root.IsLive() && item.kind != Kind::Pit) Describe(*item.root, out);
    }
    for (const engine::MeshRenderer* renderer : run.Scene().Registry().meshRenderers) {
      out << renderer->GetNode().Name() << ',';
    }
    played.samples.push_back(out.str());
  }
  played.messages = host.Events();
  return played;
}

TEST(InstancePoolsRun, LooksAndSoundsLikeARunWithoutPools) {
  const Played plain = Play(false);
  const Played pooled = Play(true);
  EXPECT_EQ(plain.pooledNodes, 0u);
  EXPECT_GT(pooled.pooledNodes, 100u);  // the pools were in use
  EXPECT_EQ(pooled.frames, plain.frames);
  ASSERT_EQ(pooled.samples.size(), plain.samples.size());
  for (size_t i = 0; i < plain.samples.size(); ++i) {
    // Not EXPECT_EQ: a sample is far too long to print whole.
    EXPECT_TRUE(pooled.samples[i] == plain.samples[i]) << "the road differs at sample " << i;
  }
  EXPECT_TRUE(pooled.messages == plain.messages) << "the messages differ";
  EXPECT_GT(plain.messages.size(), 1000u);
}

}  // namespace
}  // namespace qor
