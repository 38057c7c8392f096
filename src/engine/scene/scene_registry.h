#pragma once
// The scene's lists of engine components, in the order they entered the
// scene: what a renderer walks to draw a frame (renderers, lights, the
// camera) and what a mixer walks to play (audio sources). Each component
// adds itself when it enters the scene and removes itself when it leaves.

#include "engine/scene/stable_list.h"

namespace qor::engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class AudioSource;
class ParticleSystem;
class PhysicalBody;

// The scene's lists keep the order in which components entered.
template <class T>
using ComponentList = StableList<T>;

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
