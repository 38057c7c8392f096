/*
 * Keeps one entry per mesh, keyed by its address, holding the GL buffers and the normals computed
 * for a mesh that lacks its own. Get and Normals both go through Find, which replaces stale
 * entries and refreshes the normals; only Get uploads, when the mesh has no buffers yet or its
 * revision has moved on. Collect drops entries of meshes that are gone. The vertex arrays also
 * read per-instance attributes, which BindInstances points at a chosen first instance.
 */
#include "render/gl/gl_mesh_cache.h"

#include "render/gl/gl_abandon.h"

namespace qor::render::gl {

void DescribeMeshVertices() {
  const GLsizei stride = MeshVertexFloats * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint location = 0; location < 4; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[location]);
  }
}

// Expects the mesh's vertex array to be bound, since attribute pointers are stored there.
// Offsetting them by `first` strides makes instance 0 of a draw read that element, as OpenGL ES
// 3.0 draws take no base instance. Locations 4 to 7 take sixteen floats as four columns, and 8 the
// one after.
void BindInstances(GLuint buffer, uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = InstanceFloats * sizeof(float);
  const size_t base = static_cast<size_t>(first) * stride;
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
  }
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + 16 * sizeof(float)));
}

MeshCache::~MeshCache() {
  if (Abandoned()) return;
  for (auto& [key, entry] : entries_)
    Release(entry.gpu);
}

// The address alone does not identify a mesh, because the entry's weak pointer lets it be freed;
// the locked pointer must match too.
MeshCache::Entry& MeshCache::Find(const engine::MeshPtr& mesh) {
  auto found = entries_.find(mesh.get());
  if (found != entries_.end() && found->second.mesh.lock() != mesh) {
    // Another mesh now lives where a released one did.
    Release(found->second.gpu);
    entries_.erase(found);
    found = entries_.end();
  }
  if (found == entries_.end()) {
    Entry entry{mesh, GpuMesh{}, {}, mesh->Revision(), 0};
    if (mesh->Normals().size() != mesh->VertexCount()) entry.normals = mesh->ComputeNormals();
    found = entries_.emplace(mesh.get(), std::move(entry)).first;
  }
  Entry& entry = found->second;
  // After an edit the normals are computed afresh, or cleared if the mesh now has a full set,
  // since an empty list means the mesh's own are used.
  if (entry.normalsRevision != mesh->Revision()) {
    entry.normalsRevision = mesh->Revision();
    if (mesh->Normals().size() != mesh->VertexCount()) {
      entry.normals = mesh->ComputeNormals();
    } else {
      entry.normals.clear();
    }
  }
  return entry;
}

const GpuMesh& MeshCache::Get(const engine::MeshPtr& mesh) {
  Entry& entry = Find(mesh);
  // A vertex array of 0 marks an entry made for Normals alone or not yet uploaded.
  if (entry.gpu.vertexArray == 0 || entry.gpuRevision != mesh->Revision()) Upload(*mesh, entry);
  return entry.gpu;
}

const std::vector<glm::vec3>& MeshCache::Normals(const engine::MeshPtr& mesh) {
  const Entry& entry = Find(mesh);
  // The returned reference lasts only while the entry and the mesh's normals are unchanged.
  return entry.normals.empty() ? mesh->Normals() : entry.normals;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::shared_ptr<engine::Mesh> mesh = it->second.mesh.lock();
    // A mesh can still be referenced yet no longer live; its buffers go too.
    if (mesh && mesh->IsLive()) {
      ++it;
      continue;
    }
    Release(it->second.gpu);
    it = entries_.erase(it);
  }
}

void MeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
  const size_t count = mesh.VertexCount();
  const std::vector<glm::vec3>& normals = entry.normals.empty() ? mesh.Normals() : entry.normals;
  std::vector<float>& data = vertexData_;
  data.clear();
  data.reserve(count * MeshVertexFloats);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 p = mesh.Vertices()[i];
    const glm::vec3 n = normals[i];
    const glm::vec2 uv = mesh.Uvs().size() == count ? mesh.Uvs()[i] : glm::vec2(0.0f);
    const engine::Color c =
        mesh.Colors().size() == count ? mesh.Colors()[i] : engine::Color{1, 1, 1, 1};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  std::vector<GLuint>& indices = indexData_;
  indices.assign(mesh.Triangles().begin(), mesh.Triangles().end());

  GpuMesh& gpu = entry.gpu;
  entry.gpuRevision = mesh.Revision();
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  if (gpu.vertexArray != 0) {
    // Again: the vertex array keeps its buffers and how it reads them.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                 data.data(), GL_STATIC_DRAW);
    // Lands in gpu.indices, which the bound vertex array remembers.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);  // as a first upload leaves it
    return;
  }
  glGenVertexArrays(1, &gpu.vertexArray);
  glBindVertexArray(gpu.vertexArray);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  DescribeMeshVertices();
  glGenBuffers(1, &gpu.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.data(), GL_STATIC_DRAW);
  // Divisor 1 advances these attributes once an instance instead of once a vertex.
  for (GLuint location = 4; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  BindInstances(instances_, 0);
  glBindVertexArray(0);
}

void MeshCache::Release(GpuMesh& gpu) {
  if (gpu.vertexArray == 0) return;
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertices);
  glDeleteBuffers(1, &gpu.indices);
  // Zeroing the names makes a second release do nothing.
  gpu = {};
}

}  // namespace qor::render::gl
