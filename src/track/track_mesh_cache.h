#pragma once
// The meshes a game's worlds share rather than make per section: the road
// pieces by their size and hole, and the danger ring. They belong to the
// current game (engine/core/game_context.h), so games side by side never
// hand each other a mesh.

#include <map>

#include "engine/assets/mesh.h"
#include "track/track_meshes.h"

namespace qor {

struct TrackMeshCache {
  std::map<RoadKey, engine::MeshPtr> roads;
  engine::MeshPtr warning;
};

// The current game's cache.
TrackMeshCache& TrackMeshes();

}  // namespace qor
