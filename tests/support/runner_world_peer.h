#pragma once
// Lets a test or a bench drive one of the world's own steps by itself: spawn
// one item, build one section, blend the look, begin a stage. The game never
// goes through here; a run reaches these steps from its frames and commands.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "world/runner_world.h"

namespace qor {

class RunnerWorldPeer {
 public:
  explicit RunnerWorldPeer(RunnerWorld& world) : world_(world) {}

  // Stages and messages
  void BeginStage() { world_.BeginStage(); }
  void HudNow() { world_.HudNow(); }
  void ShowReward(float points, bool planting, const glm::vec3& position) {
    world_.ShowReward(points, planting, position);
  }
  engine::Color CollectionColour() const { return world_.CollectionColour(); }
  void Hit(Item& item) { world_.Hit(item); }

  // The road and its items
  int32_t StageAt(float distance) const { return world_.StageAt(distance); }
  std::array<engine::MaterialPtr, 2> GroundAt(float distance, int32_t stage) {
    return world_.GroundAt(distance, stage);
  }
  void AddChunk(float center, float length, int32_t pitLane) {
    world_.AddChunk(center, length, pitLane);
  }
  void RehearseRoad() { world_.RehearseRoad(); }
  const engine::Node& PitArrowTemplate() { return world_.PitArrowTemplate(); }
  void SpawnItem(const ModelTemplate& model, Kind kind, const glm::vec3& pos, float radius) {
    world_.SpawnItem(model, kind, pos, radius);
  }
  void SpawnAnimal(int32_t lane, float z) { world_.SpawnAnimal(lane, z); }
  void SpawnPickups() { world_.SpawnPickups(); }
  void SpawnWave() { world_.SpawnWave(); }
  void RefreshGuides() { world_.RefreshGuides(); }

  // The look
  void BlendEnvironment(float dt) { world_.BlendEnvironment(dt); }
  void UpdateFog() { world_.UpdateFog(); }
  void Burst(const glm::vec3& p, const engine::Color& c, int32_t n) { world_.Burst(p, c, n); }

 private:
  RunnerWorld& world_;
};

}  // namespace qor
