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
    if (world.rig.run.IsLive()) {
      world.rig.run->Configure(1000, 3, 3);
      world.rig.run->CollectSapling();
    }
    run.Scene().RunFrame(1.0f / 60);
    played.pooledNodes = std::max(played.pooledNodes, run.Scene().PooledNodeCount());
    if (played.frames % 450 != 0) continue;
    std::ostringstream out;
    for (const Chunk& chunk : world.track.chunks) {
      if (chunk.obj.IsLive()) Describe(*chunk.obj, out);
    }
    for (const Item& item : world.track.items) {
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
// object came from a pool; the samples since, with the walkers' and
// animals' bones posed by straight blends of their keys (the messages are
// as they were).
TEST(InstancePoolsRun, LooksAndSoundsLikeTheGameBeforeThePools) {
  constexpr uint64_t Samples[] = {
      0x77e6bceaed856a69ull, 0x1feda7c4166b2de8ull, 0x7c0e2880a578f7edull, 0x4524ad9d1bd4b028ull,
      0x32671b54ff1ceeb3ull, 0x9def7134ce1d9c8dull, 0x3377347a86391ee2ull, 0xb9f62b5d3e480a26ull,
      0xc81396ef6eb06e9bull, 0x853cd81377f79720ull, 0xc44f5653d75903d7ull, 0x328830585e75d9eaull,
      0xd19b4a248bd0fe22ull, 0x327feb5732f9aaeaull, 0x1606fae959de9280ull, 0x1833bd1c3dcf309dull,
      0x357d1862996bd0abull, 0x335a6f42807eac40ull, 0x2a7abb69849f58baull, 0x864b0f49a93d3d7aull,
      0x9ed1b290021650d0ull, 0x88a218df601bc1e0ull, 0x81e80c01be5f332cull, 0x59c187b40aaeedfeull,
      0xb931122432b91bd0ull, 0x1971e9ef5ef21614ull, 0x5ecc2772154b2201ull, 0xd65e0d1bfbf65930ull,
      0x58eb23b5ab78965eull, 0x42833f83486cd5d9ull, 0x9b0e736bc449c284ull, 0xaef67265057cacabull,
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
