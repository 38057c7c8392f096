// One frame of the engine over a scene of 2,000 nodes with a few hundred
// behaviours, renderers, particle bursts and audio sources. Reports the heap
// allocations of a steady frame as a counter (through the replaced global
// operator new of allocation_counter.cpp), which should stay at 0.

#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_counter.h"
#include "engine/components/audio_source.h"
#include "engine/components/light.h"
#include "engine/components/mesh_renderer.h"
#include "engine/components/particle_system.h"
#include "engine/components/primitives.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// Sways its node and reads world values, as ambient behaviours do.
class Swayer : public Behaviour {
 public:
  explicit Swayer(float phase) : phase_(phase) {}
  float sink = 0.0f;

 protected:
  void OnFrame() override {
    const float time = static_cast<float>(GetScene().Clock().Time());
    Node& node = GetNode();
    node.SetLocalRotation(Euler(4.0f * std::sin(9.0f * time + phase_), 0.0f, 0.0f));
    node.SetLocalPosition(
        {node.LocalPosition().x, 0.1f * std::sin(time + phase_), node.LocalPosition().z});
    sink += node.Position().y;
  }
  void OnAfterAnimation() override { sink += GetNode().Forward().z; }

 private:
  float phase_;
};

// Moves every section toward -z each frame, streaming them round.
class SectionMover : public Behaviour {
 public:
  std::vector<Node*> sections;
  std::vector<ParticleSystem*> bursts;
  AudioSource* audio = nullptr;
  AudioClipPtr clip;
  int frame = 0;

 protected:
  void OnFrame() override {
    const float step = 0.3f;
    for (Node* section : sections) {
      glm::vec3 p = section->LocalPosition();
      p.z -= step;
      if (p.z < -90.0f) p.z += 200.0f;
      section->SetLocalPosition(p);
    }
    // A burst every few frames on the first idle system.
    if (++frame % 5 == 0) {
      for (ParticleSystem* burst : bursts) {
        if (!burst->IsAlive()) {
          burst->Emit(14);
          break;
        }
      }
    }
  }
};

class FrameBench {
 public:
  FrameBench() {
    auto* mover = &scene.CreateNode("World").AddComponent<SectionMover>();
    scene.CreateNode("Sun").AddComponent<Light>(LightType::Directional);
    auto material = std::make_shared<Material>("ground");
    int nodes = 2;
    // 100 sections of 1 + 18 nodes each (1,900 nodes), 3 behaviours in each.
    for (int s = 0; s < 100; ++s) {
      Node& section = scene.CreateNode("section");
      section.SetLocalPosition({0, 0, static_cast<float>(s * 2 - 24)});
      mover->sections.push_back(&section);
      ++nodes;
      for (int k = 0; k < 18; ++k) {
        Node& part = k % 3 == 0 ? CreatePrimitive(scene, PrimitiveShape::Cube, &section)
                                : scene.CreateNode("part", &section);
        part.SetLocalPosition({static_cast<float>(k) - 9.0f, 0, 0});
        if (k % 3 == 0) part.GetComponent<MeshRenderer>()->SetMaterial(material);
        if (k % 6 == 1) part.AddComponent<Swayer>(static_cast<float>(s + k));
        ++nodes;
      }
    }
    // The rest: bursts and loose nodes, to 2,000.
    for (int b = 0; b < 8; ++b) {
      ParticleSettings settings;
      settings.playOnAwake = false;
      settings.looping = false;
      settings.emission = false;
      settings.startLifetime = 0.6f;
      settings.maxParticles = 120;
      settings.colorOverLifetime = true;
      settings.lifetimeColor =
          Gradient({{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{0, 0}, {1, 0.08f}, {0, 1}});
      settings.sizeOverLifetime = true;
      settings.lifetimeSize = Curve::EaseInOut(0, 1, 1, 0.15f);
      mover->bursts.push_back(&scene.CreateNode("burst").AddComponent<ParticleSystem>(settings));
      ++nodes;
    }
    Node& audioNode = scene.CreateNode("Audio");
    mover->audio = &audioNode.AddComponent<AudioSource>();
    mover->clip = std::make_shared<AudioClip>("music", std::vector<float>(44100, 0.0f));
    mover->audio->clip = mover->clip;
    mover->audio->loop = true;
    mover->audio->Play();
    ++nodes;
    while (nodes < 2000) {
      scene.CreateNode("loose").AddComponent<Swayer>(static_cast<float>(nodes));
      ++nodes;
    }
    behaviours = scene.BehaviourCount();
    // Warm up: let every cache and pool reach its steady size.
    for (int i = 0; i < 120; ++i)
      scene.RunFrame(1.0f / 60.0f);
  }

  Scene scene;
  size_t behaviours = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  FrameBench fixture;
  uint64_t allocations = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    fixture.scene.RunFrame(1.0f / 60.0f);
    allocations += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["nodes"] = static_cast<double>(fixture.scene.NodeCount());
  state.counters["behaviours"] = static_cast<double>(fixture.behaviours);
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor::engine

BENCHMARK_MAIN();
