#pragma once
// The built-in primitive shapes: cube (side 1), sphere (diameter 1), cylinder
// (diameter 1, height 2 along y) and quad (1 by 1 in the xy plane, facing -z),
// all centred on the origin, with outward normals, UVs and bounds.

#include "engine/assets/mesh.h"

namespace qor::engine {

enum class PrimitiveShape { Cube, Sphere, Cylinder, Quad };

const char* PrimitiveShapeName(PrimitiveShape shape);  // "Cube", "Sphere", ...

// A new mesh of the shape, owned by the caller.
MeshPtr BuildPrimitiveMesh(PrimitiveShape shape);

// One mesh per shape shared by the whole process; built on first use and
// built again if someone destroyed it. Main thread only.
MeshPtr SharedPrimitiveMesh(PrimitiveShape shape);

}  // namespace qor::engine
