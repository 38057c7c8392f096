/*
 * Models the things a figure carries as small templates: a family of bags hung below a fixed grip
 * height, and one potted sapling standing on its own base. A single routine turns a short
 * description into a bag, measuring downward from the grip, so bags of different heights share one
 * hold point. Each model gathers its parts by paint in a Prop, and finishing that Prop yields the
 * named template node.
 */
#include "art/carried_items.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "art/model_kit.h"

namespace qor::art {
namespace {

using engine::Node;

// A bag hanging from its handle: body below, two straps meeting at the
// handle point.
struct BagShape {
  const char* name;
  Paint body;
  Paint trim;
  float width;   // across (x)
  float height;  // of the body
  float depth;   // front to back (z)
  bool drawstring = false;
  bool leaf = false;  // a leaf badge on the front
};

Node& BuildBag(const BagShape& shape) {
  constexpr float Handle = 0.66f;  // the hand's grip point
  Prop bag;
  const float top = Handle - 0.2f;  // where the body ends and the straps begin
  // The top is fixed, so a taller bag reaches lower: the tote's 0.36 puts its bottom at 0.66 - 0.2
  // - 0.36 = 0.1.
  const float bottom = top - shape.height;
  MeshBuilder& body = bag.Paint(shape.body);
  if (shape.drawstring) {
    // A sack: round bottom, gathered neck.
    body.Ball(Place({0.0f, bottom + shape.height * 0.45f, 0.0f}, glm::vec3(0.0f),
                    {shape.width, shape.height * 0.95f, shape.depth}));
    body.Prism(Place({0.0f, top - 0.07f, 0.0f}, glm::vec3(0.0f),
                     {shape.width * 0.45f, 0.1f, shape.depth * 0.45f}),
               8, 0.6f);
  } else {
    body.Prism(Place({0.0f, bottom, 0.0f}, {0.0f, 45.0f, 0.0f},
                     {shape.width * 1.35f, shape.height, shape.depth * 1.35f}),
               4, 1.06f);
  }
  MeshBuilder& trim = bag.Paint(shape.trim);
  // Straps rise from either side of the opening and meet over the grip.
  for (float side : {-1.0f, 1.0f}) {
    // Starting 0.02 below the opening sinks the strap's foot into the body, so no gap shows.
    const glm::vec3 from(side * shape.width * 0.28f, top - 0.02f, 0.0f);
    const glm::vec3 to(side * 0.025f, Handle + 0.015f, 0.0f);
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    // A turn of t about z takes +y to (-sin t, cos t), hence the negated x. The tote's right strap
    // runs (-0.070, 0.235), which gives about 16.6 degrees, leaning inward.
    const float tilt = glm::degrees(std::atan2(-along.x, along.y));
    trim.Prism(Place(from, {0.0f, 0.0f, tilt}, {0.035f, length, 0.02f}), 4, 1.0f);
  }
  trim.Ring(Place({0.0f, Handle, 0.0f}, {90.0f, 0.0f, 0.0f}, glm::vec3(0.07f)), 10, 4, 0.18f);
  // The band is 0.01 larger than the body each way so that it wraps the opening; a sack has a
  // gathered neck instead.
  if (!shape.drawstring) {
    trim.Box(Place({0.0f, top - 0.012f, 0.0f}, glm::vec3(0.0f),
                   {shape.width + 0.01f, 0.025f, shape.depth + 0.01f}));
  }
  if (shape.leaf) {
    bag.Paint(Paint::LeafFresh)
        .Ball(Place({0.0f, bottom + shape.height * 0.5f, shape.depth * 0.51f}, {0.0f, 0.0f, 35.0f},
                    {0.11f, 0.06f, 0.015f}),
              0);
  }
  return bag.FinishTemplate(shape.name);
}

}  // namespace

// A bag's place in this list is its index, so reordering changes which bag an index means.
std::vector<Node*> BuildBags() {
  return {
      &BuildBag(
          {"Bag canvas tote", Paint::BagCanvas, Paint::BagStrap, 0.34f, 0.36f, 0.12f, false, true}),
      &BuildBag(
          {"Bag jute sack", Paint::BagJute, Paint::HayBand, 0.34f, 0.34f, 0.28f, true, false}),
      &BuildBag({"Bag recycled shopper", Paint::BagRecycled, Paint::ShirtWhite, 0.4f, 0.32f, 0.16f,
                 false, false}),
      &BuildBag(
          {"Bag denim satchel", Paint::BagDenim, Paint::BagStrap, 0.3f, 0.3f, 0.14f, false, true}),
  };
}

Node& BuildSapling() {
  Prop sapling;
  MeshBuilder& pot = sapling.Paint(Paint::PotClay);
  pot.Prism(Place(glm::vec3(0.0f), glm::vec3(0.0f), {0.24f, 0.22f, 0.24f}), 8, 1.3f);
  sapling.Paint(Paint::PotRim)
      .Prism(Place({0.0f, 0.19f, 0.0f}, glm::vec3(0.0f), {0.33f, 0.07f, 0.33f}), 8, 1.0f);
  // The rim is a solid disc up to 0.26; the soil reaches 0.265, and that 0.005 is what lets it
  // show.
  sapling.Paint(Paint::SoilDark)
      .Prism(Place({0.0f, 0.2f, 0.0f}, glm::vec3(0.0f), {0.29f, 0.065f, 0.29f}), 8, 1.0f);
  MeshBuilder& bark = sapling.Paint(Paint::Bark);
  bark.Prism(Place({0.0f, 0.24f, 0.0f}, glm::vec3(0.0f), {0.04f, 0.36f, 0.04f}), 5, 0.7f);
  // Leans toward +x, ending near (0.09, 0.55), inside the smaller leaf lump placed at (0.12,
  // 0.57).
  bark.Prism(Place({0.0f, 0.44f, 0.0f}, {0.0f, 0.0f, -40.0f}, {0.022f, 0.14f, 0.022f}), 4, 0.6f);
  MeshBuilder& leaves = sapling.Paint(Paint::LeafFresh);
  leaves.Lump(Place({0.0f, 0.68f, 0.0f}, glm::vec3(0.0f), {0.36f, 0.32f, 0.34f}), 31, 0.12f);
  leaves.Lump(Place({0.12f, 0.57f, 0.0f}, glm::vec3(0.0f), {0.2f, 0.18f, 0.2f}), 32, 0.12f, 0);
  sapling.Paint(Paint::LeafDeep)
      .Lump(Place({-0.08f, 0.78f, 0.05f}, glm::vec3(0.0f), {0.2f, 0.18f, 0.2f}), 33, 0.1f, 0);
  return sapling.FinishTemplate("Sapling in pot");
}

}  // namespace qor::art
