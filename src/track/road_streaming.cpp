// The road under the runner: a chain of 6-unit sections kept from a little
// behind the runner to 170 units ahead.

#include "engine/scene/scene.h"
#include "world/runner_world.h"

namespace qor {
namespace {

constexpr float SectionLength = 6;

}  // namespace

// One section centred at roadAt. Its surface, pit and scenery are built by
// the section builder; here the section's root carries its place.
void RunnerWorld::SpawnRoad() {
  engine::Node& section = GetScene().CreateNode("Track section");
  section.SetPosition(glm::vec3(0, 0, roadAt - travel));
  chunks.push_back(Chunk{&section, roadAt});
  roadAt += SectionLength;
}

}  // namespace qor
