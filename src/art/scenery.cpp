/*
 * Models the static roadside as templates put together from unit shapes. Each builder fills a
 * local Prop, where shapes of one paint merge into one mesh, and ends in FinishTemplate, which
 * leaves the finished tree in the shared template scene; callers get pointers or references to its
 * root, and the Prop is dropped. Houses come from a table of measures and take a second pass that
 * swaps their materials. Lumps and scattered details use fixed seeds, so changing a seed, or the
 * order of random draws, changes a model's shape.
 */
#include "art/scenery.h"

#include <cmath>

#include "art/model_kit.h"
#include "engine/components/mesh_renderer.h"
#include "engine/core/subtractive_random.h"

namespace qor::art {
namespace {

using engine::Node;
// Zero Euler angles. Being a vec3, it selects the overload of Place that takes degrees; the braced
// three-number rotations below do the same.
constexpr glm::vec3 Upright(0.0f);

// The second bark prism is a side branch: turned -38 degrees about z, it leans toward +x and ends
// near x 0.62, y 2.59, inside the lump centred at x 0.9. The main crown reaches down to about
// 2.35, just under the trunk's top at 2.4, so the two must move together.
Node& OakTree() {
  Prop p;
  p.Paint(Paint::Bark).Prism(Place(glm::vec3(0.0f), Upright, {0.45f, 2.4f, 0.45f}), 7, 0.7f);
  p.Paint(Paint::Bark)
      .Prism(Place({0.0f, 1.8f, 0.0f}, {0.0f, 0.0f, -38.0f}, {0.18f, 1.0f, 0.18f}), 5, 0.6f);
  MeshBuilder& crown = p.Paint(Paint::LeafOak);
  crown.Lump(Place({0.0f, 3.5f, 0.0f}, Upright, {2.8f, 2.3f, 2.6f}), 101, 0.14f);
  crown.Lump(Place({0.9f, 2.9f, 0.3f}, Upright, {1.6f, 1.4f, 1.5f}), 102, 0.14f);
  crown.Lump(Place({-0.8f, 3.0f, -0.4f}, Upright, {1.5f, 1.3f, 1.5f}), 103, 0.14f);
  p.Paint(Paint::LeafDeep)
      .Lump(Place({0.2f, 4.4f, -0.2f}, Upright, {1.5f, 1.2f, 1.4f}), 104, 0.14f);
  return p.FinishTemplate("Tree oak");
}

Node& PineTree() {
  Prop p;
  p.Paint(Paint::Bark).Prism(Place(glm::vec3(0.0f), Upright, {0.4f, 1.4f, 0.4f}), 6, 0.8f);
  // Each row is base height, width, cone height. The cones overlap: the first spans 1.0 to 3.0,
  // the second 2.2 to 3.9, the third 3.3 to 4.8. The trunk, 1.4 high, ends inside the first.
  const float tiers[3][3] = {{1.0f, 2.6f, 2.0f}, {2.2f, 2.0f, 1.7f}, {3.3f, 1.4f, 1.5f}};
  for (int i = 0; i < 3; ++i) {
    // Each tier is turned 17 degrees further than the one below, so the corners of the seven-sided
    // cones do not line up.
    p.Paint(i == 1 ? Paint::LeafDeep : Paint::LeafPine)
        .Prism(Place({0.0f, tiers[i][0], 0.0f}, {0.0f, 17.0f * static_cast<float>(i), 0.0f},
                     {tiers[i][1], tiers[i][2], tiers[i][1]}),
               7, 0.0f);
  }
  return p.FinishTemplate("Tree pine");
}

Node& BirchTree() {
  Prop p;
  p.Paint(Paint::BarkBirch).Prism(Place(glm::vec3(0.0f), Upright, {0.3f, 3.2f, 0.3f}), 6, 0.75f);
  for (float y : {0.7f, 1.5f, 2.3f}) {
    p.Paint(Paint::HairBlack)
        .Box(Place({0.0f, y, 0.14f}, {0.0f, 0.0f, 8.0f}, {0.14f, 0.04f, 0.03f}));
  }
  p.Paint(Paint::LeafBirch)
      .Lump(Place({0.0f, 3.9f, 0.0f}, Upright, {1.7f, 2.8f, 1.7f}), 111, 0.12f);
  p.Paint(Paint::LeafFresh)
      .Lump(Place({0.35f, 3.2f, 0.2f}, Upright, {1.0f, 1.4f, 1.0f}), 112, 0.12f);
  return p.FinishTemplate("Tree birch");
}

Node& BlossomTree() {
  Prop p;
  // The 6 degree tilt carries the trunk's top about 0.21 toward -x, which is why the main bloom is
  // centred at x -0.1 instead of over the foot.
  p.Paint(Paint::Bark)
      .Prism(Place(glm::vec3(0.0f), {0.0f, 0.0f, 6.0f}, {0.36f, 2.0f, 0.36f}), 6, 0.7f);
  MeshBuilder& bloom = p.Paint(Paint::Blossom);
  bloom.Lump(Place({-0.1f, 2.8f, 0.0f}, Upright, {2.6f, 1.8f, 2.4f}), 121, 0.15f);
  bloom.Lump(Place({0.8f, 2.5f, 0.2f}, Upright, {1.3f, 1.0f, 1.2f}), 122, 0.15f);
  p.Paint(Paint::PetalWhite)
      .Lump(Place({-0.3f, 3.5f, -0.2f}, Upright, {1.2f, 0.8f, 1.1f}), 123, 0.15f);
  return p.FinishTemplate("Tree blossom");
}

// Uses `seed` for the large lump and `seed + 1` for the small one, so callers should keep their
// seeds at least two apart. `bloom` is read only when `flowering` is set.
Node& Bush(const char* name, Paint leaf, Paint bloom, int32_t seed, bool flowering) {
  Prop p;
  p.Paint(leaf).Lump(Place({0.0f, 0.45f, 0.0f}, Upright, {1.3f, 0.95f, 1.15f}), seed, 0.15f);
  p.Paint(leaf).Lump(Place({0.5f, 0.35f, 0.2f}, Upright, {0.8f, 0.7f, 0.8f}), seed + 1, 0.15f, 0);
  if (flowering) {
    engine::SubtractiveRandom random(seed);
    for (int i = 0; i < 9; ++i) {
      // Angle first, then height: each ball takes two draws in this order, and an extra draw would
      // shift all that follow. 6.283 is a full turn in radians, and the ring is an ellipse of 0.58
      // by 0.52 to suit the wider x side of the main lump.
      const float a = static_cast<float>(random.NextDouble()) * 6.283f;
      const float y = 0.45f + 0.4f * static_cast<float>(random.NextDouble());
      p.Paint(bloom).Ball(
          Place({0.58f * std::cos(a), y, 0.52f * std::sin(a)}, Upright, glm::vec3(0.13f)), 0);
    }
  }
  return p.FinishTemplate(name);
}

Node& Hedge() {
  Prop p;
  p.Paint(Paint::Hedge).Box(Place({0.0f, 0.45f, 0.0f}, Upright, {0.8f, 0.9f, 1.8f}));
  // Centred on the top face of the box at y 0.9, so its upper half shows as uneven growth and the
  // lower half is buried.
  p.Paint(Paint::LeafDeep)
      .Lump(Place({0.0f, 0.9f, 0.0f}, Upright, {0.85f, 0.3f, 1.85f}), 131, 0.1f, 0);
  return p.FinishTemplate("Bush hedge");
}

// A building: walls, roof, door and windows facing -z, with details on the
// sides the runner sees.
struct HouseShape {
  const char* name;
  Paint wall;
  Paint roof;
  float width;   // along the road, local x
  float depth;   // local z
  float height;  // walls
  // Divides the wall height into equal floors, so it must be at least 1: 6.2 with 2 floors gives
  // 3.1 each.
  int floors;
  bool gable;  // pitched roof, else flat with a parapet
  bool shop;   // an awning over a shop window on the ground floor
};

// Builds from the wall box outward. Boxes are centred on their position, so a part standing on the
// ground is lifted by half its height, as the walls are by h * 0.5.
Node& House(const HouseShape& shape) {
  Prop p;
  const float w = shape.width, d = shape.depth, h = shape.height;
  p.Paint(shape.wall).Box(Place({0.0f, h * 0.5f, 0.0f}, Upright, {w, h, d}));
  p.Paint(Paint::Concrete).Box(Place({0.0f, 0.15f, 0.0f}, Upright, {w + 0.1f, 0.3f, d + 0.1f}));
  if (shape.gable) {
    // The unit roof has its ridge along z; the quarter turn about y lays it along the width. Scale
    // applies before the turn, so the depth goes into x and the width into z. The extra 0.5 and
    // 0.4 are the eaves, split between two sides.
    p.Paint(shape.roof)
        .Roof(Place({0.0f, h, 0.0f}, {0.0f, 90.0f, 0.0f}, {d + 0.5f, h * 0.38f, w + 0.4f}));
    // The chimney starts inside the roof and ends above the ridge. With walls of 6.2 it runs from
    // 6.975 to 9.145, while the ridge is at about 8.56.
    p.Paint(Paint::WallBrick)
        .Box(Place({w * 0.3f, h + h * 0.3f, d * 0.15f}, Upright, {0.5f, h * 0.35f, 0.5f}));
  } else {
    p.Paint(shape.roof).Box(Place({0.0f, h + 0.15f, 0.0f}, Upright, {w + 0.2f, 0.3f, d + 0.2f}));
    // Its underside is at h + 0.25, 0.05 below the top of the roof slab at h + 0.3, so no gap can
    // show.
    p.Paint(Paint::Metal).Box(Place({-w * 0.2f, h + 0.55f, 0.0f}, Upright, {1.0f, 0.6f, 0.8f}));
  }
  // The face toward the road is -z.
  const float front = -d * 0.5f - 0.02f;
  const float floorHeight = h / static_cast<float>(shape.floors);
  // The door reaches 0.06 out from the wall, just past the 0.05 of the concrete base; a thinner
  // door would vanish behind the base at the bottom.
  p.Paint(Paint::DoorWood).Box(Place({-w * 0.25f, 1.05f, front}, Upright, {1.0f, 2.1f, 0.08f}));
  p.Paint(Paint::WindowFrame).Box(Place({-w * 0.25f, 2.15f, front}, Upright, {1.2f, 0.12f, 0.1f}));
  // About one column per 1.8 units, rounded down but at least two: width 7.0 gives 3.88, so 3, and
  // width 5.0 gives 2.
  const int columns = std::max(2, static_cast<int>(w / 1.8f));
  for (int floor = 0; floor < shape.floors; ++floor) {
    const float y = floorHeight * (static_cast<float>(floor) + 0.55f);
    for (int c = 0; c < columns; ++c) {
      // Centres of equal slices of the wall. A width of 5.5 with 3 columns gives -1.83, 0 and
      // 1.83; the door is at -1.375, so on the ground floor the first column, 0.46 away, is
      // dropped and the others stay.
      const float x = -w * 0.5f + w * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
      if (floor == 0 && std::abs(x + w * 0.25f) < 0.9f) continue;  // the door's place
      if (floor == 0 && shape.shop) continue;
      p.Paint(Paint::WindowFrame).Box(Place({x, y, front}, Upright, {1.0f, 1.2f, 0.06f}));
      // Moved 0.02 further out than the frame of the same thickness. At equal depth the two front
      // faces would share a plane and flicker; this way the smaller pane leaves a border of 0.1
      // around it.
      p.Paint(Paint::WindowGlass).Box(Place({x, y, front - 0.02f}, Upright, {0.8f, 1.0f, 0.06f}));
      p.Paint(Paint::WindowFrame)
          .Box(Place({x, y - 0.62f, front - 0.06f}, Upright, {1.1f, 0.08f, 0.16f}));
    }
    // Side windows for the view along the road.
    for (float side : {-1.0f, 1.0f}) {
      // One pane on each end wall per floor, thin along x this time. It lies outside the column
      // loop, so a shop's ground floor gets it too.
      p.Paint(Paint::WindowGlass)
          .Box(Place({side * (w * 0.5f + 0.02f), y, 0.0f}, Upright, {0.06f, 1.0f, 0.9f}));
    }
  }
  if (shape.shop) {
    // Spans -0.1 w to 0.4 w, while the door ends at -0.25 w + 0.5. The two stay apart only for
    // widths above about 3.33; at 6.5 the window starts at -0.65 and the door ends at -1.125.
    p.Paint(Paint::WindowGlass)
        .Box(Place({w * 0.15f, 1.3f, front - 0.02f}, Upright, {w * 0.5f, 1.6f, 0.06f}));
    // Six stripes share the width of the shop window, so a change to the window's centre or width
    // must be repeated here. The -25 degree turn about x lowers the outer edge, the one toward -z.
    for (int i = 0; i < 6; ++i) {
      const Paint stripe = i % 2 == 0 ? Paint::AwningRed : Paint::AwningWhite;
      p.Paint(stripe).Box(
          Place({w * 0.15f - w * 0.25f + w * 0.5f * (static_cast<float>(i) + 0.5f) / 6.0f, 2.45f,
                 front - 0.45f},
                {-25.0f, 0.0f, 0.0f}, {w * 0.5f / 6.0f, 0.06f, 0.7f}));
    }
  }
  return p.FinishTemplate(shape.name);
}

}  // namespace

std::vector<Node*> BuildTrees() {
  return {&OakTree(), &PineTree(), &BirchTree(), &BlossomTree()};
}

std::vector<Node*> BuildBushes() {
  // The round bush passes its leaf paint as bloom as well, which has no effect without flowering.
  return {&Bush("Bush round", Paint::BushGreen, Paint::BushGreen, 141, false),
          &Bush("Bush flowering", Paint::LeafOak, Paint::BushBloom, 151, true),
          &Bush("Bush berry", Paint::LeafDeep, Paint::Apple, 161, true), &Hedge()};
}

std::vector<Node*> BuildHouses() {
  std::vector<Node*> houses = {
      &House(
          {"House townhouse", Paint::WallCream, Paint::RoofTile, 5.5f, 5.0f, 6.2f, 2, true, false}),
      &House({"House corner shop", Paint::WallMint, Paint::RoofSlate, 6.5f, 4.0f, 5.0f, 2, false,
              true}),
      &House({"House brick block", Paint::WallBrick, Paint::RoofSlate, 7.0f, 5.0f, 10.5f, 4, false,
              false}),
      &House({"House blue cottage", Paint::WallBlue, Paint::RoofTile, 5.0f, 4.5f, 4.2f, 1, true,
              false}),
  };
  // Houses shift their hue per instance; the shader reads "_Hue" from the
  // renderer's overrides, and the materials say they take it.
  for (Node* house : houses) {
    // Finish hangs the parts directly under the root, so one level of children reaches all of
    // them.
    for (Node* part : house->Children()) {
      if (auto* renderer = part->GetComponent<engine::MeshRenderer>()) {
        // Work on a copy: the shader change must not reach other models drawn with the same
        // paint's material.
        engine::MaterialPtr tinted = renderer->GetMaterial()->Copy();
        tinted->SetShaderName(engine::shaders::LitHue);
        tinted->SetFloat("_Hue", 0.0f);
        renderer->SetMaterial(std::move(tinted));
      }
    }
  }
  return houses;
}

engine::Node& BuildGrass() {
  Prop p;
  engine::SubtractiveRandom random(171);
  // Three draws per blade, in the order distance, lean, height. The angle advances 0.7 radians a
  // blade, so nine blades spread over 0 to 5.6 without closing the circle.
  for (int i = 0; i < 9; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    const float r = 0.05f + 0.12f * static_cast<float>(random.NextDouble());
    const float lean = 10.0f + 20.0f * static_cast<float>(random.NextDouble());
    // The two angles tip each blade outward from the clump's centre: at a = 0 only the z turn of
    // -lean remains, which leans the blade toward +x, the side it stands on.
    p.Paint(i % 3 == 0 ? Paint::GrassLight : Paint::GrassGreen)
        .Prism(Place({r * std::cos(a), 0.0f, r * std::sin(a)},
                     {lean * std::sin(a), 0.0f, -lean * std::cos(a)},
                     {0.07f, 0.3f + 0.25f * static_cast<float>(random.NextDouble()), 0.03f}),
               3, 0.0f);
  }
  return p.FinishTemplate("Grass tuft");
}

engine::Node& BuildFlowers() {
  Prop p;
  const Paint petals[4] = {Paint::PetalRed, Paint::PetalYellow, Paint::PetalWhite,
                           Paint::PetalViolet};
  for (int i = 0; i < 7; ++i) {
    const float a = static_cast<float>(i) * 0.9f;
    // The first flower stands in the centre, the other six around it. Stem heights cycle through
    // 0.3, 0.36 and 0.42, and petal paints repeat after four.
    const float r = i == 0 ? 0.0f : 0.22f;
    const glm::vec3 stem(r * std::cos(a), 0.0f, r * std::sin(a));
    const float tall = 0.3f + 0.06f * static_cast<float>(i % 3);
    p.Paint(Paint::GrassGreen).Prism(Place(stem, Upright, {0.025f, tall, 0.025f}), 4, 1.0f);
    p.Paint(Paint::GrassLight)
        .Ball(
            Place(stem + glm::vec3(0.05f, 0.1f, 0.0f), {0.0f, 0.0f, -40.0f}, {0.1f, 0.03f, 0.05f}),
            0);
    p.Paint(petals[i % 4])
        .Ball(Place(stem + glm::vec3(0.0f, tall, 0.0f), Upright, {0.13f, 0.05f, 0.13f}), 0);
    // Raised by 0.025, half the thickness of the petal disc, so the heart sits on its top and half
    // of it shows.
    p.Paint(Paint::FlowerHeart)
        .Ball(Place(stem + glm::vec3(0.0f, tall + 0.025f, 0.0f), Upright, glm::vec3(0.045f)), 0);
  }
  return p.FinishTemplate("Flower clump");
}

// Parts are stacked by absolute heights: foot to 0.4, pole to 4.1, collar 4.05 to 4.15, bulb to
// 4.53, then the cap. Changing one length means moving everything above it.
engine::Node& BuildStreetLamp() {
  Prop p;
  p.Paint(Paint::LampPole).Prism(Place(glm::vec3(0.0f), Upright, {0.34f, 0.4f, 0.34f}), 8, 0.7f);
  p.Paint(Paint::LampPole)
      .Prism(Place({0.0f, 0.4f, 0.0f}, Upright, {0.14f, 3.7f, 0.14f}), 8, 0.75f);
  p.Paint(Paint::LampPole).Prism(Place({0.0f, 4.05f, 0.0f}, Upright, {0.5f, 0.1f, 0.5f}), 8, 1.0f);
  p.Paint(Paint::LampBulb)
      .Prism(Place({0.0f, 4.15f, 0.0f}, Upright, {0.42f, 0.38f, 0.42f}), 8, 1.0f);
  p.Paint(Paint::LampPole)
      .Prism(Place({0.0f, 4.53f, 0.0f}, Upright, {0.6f, 0.14f, 0.6f}), 8, 0.35f);
  return p.FinishTemplate("Street lamp");
}

engine::Node& BuildParkLamp() {
  Prop p;
  p.Paint(Paint::LampGreen).Prism(Place(glm::vec3(0.0f), Upright, {0.3f, 0.3f, 0.3f}), 6, 0.6f);
  p.Paint(Paint::LampGreen).Prism(Place({0.0f, 0.3f, 0.0f}, Upright, {0.1f, 2.4f, 0.1f}), 6, 0.8f);
  p.Paint(Paint::LampGreen).Ring(Place({0.0f, 2.2f, 0.0f}, Upright, glm::vec3(0.22f)), 8, 4, 0.1f);
  // Widens upward by 1.6, from 0.2 to 0.32, to meet the bottom of the bulb; the bulb in turn
  // widens to 0.4 under a cone of 0.5.
  p.Paint(Paint::LampGreen).Prism(Place({0.0f, 2.7f, 0.0f}, Upright, {0.2f, 0.1f, 0.2f}), 6, 1.6f);
  p.Paint(Paint::LampBulb)
      .Prism(Place({0.0f, 2.8f, 0.0f}, Upright, {0.32f, 0.4f, 0.32f}), 6, 1.25f);
  p.Paint(Paint::LampGreen).Prism(Place({0.0f, 3.2f, 0.0f}, Upright, {0.5f, 0.25f, 0.5f}), 6, 0.0f);
  return p.FinishTemplate("Park lamp");
}

engine::Node& BuildStreetSign() {
  Prop p;
  p.Paint(Paint::Metal).Prism(Place(glm::vec3(0.0f), Upright, {0.08f, 2.6f, 0.08f}), 6, 1.0f);
  p.Paint(Paint::SignBlue).Box(Place({0.0f, 2.3f, -0.05f}, Upright, {0.8f, 0.8f, 0.04f}));
  // The quarter turn about x points the prism's axis toward -z, making a thin disc that faces the
  // front.
  p.Paint(Paint::SignWhite)
      .Prism(Place({0.0f, 2.1f, -0.075f}, {-90.0f, 0.0f, 0.0f}, {0.12f, 0.01f, 0.12f}), 6, 1.0f);
  p.Paint(Paint::SignWhite).Box(Place({0.0f, 2.38f, -0.075f}, Upright, {0.08f, 0.35f, 0.01f}));
  p.Paint(Paint::SignWhite).Box(Place({0.0f, 2.3f, -0.072f}, Upright, {0.84f, 0.84f, 0.005f}));
  return p.FinishTemplate("Street sign");
}

engine::Node& BuildCityBin() {
  Prop p;
  p.Paint(Paint::BinGreen).Prism(Place(glm::vec3(0.0f), Upright, {0.55f, 0.85f, 0.55f}), 10, 1.08f);
  p.Paint(Paint::BinLid)
      .Prism(Place({0.0f, 0.85f, 0.0f}, Upright, {0.62f, 0.12f, 0.62f}), 10, 0.8f);
  // Turned 45 degrees into a diamond. Its outer face is at z -0.30, just outside the bin wall,
  // whose radius at this height is about 0.288.
  p.Paint(Paint::LeafFresh)
      .Box(Place({0.0f, 0.5f, -0.29f}, {0.0f, 0.0f, 45.0f}, {0.14f, 0.14f, 0.02f}));
  return p.FinishTemplate("City bin");
}

engine::Node& BuildCurb() {
  Prop p;
  // Runs from y -0.03 to 0.15, so the lowest part sits below the ground line.
  p.Paint(Paint::CurbStone).Box(Place({0.0f, 0.06f, 0.0f}, Upright, {0.3f, 0.18f, 6.0f}));
  // Joints that divide the 6 units into four stones of 1.5. They are slightly larger than the kerb
  // in width and height, or their faces would coincide with its own and flicker.
  for (float z : {-1.5f, 0.0f, 1.5f}) {
    p.Paint(Paint::Concrete).Box(Place({0.0f, 0.06f, z}, Upright, {0.31f, 0.181f, 0.03f}));
  }
  return p.FinishTemplate("Curb");
}

std::vector<Node*> BuildSceneryProps() {
  Prop planter;
  planter.Paint(Paint::Concrete)
      .Prism(Place(glm::vec3(0.0f), Upright, {1.3f, 0.55f, 1.3f}), 10, 1.0f);
  planter.Paint(Paint::SoilDark)
      .Prism(Place({0.0f, 0.55f, 0.0f}, Upright, {1.15f, 0.02f, 1.15f}), 10, 1.0f);
  planter.Paint(Paint::Bark)
      .Prism(Place({0.0f, 0.55f, 0.0f}, Upright, {0.12f, 1.0f, 0.12f}), 5, 0.7f);
  planter.Paint(Paint::LeafOak)
      .Lump(Place({0.0f, 1.8f, 0.0f}, Upright, {1.2f, 1.1f, 1.2f}), 181, 0.12f);
  planter.Paint(Paint::PetalRed).Ball(Place({0.4f, 0.6f, 0.2f}, Upright, glm::vec3(0.14f)), 0);
  planter.Paint(Paint::PetalYellow)
      .Ball(Place({-0.35f, 0.6f, -0.25f}, Upright, glm::vec3(0.14f)), 0);

  Prop bench;
  for (int slat = 0; slat < 3; ++slat) {
    // Slats 0.12 deep at steps of 0.15, which leaves gaps of 0.03.
    bench.Paint(Paint::BenchWood)
        .Box(Place({0.0f, 0.45f, -0.15f + 0.15f * static_cast<float>(slat)}, Upright,
                   {1.6f, 0.05f, 0.12f}));
  }
  bench.Paint(Paint::BenchWood)
      .Box(Place({0.0f, 0.75f, 0.25f}, {-12.0f, 0.0f, 0.0f}, {1.6f, 0.3f, 0.05f}));
  for (float x : {-0.7f, 0.7f}) {
    bench.Paint(Paint::LampPole).Box(Place({x, 0.22f, 0.0f}, Upright, {0.06f, 0.44f, 0.45f}));
  }

  Prop hydrant;
  hydrant.Paint(Paint::BarrierRed)
      .Prism(Place(glm::vec3(0.0f), Upright, {0.28f, 0.6f, 0.28f}), 8, 0.9f);
  hydrant.Paint(Paint::BarrierRed)
      .Ball(Place({0.0f, 0.62f, 0.0f}, Upright, {0.28f, 0.22f, 0.28f}), 0);
  // Turned 90 degrees about z, the prism runs from x 0.2 to -0.2 through the body. With a body
  // radius of at most 0.14, one shape gives an outlet on both sides.
  hydrant.Paint(Paint::Metal)
      .Prism(Place({0.2f, 0.42f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.12f, 0.4f, 0.12f}), 6, 1.0f);

  // The order here sets the indices, and the planter has to stay first.
  return {&planter.FinishTemplate("Scenery city planter"), &bench.FinishTemplate("Scenery bench"),
          &hydrant.FinishTemplate("Scenery hydrant")};
}

}  // namespace qor::art
