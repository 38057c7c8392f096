#pragma once
// Primitive shapes as ready nodes: a node named after the shape ("Cube",
// "Sphere", "Cylinder", "Quad") with a mesh renderer drawing the shared
// primitive mesh in the shared default material. Cube side 1, sphere
// diameter 1, cylinder diameter 1 and height 2 along y, quad 1 by 1 facing
// -z; all centred on the node.

#include "engine/assets/material.h"
#include "engine/assets/primitive_meshes.h"

namespace qor::engine {

class Node;
class Scene;

// A new primitive node under `parent` (null: top level), at its local origin.
Node& CreatePrimitive(Scene& scene, PrimitiveShape shape, Node* parent = nullptr);

// The material primitives start with, one for the process: white, lit.
// Give a primitive its own material instead of changing this one.
MaterialPtr DefaultPrimitiveMaterial();

}  // namespace qor::engine
