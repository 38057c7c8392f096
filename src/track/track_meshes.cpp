// The generated geometry of the track: flat road pieces (with or without the
// square cut of a pit), the pit's funnel walls, the noise-shaped hills beside
// the road and the danger ring under forbidden items. Road pieces and the ring
// are shared through the game's caches; pit walls and shoulders are new
// meshes that belong to the object that shows them.

#include "track/track_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/components/mesh_renderer.h"
#include "engine/core/bit_cast.h"
#include "engine/core/game_context.h"
#include "engine/core/number_text.h"
#include "engine/platform/gradient_noise.h"
#include "engine/scene/scene.h"
#include "track/track_mesh_cache.h"
#include "track/track_pools.h"

namespace qor {
namespace {

constexpr float Pi = 3.14159265f;
constexpr float PitRim = 0.72f;        // radius of the hole's edge
constexpr float HoleHalfSize = 0.82f;  // half-size of the square cut around it
constexpr float PitFloorRadius = 0.48f;
constexpr float PitDepth = 1.1f;
constexpr float PitCentreDepth = 1.15f;  // the floor dips a little at the centre
constexpr int32_t RimPieces = 32;        // pieces of the hole's circle
constexpr float RimStep = Pi * 0.0625f;  // radians per piece: 32 make a full turn

// The shortest text that reads back to the same float; "NaN" for no hole.
std::string KeyPart(float value) {
  if (std::isnan(value)) return "NaN";
  return std::string(engine::ShortestText(value).View());
}

// The vertex, triangle and UV lists a mesh is built from.
struct MeshLists {
  std::vector<glm::vec3> vertices;
  std::vector<int32_t> triangles;
  std::vector<glm::vec2> uvs;

  int32_t Count() const { return static_cast<int32_t>(vertices.size()); }

  // Two triangles (n, n+1, n+2) and (n, n+2, n+3) over the last four vertices
  // added, n being the count before them.
  void AddFan(int32_t n) { triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3}); }

  // The road's ground-plane UVs are its local x and z, in world units, so
  // that a material tiles the same on every piece.
  void AddFlat(const glm::vec3& v) {
    vertices.push_back(v);
    uvs.emplace_back(v.x, v.z);
  }

  engine::MeshPtr Build(std::string name) {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    if (!uvs.empty()) mesh->SetUvs(std::move(uvs));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
  }
};

// One road quad over x in [a, c] and z in [b, d], clockwise seen from above
// so that it faces up.
void AddQuad(MeshLists& lists, float a, float b, float c, float d) {
  const int32_t n = lists.Count();
  lists.AddFlat({a, 0, b});
  lists.AddFlat({a, 0, d});
  lists.AddFlat({c, 0, d});
  lists.AddFlat({c, 0, b});
  lists.AddFan(n);
}

// The distance from the hole's centre at which the ray at angle theta meets
// the square cut.
float SquareReach(float theta) {
  return HoleHalfSize / std::max(std::abs(std::cos(theta)), std::abs(std::sin(theta)));
}

}  // namespace

TrackMeshCache& TrackMeshes() {
  return engine::CurrentGame().Slot<TrackMeshCache>();
}

RoadKey RoadKeyOf(float width, float length, float hole) {
  // Every hole-less piece under one key, whatever bits its NaN carries.
  const float noHole = std::numeric_limits<float>::quiet_NaN();
  return {engine::BitCast<uint32_t>(width), engine::BitCast<uint32_t>(length),
          engine::BitCast<uint32_t>(std::isnan(hole) ? noHole : hole)};
}

engine::MeshPtr RoadMesh(float width, float length, float hole) {
  // Looked up by the values' bits, which name a piece exactly as its text
  // name does, since every section asks.
  const RoadKey found = RoadKeyOf(width, length, hole);
  std::map<RoadKey, engine::MeshPtr>& roadMeshes = TrackMeshes().roads;
  if (const auto cached = roadMeshes.find(found);
      cached != roadMeshes.end() && engine::IsLive(cached->second)) {
    return cached->second;
  }

  MeshLists lists;
  const float w = width / 2;
  const float l = length / 2;
  if (std::isnan(hole)) {
    AddQuad(lists, -w, -l, w, l);
  } else {
    // Bands before and after the cut, then its left and right sides.
    AddQuad(lists, -w, -l, w, -HoleHalfSize);
    AddQuad(lists, -w, HoleHalfSize, w, l);
    AddQuad(lists, -w, -HoleHalfSize, hole - HoleHalfSize, HoleHalfSize);
    AddQuad(lists, hole + HoleHalfSize, -HoleHalfSize, w, HoleHalfSize);
    // The cut is square; these pieces fill it in up to the round rim.
    for (int32_t i = 0; i < RimPieces; ++i) {
      const float theta0 = static_cast<float>(i) * RimStep;
      const float theta1 = static_cast<float>(i + 1) * RimStep;
      const float reach0 = SquareReach(theta0);
      const float reach1 = SquareReach(theta1);
      const int32_t n = lists.Count();
      lists.AddFlat({hole + PitRim * std::cos(theta0), 0, PitRim * std::sin(theta0)});
      lists.AddFlat({hole + PitRim * std::cos(theta1), 0, PitRim * std::sin(theta1)});
      lists.AddFlat({hole + reach1 * std::cos(theta1), 0, reach1 * std::sin(theta1)});
      lists.AddFlat({hole + reach0 * std::cos(theta0), 0, reach0 * std::sin(theta0)});
      lists.AddFan(n);
    }
  }

  const std::string key = KeyPart(width) + "/" + KeyPart(length) + "/" + KeyPart(hole);
  engine::MeshPtr mesh = lists.Build("Road " + key);
  roadMeshes[found] = mesh;
  return mesh;
}

engine::MeshPtr PitMesh() {
  MeshLists lists;
  for (int32_t i = 0; i < RimPieces; ++i) {
    const float theta0 = static_cast<float>(i) * RimStep;
    const float theta1 = static_cast<float>(i + 1) * RimStep;
    const float cos0 = std::cos(theta0), sin0 = std::sin(theta0);
    const float cos1 = std::cos(theta1), sin1 = std::sin(theta1);
    const int32_t n = lists.Count();
    lists.vertices.insert(lists.vertices.end(),
                          {{PitRim * cos0, 0, PitRim * sin0},
                           {PitRim * cos1, 0, PitRim * sin1},
                           {PitFloorRadius * cos1, -PitDepth, PitFloorRadius * sin1},
                           {PitFloorRadius * cos0, -PitDepth, PitFloorRadius * sin0},
                           {0, -PitCentreDepth, 0}});
    lists.AddFan(n);
    lists.triangles.insert(lists.triangles.end(), {n + 3, n + 2, n + 4});
  }
  return lists.Build("Earth walls");
}

engine::Node& Surface(engine::Node& root, const glm::vec3& p, const glm::vec3& scale,
                      const engine::MaterialPtr& mat) {
  engine::Node& surface = root.GetScene().CreateNode("Surface");
  surface.SetParent(&root, false);
  surface.SetLocalPosition(p);
  surface.SetLocalScale(scale);
  surface.AddComponent<engine::MeshRenderer>(RoadMesh(1, 1, std::nanf("")), mat);
  return surface;
}

namespace {

constexpr int32_t ShoulderRows = 3;
constexpr int32_t ShoulderColumns = 9;
constexpr size_t ShoulderVertices = ShoulderRows * ShoulderColumns;
constexpr size_t ShoulderIndices = (ShoulderRows - 1) * (ShoulderColumns - 1) * 6;

// The hill's vertices and triangles, into lists emptied first.
void FillShoulder(int32_t side, float edge, float worldZ, float length,
                  std::vector<glm::vec3>& vertices, std::vector<int32_t>& triangles) {
  constexpr int32_t Rows = ShoulderRows;
  constexpr int32_t Columns = ShoulderColumns;
  const float across = static_cast<float>(side);

  vertices.clear();
  vertices.reserve(ShoulderVertices);
  for (int32_t r = 0; r < Rows; ++r) {
    const float z = static_cast<float>(r) * length * 0.5f - length * 0.5f;
    // Sampled at the world distance, so neighbouring sections meet seamlessly.
    const float c = (z + worldZ) * 0.035f;
    for (int32_t j = 0; j < Columns; ++j) {
      const float u = 4 * static_cast<float>(j) + edge;
      const float rise = std::min(static_cast<float>(j) * 0.65f, 3.0f);
      vertices.emplace_back(u * across, rise * engine::GradientNoise(u * 0.08f, c) - 0.16f, z);
    }
  }

  // Mirrored sides need opposite windings to both face up.
  triangles.clear();
  triangles.reserve(ShoulderIndices);
  for (int32_t r = 0; r < Rows - 1; ++r) {
    for (int32_t j = 0; j < Columns - 1; ++j) {
      const int32_t b = Columns * r + j;
      if (side >= 1) {
        triangles.insert(triangles.end(), {b, b + 9, b + 1, b + 1, b + 9, b + 10});
      } else {
        triangles.insert(triangles.end(), {b, b + 1, b + 9, b + 1, b + 10, b + 9});
      }
    }
  }
}

}  // namespace

engine::MeshPtr ShoulderMesh(int32_t side, float edge, float worldZ, float length) {
  MeshLists lists;
  FillShoulder(side, edge, worldZ, length, lists.vertices, lists.triangles);
  return lists.Build("Natural shoulder");
}

void TrackPools::StockShoulders(size_t count) {
  // The lists a kept hill is refilled from, grown now rather than in a frame.
  shoulderLists.vertices.reserve(ShoulderVertices);
  shoulderLists.triangles.reserve(ShoulderIndices);
  shoulderStock.reserve(shoulderStock.size() + count);
  for (size_t i = 0; i < count; ++i) {
    ShoulderStock stock;
    stock.mesh = std::make_shared<engine::Mesh>("Natural shoulder");
    // Room for the normals, which SetVertices keeps while the count holds.
    stock.mesh->SetVertices(std::vector<glm::vec3>(ShoulderVertices));
    stock.mesh->SetNormals(std::vector<glm::vec3>(ShoulderVertices));
    stock.vertices.reserve(ShoulderVertices);
    stock.triangles.reserve(ShoulderIndices);
    shoulderStock.push_back(std::move(stock));
  }
}

engine::MeshPtr TrackPools::StockedShoulderMesh(int32_t side, float edge, float worldZ,
                                                float length) {
  if (shoulderStock.empty()) return ShoulderMesh(side, edge, worldZ, length);
  ShoulderStock stock = std::move(shoulderStock.back());
  shoulderStock.pop_back();
  // What ShoulderMesh builds, in the same steps.
  FillShoulder(side, edge, worldZ, length, stock.vertices, stock.triangles);
  engine::Mesh& mesh = *stock.mesh;
  mesh.SetVertices(std::move(stock.vertices));
  mesh.SetTriangles(std::move(stock.triangles));
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  return stock.mesh;
}

engine::MeshPtr TrackPools::RefillShoulderMesh(engine::MeshPtr& kept, int32_t side, float edge,
                                               float worldZ, float length) {
  if (!engine::IsLive(kept)) {
    kept = StockedShoulderMesh(side, edge, worldZ, length);
    return kept;
  }
  // What ShoulderMesh builds, in the same steps, in the lists the mesh has.
  FillShoulder(side, edge, worldZ, length, shoulderLists.vertices, shoulderLists.triangles);
  engine::Mesh& mesh = *kept;
  if (mesh.VertexCount() > shoulderLists.vertices.size()) mesh.Clear();  // triangles must fit
  mesh.CopyVertices(shoulderLists.vertices);
  mesh.CopyTriangles(shoulderLists.triangles);
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  return kept;
}

engine::MeshPtr WarningMesh() {
  engine::MeshPtr& warningMesh = TrackMeshes().warning;
  if (engine::IsLive(warningMesh)) return warningMesh;
  constexpr int32_t Pieces = 40;
  constexpr float Outer = 0.91f;
  constexpr float Inner = 0.8f;
  MeshLists lists;
  for (int32_t i = 0; i < Pieces; ++i) {
    const float theta0 = static_cast<float>(i) * Pi / 20;
    const float theta1 = static_cast<float>(i + 1) * Pi / 20;
    const float cos0 = std::cos(theta0), sin0 = std::sin(theta0);
    const float cos1 = std::cos(theta1), sin1 = std::sin(theta1);
    const int32_t n = lists.Count();
    lists.vertices.insert(lists.vertices.end(), {{Outer * cos0, 0, Outer * sin0},
                                                 {Outer * cos1, 0, Outer * sin1},
                                                 {Inner * cos1, 0, Inner * sin1},
                                                 {Inner * cos0, 0, Inner * sin0}});
    lists.triangles.insert(lists.triangles.end(), {n, n + 2, n + 1, n, n + 3, n + 2});
  }
  warningMesh = lists.Build("Danger ring");
  return warningMesh;
}

}  // namespace qor
