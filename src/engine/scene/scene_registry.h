#pragma once
// The scene's lists of engine components, in the order they entered the
// scene: what a renderer walks to draw a frame (renderers, lights, the
// camera) and what a mixer walks to play (audio sources). Each component
// adds itself when it enters the scene and removes itself when it leaves.

#include <algorithm>
#include <vector>

namespace qor::engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class AudioSource;
class ParticleSystem;
class PhysicalBody;

// An ordered list that keeps its order on removal.
template <class T>
class ComponentList {
 public:
  void Add(T* component) { items_.push_back(component); }
  void Remove(const T* component) { std::erase(items_, component); }

  const std::vector<T*>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
};

struct SceneRegistry {
  ComponentList<Camera> cameras;
  ComponentList<Light> lights;
  ComponentList<MeshRenderer> meshRenderers;
  ComponentList<LineRenderer> lineRenderers;
  ComponentList<AudioSource> audioSources;
  ComponentList<ParticleSystem> particleSystems;
  ComponentList<PhysicalBody> bodies;
};

}  // namespace qor::engine
