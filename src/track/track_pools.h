#pragma once
// What the track builds from and gives back to, so that no frame of a run
// allocates: the burst pool, a road section's parts as templates of the
// scene, the rings and arrows, the saplings' glow, and the shoulder and pit
// meshes made at start-up.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/assets/mesh.h"
#include "engine/components/particle_system.h"
#include "engine/scene/handles.h"
#include "track/sapling_beacon.h"

namespace qor {

struct TrackPools {
  std::vector<engine::ComponentHandle<engine::ParticleSystem>> effects;  // the burst pool
  // What a road section builds itself, as templates of this scene, so that
  // it comes from pools like the scenery does (track/section_assembly.cpp).
  struct SectionTemplates {
    engine::NodeHandle section;   // the empty "Track section" root
    engine::NodeHandle road;      // "Road", with a renderer
    engine::NodeHandle surface;   // a flat strip, with a renderer
    engine::NodeHandle pit;       // "Pit", with its renderer child "Earth walls"
    engine::NodeHandle shoulder;  // "Natural shoulder", with a renderer and OwnedMesh
    engine::NodeHandle lampGlow;  // "Warm lamp glow", with a renderer and a point light
  };
  SectionTemplates sectionTemplates;  // made by the first section built
  // "Danger footprint", with a renderer: the ring under an early forbidden
  // item, as a template of this scene so that it comes from a pool too.
  engine::NodeHandle dangerRing;
  // Saplings' glowing material copies, handed on from a sapling gone to the
  // next one of the same materials.
  std::shared_ptr<SaplingGlowStock> saplingGlow = std::make_shared<SaplingGlowStock>();
  // "Plant here arrow", with a PitGuide: a pit's arrow, pooled the same way.
  engine::NodeHandle pitArrow;
  bool roadRehearsed = false;  // the pools hold a road of every kind of stage
  // A shoulder mesh not shown yet, and the lists it will take.
  struct ShoulderStock {
    engine::MeshPtr mesh;
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;
  };
  std::vector<ShoulderStock> shoulderStock;  // taken from the back
  ShoulderStock shoulderLists;               // lists a kept shoulder is refilled from; no mesh
  std::vector<engine::MeshPtr> pitStock;     // PitMesh funnels made at start-up, one per pit

  static constexpr int32_t EffectCount = 8;  // bursts the pool holds

  // The shoulder hills, made and refilled so that frames allocate nothing
  // (track_meshes.cpp).
  // Makes `count` shoulder meshes with room for their lists.
  void StockShoulders(size_t count);
  // The hill ShoulderMesh makes, in a mesh made at start-up, or a new one
  // once the stock is used up.
  engine::MeshPtr StockedShoulderMesh(int32_t side, float edge, float worldZ, float length);
  // The same hill in `kept`, a pooled shoulder's own mesh, refilled in place
  // (allocating nothing once the lists above have grown); when `kept` is
  // null or gone, in a mesh from StockedShoulderMesh, which `kept` then holds.
  engine::MeshPtr RefillShoulderMesh(engine::MeshPtr& kept, int32_t side, float edge, float worldZ,
                                     float length);
};

}  // namespace qor
