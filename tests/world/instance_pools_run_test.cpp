// A whole run with the scenery and track items taken from pools looks and
// sounds exactly like one that builds every object anew: the same messages,
// byte for byte, and the same road, items and list of renderers, to the bit,
// at every sampled frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "session/run_scene.h"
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
  out << node.Name() << ' ' << Bits(p.x) << ' ' << Bits(p.y) << ' ' << Bits(p.z) << ' ' << Bits(r.w)
      << ' ' << Bits(r.x) << ' ' << Bits(r.y) << ' ' << Bits(r.z) << ' ' << Bits(s.x) << ' '
      << Bits(s.y) << ' ' << node.IsActiveInHierarchy() << '{';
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
  for (const engine::Node* child : node.Children())
    Describe(*child, out);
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

// FNV-1a, 64 bits.
uint64_t Digest(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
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

// The same samples and messages, pinned from the game as it was before any
// object came from a pool.
TEST(InstancePoolsRun, LooksAndSoundsLikeTheGameBeforeThePools) {
  constexpr uint64_t Samples[] = {
      0x77e6bceaed856a69ull, 0x775d283b261a1ddbull, 0x6e438b6f744a2f2aull, 0xb6f0e9ccefa69493ull,
      0xadc93951f0d80449ull, 0x9d83d1f62c537867ull, 0xea283661a1442a19ull, 0x590e3e2af3ef231bull,
      0x11961f3aea267132ull, 0xba45431f4b23f1b2ull, 0xbbc597a218fb0352ull, 0x9bc6a41962a2c146ull,
      0x6c9e0aef1361f9d5ull, 0x8f88d3f6e43ff6e2ull, 0x45e2654f3060d299ull, 0x6252f9a362f8171full,
      0xcdb97af05abaf3bbull, 0x62bc77bbb11ad61full, 0x6f09598d5f5a8e6full, 0xb4d74f6fd134143bull,
      0x8ca64b7271bc5c00ull, 0x042098b0ac750254ull, 0xceba4f977a076e82ull, 0x158ebedb0cb75ad1ull,
      0xc0d9d671f7bb267bull, 0xbc6517baa00deff2ull, 0x09272b3569e0c068ull, 0xa85bcbb5c3c2d883ull,
      0x2359b30fa084d680ull, 0x1aa268c2f1f09d66ull, 0xedb5d007c16b8dd6ull, 0xb26c3f4cac0d703eull,
  };
  const Played pooled = Play(true);
  EXPECT_EQ(pooled.frames, 14400);
  ASSERT_EQ(pooled.samples.size(), std::size(Samples));
  for (size_t i = 0; i < pooled.samples.size(); ++i) {
    EXPECT_EQ(Digest(pooled.samples[i]), Samples[i]) << "the road differs at sample " << i;
  }
  std::string messages;
  for (const std::string& message : pooled.messages)
    messages += message + '\n';
  EXPECT_EQ(pooled.messages.size(), 1643u);
  EXPECT_EQ(Digest(messages), 0xa73e0306d4ded342ull);
}

}  // namespace
}  // namespace qor
