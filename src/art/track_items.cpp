/*
 * Builds the models that lie on the track, each from a few painted primitive shapes. A helper
 * fills a local Prop and returns the node that FinishTemplate makes from it under a fixed name,
 * and the Build functions gather those nodes into lists of plain pointers. No state is kept
 * between calls, so a second call builds a second set. Shapes take a position, a rotation and a
 * size, and the numbers are chosen so that parts meet or stand slightly proud of each other.
 */
#include "art/track_items.h"

#include <cmath>

#include "art/model_kit.h"
#include "engine/core/subtractive_random.h"
#include "engine/math/rotation.h"

namespace qor::art {
namespace {

using engine::Node;
// The rotation of a shape that is not turned, in degrees about each axis.
constexpr glm::vec3 Upright(0.0f);

Node& Bottle() {
  Prop p;
  // A turn of 90 degrees about z sends the prism's +y to -x, so the bottle lies on its side and
  // its body runs from x 0 to -0.26.
  p.Paint(Paint::BottlePlastic)
      .Prism(Place({0.0f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.12f, 0.26f, 0.12f}), 8, 1.0f);
  // The neck starts at -0.26 + 0.05 = -0.21, inside the body, so no gap shows where the two join.
  p.Paint(Paint::BottlePlastic)
      .Prism(Place({-0.26f + 0.05f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.12f, 0.08f, 0.12f}), 8,
             0.35f);
  p.Paint(Paint::BottleCap)
      .Prism(Place({-0.29f + 0.05f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.05f, 0.04f, 0.05f}), 8,
             1.0f);
  // At 0.125 across against the body's 0.12, the label stands just outside it; equal sizes would
  // make the surfaces coincide and flicker.
  p.Paint(Paint::ShirtSky)
      .Prism(Place({-0.06f, 0.05f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.125f, 0.1f, 0.125f}), 8, 1.0f);
  return p.FinishTemplate("Litter bottle");
}

Node& Can() {
  Prop p;
  p.Paint(Paint::CanRed)
      .Prism(Place({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.12f, 0.2f, 0.12f}), 10, 1.0f);
  p.Paint(Paint::CanSilver)
      .Prism(Place({0.0f, 0.2f, 0.0f}, Upright, {0.11f, 0.015f, 0.11f}), 10, 0.85f);
  // The body's radius is 0.06, so a thin box centred at z 0.061 shows on the front of the can.
  p.Paint(Paint::CanSilver).Box(Place({0.0f, 0.075f, 0.061f}, Upright, {0.05f, 0.08f, 0.005f}));
  return p.FinishTemplate("Litter can");
}

Node& FlatBag() {
  Prop p;
  MeshBuilder& bag = p.Paint(Paint::PlasticBag);
  bag.Lump(Place({0.0f, 0.03f, 0.0f}, Upright, {0.42f, 0.06f, 0.34f}), 41, 0.2f);
  // The two handles differ only in the sign of x and of the turn, which mirrors them across the
  // bag.
  bag.Box(Place({0.12f, 0.05f, 0.15f}, {0.0f, 20.0f, 0.0f}, {0.06f, 0.02f, 0.14f}));
  bag.Box(Place({-0.12f, 0.05f, 0.15f}, {0.0f, -20.0f, 0.0f}, {0.06f, 0.02f, 0.14f}));
  p.Paint(Paint::BagRecycled)
      .Box(Place({0.0f, 0.065f, 0.0f}, {0.0f, 15.0f, 0.0f}, {0.1f, 0.005f, 0.1f}));
  return p.FinishTemplate("Litter bag-flat");
}

Node& Cup() {
  Prop p;
  p.Paint(Paint::PaperWhite)
      .Prism(Place(glm::vec3(0.0f), Upright, {0.12f, 0.19f, 0.12f}), 10, 1.3f);
  // The cup widens by 1.3 from 0.12, so it is about 0.131 across at y 0.06 and 0.143 at y 0.12.
  // The sleeve goes from 0.138 to about 0.146 over that height and so stays outside it.
  p.Paint(Paint::Cardboard)
      .Prism(Place({0.0f, 0.06f, 0.0f}, Upright, {0.138f, 0.06f, 0.138f}), 10, 1.06f);
  p.Paint(Paint::CupLid)
      .Prism(Place({0.0f, 0.19f, 0.0f}, Upright, {0.165f, 0.03f, 0.165f}), 10, 0.85f);
  return p.FinishTemplate("Litter cup");
}

Node& Packet() {
  Prop p;
  p.Paint(Paint::PacketOrange)
      .Lump(Place({0.0f, 0.04f, 0.0f}, {0.0f, 30.0f, 0.0f}, {0.24f, 0.08f, 0.3f}), 43, 0.15f, 0);
  // Turned by the same 30 degrees as the packet, so the patch stays square to it.
  p.Paint(Paint::ShirtSun)
      .Box(Place({0.0f, 0.08f, 0.0f}, {0.0f, 30.0f, 0.0f}, {0.09f, 0.01f, 0.09f}));
  return p.FinishTemplate("Litter crisp packet");
}

Node& PaperBall() {
  Prop p;
  p.Paint(Paint::PaperWhite).Lump(Place({0.0f, 0.1f, 0.0f}, Upright, glm::vec3(0.2f)), 47, 0.3f);
  return p.FinishTemplate("Litter paper ball");
}

Node& Carton() {
  Prop p;
  // A box is placed by its centre: 0.22 tall at y 0.11 it reaches from the ground to 0.22, where
  // the roof begins.
  p.Paint(Paint::Cardboard).Box(Place({0.0f, 0.11f, 0.0f}, Upright, {0.14f, 0.22f, 0.14f}));
  p.Paint(Paint::Cardboard).Roof(Place({0.0f, 0.22f, 0.0f}, Upright, {0.14f, 0.05f, 0.14f}));
  p.Paint(Paint::ShirtSky).Box(Place({0.0f, 0.11f, 0.071f}, Upright, {0.1f, 0.1f, 0.004f}));
  return p.FinishTemplate("Litter juice carton");
}

Node& Battery() {
  Prop p;
  // Prisms are placed by their base, so each part starts where the one below ends: 0.5, then 0.5 +
  // 0.16 = 0.66, and the top is at 0.72. Changing one height means moving the parts above it.
  p.Paint(Paint::BatteryBody)
      .Prism(Place(glm::vec3(0.0f), Upright, {0.42f, 0.5f, 0.42f}), 12, 1.0f);
  p.Paint(Paint::BatteryCopper)
      .Prism(Place({0.0f, 0.5f, 0.0f}, Upright, {0.43f, 0.16f, 0.43f}), 12, 1.0f);
  p.Paint(Paint::CanSilver)
      .Prism(Place({0.0f, 0.66f, 0.0f}, Upright, {0.14f, 0.06f, 0.14f}), 8, 1.0f);
  // This bar and the next cross at the same centre to make a plus sign on the front.
  p.Paint(Paint::Sludge).Box(Place({0.0f, 0.3f, 0.215f}, Upright, {0.12f, 0.03f, 0.01f}));
  p.Paint(Paint::Sludge).Box(Place({0.0f, 0.3f, 0.215f}, Upright, {0.03f, 0.12f, 0.01f}));
  return p.FinishTemplate("Hazard battery");
}

Node& Drum() {
  Prop p;
  p.Paint(Paint::DrumYellow).Prism(Place(glm::vec3(0.0f), Upright, {0.6f, 0.95f, 0.6f}), 12, 1.0f);
  for (float y : {0.1f, 0.47f, 0.84f}) {
    p.Paint(Paint::DrumBand)
        .Prism(Place({0.0f, y, 0.0f}, Upright, {0.62f, 0.04f, 0.62f}), 12, 1.0f);
  }
  p.Paint(Paint::Sludge)
      .Lump(Place({0.12f, 0.96f, 0.05f}, Upright, {0.3f, 0.06f, 0.25f}), 51, 0.2f, 0);
  p.Paint(Paint::Sludge)
      .Lump(Place({0.3f, 0.7f, 0.06f}, Upright, {0.06f, 0.3f, 0.06f}), 52, 0.2f, 0);
  // Three sides make a triangle. The turn of -90 degrees about x points its thickness along -z,
  // from 0.31 back to the drum's radius of 0.30, so it lies flat against the front.
  p.Paint(Paint::DrumBand)
      .Prism(Place({0.0f, 0.3f, 0.31f}, {-90.0f, 0.0f, 0.0f}, {0.2f, 0.01f, 0.2f}), 3, 1.0f);
  return p.FinishTemplate("Hazard toxic drum");
}

Node& Pistol() {
  // Stands on its grip, oversized so it reads from far away; the track turns it.
  Prop p;
  p.Paint(Paint::GunMetal).Box(Place({0.0f, 0.5f, 0.1f}, Upright, {0.14f, 0.16f, 0.62f}));
  // Here +90 degrees about x points the prism along +z, so the muzzle runs from 0.4 to 0.54 and
  // starts just inside the box, which ends at 0.41.
  p.Paint(Paint::GunMetal)
      .Prism(Place({0.0f, 0.52f, 0.4f}, {90.0f, 0.0f, 0.0f}, {0.07f, 0.14f, 0.07f}), 8, 1.0f);
  // Tilted by 14 degrees, the grip still comes within 0.01 of the ground and reaches about 0.47 at
  // the top, well into the box above, whose underside is at 0.42.
  p.Paint(Paint::GunGrip)
      .Box(Place({0.0f, 0.24f, -0.12f}, {-14.0f, 0.0f, 0.0f}, {0.12f, 0.44f, 0.16f}));
  p.Paint(Paint::GunMetal)
      .Ring(Place({0.0f, 0.36f, 0.02f}, {0.0f, 0.0f, 90.0f}, {0.16f, 0.16f, 0.16f}), 10, 4, 0.12f);
  p.Paint(Paint::GunMetal).Box(Place({0.0f, 0.6f, -0.15f}, Upright, {0.05f, 0.05f, 0.06f}));
  return p.FinishTemplate("Hazard pistol");
}

Node& Tyre() {
  Prop p;
  p.Paint(Paint::Rubber)
      .Ring(Place({0.0f, 0.42f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.62f, 0.62f, 0.62f}), 16, 6, 0.26f);
  // The turn of -90 degrees about z sends +y to +x, so a hub 0.12 thick that starts at x -0.06
  // ends at +0.06, centred in the tyre.
  p.Paint(Paint::Metal)
      .Prism(Place({-0.06f, 0.42f, 0.0f}, {0.0f, 0.0f, -90.0f}, {0.34f, 0.12f, 0.34f}), 10, 1.0f);
  return p.FinishTemplate("Hazard old tyre");
}

Node& SprayCan() {
  Prop p;
  p.Paint(Paint::SprayRed).Prism(Place(glm::vec3(0.0f), Upright, {0.26f, 0.5f, 0.26f}), 10, 1.0f);
  p.Paint(Paint::CanSilver)
      .Prism(Place({0.0f, 0.5f, 0.0f}, Upright, {0.26f, 0.08f, 0.26f}), 10, 0.6f);
  p.Paint(Paint::PaperWhite)
      .Prism(Place({0.0f, 0.58f, 0.0f}, Upright, {0.07f, 0.06f, 0.07f}), 8, 1.0f);
  p.Paint(Paint::DrumYellow).Box(Place({0.0f, 0.25f, 0.13f}, Upright, {0.14f, 0.14f, 0.01f}));
  // The label box ends at z 0.135 and the triangle starts at 0.136, so it shows by 0.001; moving
  // either one can hide it.
  p.Paint(Paint::DrumBand)
      .Prism(Place({0.0f, 0.23f, 0.136f}, {-90.0f, 0.0f, 0.0f}, {0.09f, 0.005f, 0.09f}), 3, 1.0f);
  return p.FinishTemplate("Hazard pesticide spray");
}

Node& Rock(const char* name, Paint paint, int32_t seed, const glm::vec3& size, bool moss) {
  Prop p;
  // Set a little into the ground, as rocks are, but never deeper than a hand.
  p.Paint(paint).Lump(Place({0.0f, size.y * 0.55f, 0.0f}, Upright, size), seed, 0.22f);
  // The moss is sized and placed in proportion to the rock, so it follows any size: on the
  // boulder, 1.0 tall, it sits at y 0.82 and is 0.18 thick. It takes the next seed so that its
  // lumps do not repeat the rock's.
  if (moss) {
    p.Paint(Paint::Moss)
        .Lump(Place({0.05f, size.y * 0.82f, 0.0f}, Upright,
                    {size.x * 0.6f, size.y * 0.18f, size.z * 0.55f}),
              seed + 1, 0.2f, 0);
  }
  return p.FinishTemplate(name);
}

Node& TrafficCone() {
  Prop p;
  p.Paint(Paint::ConeOrange).Box(Place({0.0f, 0.03f, 0.0f}, Upright, {0.5f, 0.06f, 0.5f}));
  p.Paint(Paint::ConeOrange)
      .Prism(Place({0.0f, 0.06f, 0.0f}, Upright, {0.36f, 0.7f, 0.36f}), 10, 0.12f);
  // The cone narrows from 0.36 to 0.12 of that over 0.7. At y 0.36 it is about 0.224 across and at
  // 0.48 about 0.170, while the band goes from 0.245 to 0.196 and so stays outside.
  p.Paint(Paint::ReflectorWhite)
      .Prism(Place({0.0f, 0.36f, 0.0f}, Upright, {0.245f, 0.12f, 0.245f}), 10, 0.8f);
  return p.FinishTemplate("Urban traffic cone");
}

Node& Barrier() {
  Prop p;
  for (float x : {-0.55f, 0.55f}) {
    p.Paint(Paint::Metal).Box(Place({x, 0.45f, 0.0f}, Upright, {0.06f, 0.9f, 0.06f}));
    p.Paint(Paint::Metal).Box(Place({x, 0.02f, 0.0f}, Upright, {0.1f, 0.04f, 0.5f}));
  }
  for (int i = 0; i < 6; ++i) {
    const Paint stripe = i % 2 == 0 ? Paint::BarrierRed : Paint::ReflectorWhite;
    p.Paint(stripe).Box(Place({-0.5f + 0.2f * static_cast<float>(i) + 0.1f, 0.72f, 0.0f}, Upright,
                              {0.2f, 0.22f, 0.05f}));
  }
  p.Paint(Paint::ConeOrange).Ball(Place({-0.55f, 0.95f, 0.0f}, Upright, glm::vec3(0.1f)), 0);
  return p.FinishTemplate("Urban road barrier");
}

Node& Barrels() {
  Prop p;
  const glm::vec3 spots[3] = {{-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.05f}, {0.0f, 0.0f, -0.35f}};
  for (const glm::vec3& spot : spots) {
    p.Paint(Paint::ConeOrange).Prism(Place(spot, Upright, {0.5f, 0.82f, 0.5f}), 10, 0.96f);
    // The bands are 0.505 across and the barrel at most 0.5, so they show all round.
    for (float y : {0.25f, 0.55f}) {
      p.Paint(Paint::ReflectorWhite)
          .Prism(Place(spot + glm::vec3(0.0f, y, 0.0f), Upright, {0.505f, 0.08f, 0.505f}), 10,
                 0.99f);
    }
  }
  return p.FinishTemplate("Urban barrel cluster");
}

}  // namespace

// A braced list is evaluated from left to right, so the templates are also made in this order.
std::vector<Node*> BuildLitter() {
  return {&Bottle(), &Can(), &FlatBag(), &Cup(), &Packet(), &PaperBall(), &Carton()};
}

std::vector<Node*> BuildHazards() {
  return {&Battery(), &Drum(), &Pistol(), &Tyre(), &SprayCan()};
}

std::vector<Node*> BuildRocks() {
  return {
      &Rock("Rock boulder", Paint::RockGrey, 61, {1.3f, 1.0f, 1.1f}, true),
      &Rock("Rock sandstone", Paint::RockSand, 67, {1.4f, 0.75f, 1.0f}, false),
      &Rock("Rock crag", Paint::RockDark, 71, {0.9f, 1.5f, 0.9f}, false),
  };
}

std::vector<Node*> BuildUrbanObstacles() {
  return {&TrafficCone(), &Barrier(), &Barrels()};
}

// The position in the returned list is the obstacle style's index, so reordering or removing an
// entry changes which model a style gets.
std::vector<Node*> BuildObstacleStyles() {
  Prop bale;
  // Laid along x from -0.55 to 0.55; with a diameter of 1.0 and its axis at y 0.5, the bale rests
  // on the ground.
  bale.Paint(Paint::Hay)
      .Prism(Place({-0.55f, 0.5f, 0.0f}, {0.0f, 0.0f, -90.0f}, {1.0f, 1.1f, 1.0f}), 12, 1.0f);
  for (float x : {-0.25f, 0.25f}) {
    // A band is 0.04 wide and grows along +x from its base, so starting 0.02 early centres it on
    // x.
    bale.Paint(Paint::HayBand)
        .Prism(Place({x - 0.02f, 0.5f, 0.0f}, {0.0f, 0.0f, -90.0f}, {1.01f, 0.04f, 1.01f}), 12,
               1.0f);
  }

  Prop crates;
  // Crates are 0.7 cubes: the lower two are centred at 0.35 and the upper one at 0.7 + 0.35 =
  // 1.05.
  const glm::vec3 boxes[3] = {{-0.38f, 0.35f, 0.0f}, {0.38f, 0.35f, 0.0f}, {0.0f, 1.05f, 0.0f}};
  for (const glm::vec3& box : boxes) {
    // Only the upper crate lies above 1.0, so it alone is turned by 12 degrees; its plank below
    // must use the same test to stay aligned.
    crates.Paint(Paint::CrateWood)
        .Box(Place(box, {0.0f, box.y > 1.0f ? 12.0f : 0.0f, 0.0f}, glm::vec3(0.7f)));
    // A diagonal brace, 0.72 deep against the crate's 0.7, so it stands 0.01 out of both the front
    // and the back.
    crates.Paint(Paint::CratePlank)
        .Box(Place(box, {0.0f, box.y > 1.0f ? 12.0f : 0.0f, 45.0f}, {0.95f, 0.1f, 0.72f}));
  }

  Prop logs;
  const glm::vec3 ends[3] = {{0.0f, 0.25f, -0.28f}, {0.0f, 0.25f, 0.28f}, {0.0f, 0.7f, 0.0f}};
  for (const glm::vec3& end : ends) {
    logs.Paint(Paint::Bark)
        .Prism(Place(end - glm::vec3(0.7f, 0.0f, 0.0f), {0.0f, 0.0f, -90.0f}, {0.5f, 1.4f, 0.5f}),
               8, 1.0f);
    // The cut face sits where the bark ends, at +0.7, and is narrower, 0.46 against 0.5, which
    // leaves a rim of bark. Only this end gets one.
    logs.Paint(Paint::LogEnd)
        .Prism(
            Place(end + glm::vec3(0.7f, 0.0f, 0.0f), {0.0f, 0.0f, -90.0f}, {0.46f, 0.02f, 0.46f}),
            8, 1.0f);
  }

  Prop ice;
  ice.Paint(Paint::Ice).Lump(Place({0.0f, 0.55f, 0.0f}, Upright, {1.1f, 1.2f, 1.0f}), 79, 0.12f, 0);
  ice.Paint(Paint::PetalWhite)
      .Lump(Place({0.0f, 1.1f, 0.0f}, Upright, {0.7f, 0.15f, 0.6f}), 80, 0.15f, 0);

  return {
      &Rock("Obstacle plain rock", Paint::RockGrey, 83, {1.2f, 0.9f, 1.1f}, false),
      &bale.FinishTemplate("Obstacle hay bale"),
      &crates.FinishTemplate("Obstacle crate stack"),
      &logs.FinishTemplate("Obstacle log pile"),
      &ice.FinishTemplate("Obstacle ice block"),
  };
}

engine::Node& BuildThorn() {
  Prop p;
  p.Paint(Paint::ThornStem).Lump(Place({0.0f, 0.4f, 0.0f}, Upright, {1.0f, 0.8f, 0.9f}), 89, 0.25f);
  // The fixed seed gives the same bush on every build. Yaw is drawn before pitch for each spike,
  // so adding or reordering draws changes all the spikes after it.
  engine::SubtractiveRandom random(97);
  for (int i = 0; i < 16; ++i) {
    const float yaw = static_cast<float>(random.Next(360));
    const float pitch = 20.0f + static_cast<float>(random.Next(70));
    // A negative angle about x lifts the forward direction: pitch 20 gives -5 degrees, and pitch
    // 80 gives -65, where out.y is about 0.91.
    const glm::quat turn = engine::Euler(15.0f - pitch, yaw, 0.0f);  // level to steeply up
    const glm::vec3 out = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    // Roots lie on an ellipsoid with half sizes 0.42, 0.3 and 0.38, inside the bush's 0.5, 0.4 and
    // 0.45, so the spikes grow out of the foliage rather than float beside it.
    const glm::vec3 base = glm::vec3(0.0f, 0.4f, 0.0f) + out * glm::vec3(0.42f, 0.3f, 0.38f);
    // Point the spike's +y along its outward direction.
    p.Paint(Paint::ThornSpike)
        .Prism(Place(base, engine::FromToRotation({0, 1, 0}, out), {0.08f, 0.22f, 0.08f}), 4, 0.0f);
  }
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.3 radians put the last berry at 5.2, short of a full turn of about 6.28, so none
    // lands on the first.
    const float a = static_cast<float>(i) * 1.3f;
    p.Paint(Paint::Berry)
        .Ball(Place({0.42f * std::cos(a), 0.55f + 0.05f * static_cast<float>(i % 2),
                     0.38f * std::sin(a)},
                    Upright, glm::vec3(0.09f)),
              0);
  }
  return p.FinishTemplate("Thorn bush");
}

}  // namespace qor::art
