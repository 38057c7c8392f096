#include "render/gl/gl_mesh_cache.h"

#include <glm/geometric.hpp>
#include <vector>

namespace qor::render::gl {
namespace {

// Area-weighted face normals summed per vertex, for meshes that carry none.
std::vector<glm::vec3> NormalsOf(const engine::Mesh& mesh) {
  std::vector<glm::vec3> normals(mesh.VertexCount(), glm::vec3(0.0f));
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    for (size_t k = 0; k < 3; ++k)
      normals[t[i + k]] += n;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
  }
  return normals;
}

}  // namespace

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
  for (auto& [key, entry] : entries_)
    Release(entry.gpu);
}

const GpuMesh& MeshCache::Get(const engine::MeshPtr& mesh) {
  auto found = entries_.find(mesh.get());
  if (found != entries_.end() && found->second.mesh.lock() != mesh) {
    // Another mesh now lives where a released one did.
    Release(found->second.gpu);
    entries_.erase(found);
    found = entries_.end();
  }
  if (found == entries_.end()) {
    found = entries_.emplace(mesh.get(), Entry{mesh, Upload(*mesh)}).first;
  }
  return found->second.gpu;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::shared_ptr<engine::Mesh> mesh = it->second.mesh.lock();
    if (mesh && mesh->IsLive()) {
      ++it;
      continue;
    }
    Release(it->second.gpu);
    it = entries_.erase(it);
  }
}

GpuMesh MeshCache::Upload(const engine::Mesh& mesh) const {
  const size_t count = mesh.VertexCount();
  const std::vector<glm::vec3> computed =
      mesh.Normals().size() == count ? std::vector<glm::vec3>() : NormalsOf(mesh);
  const std::vector<glm::vec3>& normals = computed.empty() ? mesh.Normals() : computed;
  std::vector<float> data;
  data.reserve(count * MeshVertexFloats);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3 p = mesh.Vertices()[i];
    const glm::vec3 n = normals[i];
    const glm::vec2 uv = mesh.Uvs().size() == count ? mesh.Uvs()[i] : glm::vec2(0.0f);
    const engine::Color c =
        mesh.Colors().size() == count ? mesh.Colors()[i] : engine::Color{1, 1, 1, 1};
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());

  GpuMesh gpu;
  gpu.indexCount = static_cast<GLsizei>(indices.size());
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
  for (GLuint location = 4; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  BindInstances(instances_, 0);
  glBindVertexArray(0);
  return gpu;
}

void MeshCache::Release(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertices);
  glDeleteBuffers(1, &gpu.indices);
  gpu = {};
}

}  // namespace qor::render::gl
