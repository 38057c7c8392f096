#pragma once
// The meshes on the GPU: each engine mesh uploaded into a vertex array
// (interleaved position, normal, UV and colour, 32-bit indices) when first
// drawn, kept while the mesh lives and released once it has gone. A mesh
// whose revision moved on since (one refilled in place, like a pooled road
// section's hill) is uploaded again into the same buffers; an unchanged one
// never is. A mesh that carries no normals is lit by the ones the engine
// works out from its faces, kept here too for the meshes merged on the CPU.

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/mesh.h"

namespace qor::render::gl {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
};

class MeshCache {
 public:
  // Attribute locations 4..8 (the instance's matrix and hue) are read from
  // `instances`, a buffer the renderer refills each frame.
  explicit MeshCache(GLuint instances) : instances_(instances) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh on the GPU, uploaded on first use and again once it changed.
  const GpuMesh& Get(const engine::MeshPtr& mesh);

  // The mesh's normals, one a vertex: its own, or those of its faces when
  // it has none (worked out on first use). Valid until the next Collect.
  const std::vector<glm::vec3>& Normals(const engine::MeshPtr& mesh);

  // Releases meshes that no longer exist. Call once a frame.
  void Collect();

  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<engine::Mesh> mesh;
    GpuMesh gpu;                     // none until first drawn alone
    std::vector<glm::vec3> normals;  // from its faces; empty when the mesh has its own
    uint64_t normalsRevision = 0;    // the mesh's revision `normals` were worked out for
    uint64_t gpuRevision = 0;        // the mesh's revision `gpu` holds
  };
  Entry& Find(const engine::MeshPtr& mesh);
  // Into the entry's buffers, made on its first upload.
  void Upload(const engine::Mesh& mesh, Entry& entry);
  static void Release(GpuMesh& gpu);

  GLuint instances_;
  std::unordered_map<const engine::Mesh*, Entry> entries_;
  // The packed lists of the last upload, kept so that uploading a refilled
  // mesh again allocates nothing here.
  std::vector<float> vertexData_;
  std::vector<GLuint> indexData_;
};

// Floats per mesh vertex: position 3, normal 3, UV 2, colour 4.
inline constexpr int MeshVertexFloats = 12;

// Points the vertex attributes 0..3 (position, normal, UV, colour) of the
// bound vertex array at the bound array buffer, packed as above.
void DescribeMeshVertices();

// Floats per instance: a 4x4 matrix and the hue.
inline constexpr int InstanceFloats = 17;

// Points the instance attributes (4..8) of the bound vertex array at the
// instance buffer, starting at instance `first`.
void BindInstances(GLuint buffer, uint32_t first);

}  // namespace qor::render::gl
