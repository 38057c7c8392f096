/*
 * Turns paint names into shared materials and builds the separate surface materials of a
 * catalogue. A compile-time table gives each paint its name, colour, smoothness and glow flag, and
 * a static check ties the row order to the enum so that lookups can index it directly. Paint
 * materials are made on demand and kept in a slot of the current game, so models asking for one
 * paint get the same object. Surface materials are not kept here: each call makes a fresh set,
 * which the caller holds and passes on to the art library.
 */
#include "art/materials.h"

#include <array>
#include <cstddef>

#include "engine/core/game_context.h"

namespace qor::art {
namespace {

using engine::BlendMode;
using engine::Color;
using engine::CullMode;
using engine::EmissionKeyword;
namespace shaders = engine::shaders;
using engine::Material;
using engine::MaterialPtr;

struct PaintEntry {
  Paint paint;
  const char* name;
  Color color;
  float smoothness = 0.15f;  // 0 matte .. 1 mirror
  bool glows = false;        // emissive in its own colour
};

// A row's position is its lookup index, so a new paint needs its row at the same place here as in
// the enum. The array takes its length from the number of rows, and PaintMaterials takes its
// length from this array, so neither has a size to update by hand.
constexpr std::array Paints = {
    PaintEntry{Paint::SkinFair, "Skin fair", {0.98f, 0.8f, 0.68f, 1}},
    PaintEntry{Paint::SkinTan, "Skin tan", {0.87f, 0.63f, 0.45f, 1}},
    PaintEntry{Paint::SkinBrown, "Skin brown", {0.62f, 0.41f, 0.27f, 1}},
    PaintEntry{Paint::SkinDeep, "Skin deep", {0.4f, 0.26f, 0.17f, 1}},
    PaintEntry{Paint::Eye, "Eye", {0.08f, 0.07f, 0.1f, 1}, 0.8f},
    PaintEntry{Paint::Blush, "Blush", {0.96f, 0.55f, 0.55f, 1}},
    PaintEntry{Paint::HairBlack, "Hair black", {0.1f, 0.09f, 0.1f, 1}, 0.35f},
    PaintEntry{Paint::HairBrown, "Hair brown", {0.36f, 0.22f, 0.12f, 1}, 0.3f},
    PaintEntry{Paint::HairBlond, "Hair blond", {0.93f, 0.78f, 0.42f, 1}, 0.3f},
    PaintEntry{Paint::HairAuburn, "Hair auburn", {0.62f, 0.24f, 0.1f, 1}, 0.3f},
    PaintEntry{Paint::HairGrey, "Hair grey", {0.72f, 0.72f, 0.74f, 1}, 0.3f},
    PaintEntry{Paint::ShirtLeaf, "Shirt leaf", {0.3f, 0.7f, 0.32f, 1}},
    PaintEntry{Paint::ShirtSky, "Shirt sky", {0.32f, 0.62f, 0.92f, 1}},
    PaintEntry{Paint::ShirtCoral, "Shirt coral", {0.98f, 0.45f, 0.4f, 1}},
    PaintEntry{Paint::ShirtSun, "Shirt sun", {0.99f, 0.8f, 0.2f, 1}},
    PaintEntry{Paint::ShirtWhite, "Shirt white", {0.95f, 0.95f, 0.92f, 1}},
    PaintEntry{Paint::ShirtPlum, "Shirt plum", {0.55f, 0.3f, 0.62f, 1}},
    PaintEntry{Paint::ShortsNavy, "Shorts navy", {0.15f, 0.2f, 0.38f, 1}},
    PaintEntry{Paint::TrousersDenim, "Trousers denim", {0.25f, 0.38f, 0.6f, 1}},
    PaintEntry{Paint::TrousersKhaki, "Trousers khaki", {0.7f, 0.62f, 0.42f, 1}},
    PaintEntry{Paint::TrousersCharcoal, "Trousers charcoal", {0.22f, 0.23f, 0.26f, 1}},
    PaintEntry{Paint::ShoeWhite, "Shoe white", {0.96f, 0.96f, 0.96f, 1}, 0.4f},
    PaintEntry{Paint::ShoeRed, "Shoe red", {0.88f, 0.18f, 0.16f, 1}, 0.4f},
    PaintEntry{Paint::ShoeDark, "Shoe dark", {0.16f, 0.14f, 0.13f, 1}, 0.4f},
    PaintEntry{Paint::Sock, "Sock", {0.98f, 0.98f, 0.98f, 1}},
    PaintEntry{Paint::CapRed, "Cap red", {0.86f, 0.2f, 0.18f, 1}},
    PaintEntry{Paint::CapTeal, "Cap teal", {0.12f, 0.6f, 0.6f, 1}},
    PaintEntry{Paint::GeckoSuit, "Gecko suit", {0.36f, 0.72f, 0.28f, 1}, 0.35f},
    PaintEntry{Paint::GeckoBelly, "Gecko belly", {0.86f, 0.9f, 0.5f, 1}, 0.35f},
    PaintEntry{Paint::GeckoSpot, "Gecko spot", {0.98f, 0.62f, 0.2f, 1}, 0.35f},
    PaintEntry{Paint::RobotShell, "Robot shell", {0.93f, 0.95f, 0.97f, 1}, 0.6f},
    PaintEntry{Paint::RobotJoint, "Robot joint", {0.25f, 0.28f, 0.32f, 1}, 0.5f},
    PaintEntry{Paint::RobotVisor, "Robot visor", {0.2f, 0.9f, 0.95f, 1}, 0.9f, true},
    PaintEntry{Paint::RobotAccent, "Robot accent", {1.0f, 0.55f, 0.15f, 1}, 0.5f},
    PaintEntry{Paint::BagCanvas, "Bag canvas", {0.9f, 0.84f, 0.7f, 1}},
    PaintEntry{Paint::BagJute, "Bag jute", {0.74f, 0.6f, 0.38f, 1}},
    PaintEntry{Paint::BagRecycled, "Bag recycled", {0.28f, 0.62f, 0.42f, 1}},
    PaintEntry{Paint::BagDenim, "Bag denim", {0.3f, 0.42f, 0.64f, 1}},
    PaintEntry{Paint::BagStrap, "Bag strap", {0.45f, 0.28f, 0.16f, 1}, 0.3f},
    PaintEntry{Paint::PotClay, "Pot clay", {0.8f, 0.43f, 0.26f, 1}},
    PaintEntry{Paint::PotRim, "Pot rim", {0.7f, 0.35f, 0.2f, 1}},
    PaintEntry{Paint::SoilDark, "Soil dark", {0.3f, 0.2f, 0.13f, 1}},
    PaintEntry{Paint::Bark, "Bark", {0.45f, 0.3f, 0.19f, 1}},
    PaintEntry{Paint::LeafFresh, "Leaf fresh", {0.45f, 0.8f, 0.3f, 1}},
    PaintEntry{Paint::LeafDeep, "Leaf deep", {0.22f, 0.58f, 0.25f, 1}},
    PaintEntry{Paint::BottlePlastic, "Bottle plastic", {0.7f, 0.88f, 0.95f, 1}, 0.8f},
    PaintEntry{Paint::BottleCap, "Bottle cap", {0.15f, 0.4f, 0.85f, 1}, 0.4f},
    PaintEntry{Paint::CanRed, "Can red", {0.85f, 0.12f, 0.15f, 1}, 0.7f},
    PaintEntry{Paint::CanSilver, "Can silver", {0.8f, 0.82f, 0.85f, 1}, 0.8f},
    PaintEntry{Paint::PaperWhite, "Paper white", {0.96f, 0.95f, 0.9f, 1}},
    PaintEntry{Paint::Cardboard, "Cardboard", {0.72f, 0.55f, 0.35f, 1}},
    PaintEntry{Paint::CupLid, "Cup lid", {0.3f, 0.2f, 0.15f, 1}, 0.3f},
    PaintEntry{Paint::PlasticBag, "Plastic bag", {0.92f, 0.93f, 0.96f, 1}, 0.5f},
    PaintEntry{Paint::PacketOrange, "Packet orange", {1.0f, 0.6f, 0.1f, 1}, 0.6f},
    PaintEntry{Paint::BatteryBody, "Battery body", {0.12f, 0.12f, 0.14f, 1}, 0.5f},
    PaintEntry{Paint::BatteryCopper, "Battery copper", {0.9f, 0.55f, 0.2f, 1}, 0.7f},
    PaintEntry{Paint::DrumYellow, "Drum yellow", {0.98f, 0.78f, 0.1f, 1}, 0.4f},
    PaintEntry{Paint::DrumBand, "Drum band", {0.15f, 0.15f, 0.16f, 1}, 0.4f},
    PaintEntry{Paint::Sludge, "Sludge", {0.45f, 0.95f, 0.2f, 1}, 0.9f, true},
    PaintEntry{Paint::GunMetal, "Gun metal", {0.2f, 0.21f, 0.24f, 1}, 0.6f},
    PaintEntry{Paint::GunGrip, "Gun grip", {0.38f, 0.24f, 0.15f, 1}, 0.3f},
    PaintEntry{Paint::Rubber, "Rubber", {0.13f, 0.13f, 0.14f, 1}, 0.2f},
    PaintEntry{Paint::SprayRed, "Spray red", {0.9f, 0.2f, 0.25f, 1}, 0.6f},
    PaintEntry{Paint::RockGrey, "Rock grey", {0.56f, 0.56f, 0.58f, 1}, 0.05f},
    PaintEntry{Paint::RockSand, "Rock sand", {0.78f, 0.7f, 0.55f, 1}, 0.05f},
    PaintEntry{Paint::RockDark, "Rock dark", {0.38f, 0.37f, 0.4f, 1}, 0.05f},
    PaintEntry{Paint::Moss, "Moss", {0.38f, 0.6f, 0.25f, 1}, 0.05f},
    PaintEntry{Paint::ConeOrange, "Cone orange", {1.0f, 0.45f, 0.08f, 1}, 0.4f},
    PaintEntry{Paint::ReflectorWhite, "Reflector white", {0.97f, 0.97f, 0.97f, 1}, 0.6f},
    PaintEntry{Paint::BarrierRed, "Barrier red", {0.88f, 0.15f, 0.12f, 1}, 0.4f},
    PaintEntry{Paint::Metal, "Metal", {0.6f, 0.62f, 0.65f, 1}, 0.7f},
    PaintEntry{Paint::ThornStem, "Thorn stem", {0.3f, 0.35f, 0.18f, 1}},
    PaintEntry{Paint::ThornSpike, "Thorn spike", {0.85f, 0.8f, 0.62f, 1}},
    PaintEntry{Paint::Berry, "Berry", {0.62f, 0.1f, 0.3f, 1}, 0.7f},
    PaintEntry{Paint::Hay, "Hay", {0.93f, 0.8f, 0.4f, 1}},
    PaintEntry{Paint::HayBand, "Hay band", {0.6f, 0.35f, 0.18f, 1}},
    PaintEntry{Paint::CrateWood, "Crate wood", {0.78f, 0.6f, 0.38f, 1}},
    PaintEntry{Paint::CratePlank, "Crate plank", {0.58f, 0.42f, 0.25f, 1}},
    PaintEntry{Paint::Ice, "Ice", {0.7f, 0.9f, 1.0f, 1}, 0.9f},
    PaintEntry{Paint::LogEnd, "Log end", {0.9f, 0.75f, 0.5f, 1}},
    PaintEntry{Paint::DogFur, "Dog fur", {0.82f, 0.6f, 0.36f, 1}},
    PaintEntry{Paint::DogPatch, "Dog patch", {0.98f, 0.95f, 0.88f, 1}},
    PaintEntry{Paint::Nose, "Nose", {0.12f, 0.1f, 0.1f, 1}, 0.8f},
    PaintEntry{Paint::GooseWhite, "Goose white", {0.97f, 0.97f, 0.95f, 1}},
    PaintEntry{Paint::Beak, "Beak", {1.0f, 0.6f, 0.12f, 1}, 0.4f},
    PaintEntry{Paint::GoatFur, "Goat fur", {0.9f, 0.88f, 0.84f, 1}},
    PaintEntry{Paint::Horn, "Horn", {0.5f, 0.42f, 0.34f, 1}, 0.4f},
    PaintEntry{Paint::Hoof, "Hoof", {0.25f, 0.2f, 0.18f, 1}, 0.3f},
    PaintEntry{Paint::BunnyFur, "Bunny fur", {0.96f, 0.94f, 0.92f, 1}},
    PaintEntry{Paint::PinkEar, "Pink ear", {0.98f, 0.7f, 0.75f, 1}},
    PaintEntry{Paint::HedgehogSpines, "Hedgehog spines", {0.42f, 0.3f, 0.2f, 1}},
    PaintEntry{Paint::FoxFur, "Fox fur", {0.95f, 0.45f, 0.12f, 1}},
    PaintEntry{Paint::FurWhite, "Fur white", {0.98f, 0.97f, 0.95f, 1}},
    PaintEntry{Paint::FrogGreen, "Frog green", {0.4f, 0.78f, 0.25f, 1}, 0.6f},
    PaintEntry{Paint::FrogBelly, "Frog belly", {0.9f, 0.95f, 0.6f, 1}, 0.6f},
    PaintEntry{Paint::ShellGreen, "Shell green", {0.3f, 0.5f, 0.28f, 1}, 0.4f},
    PaintEntry{Paint::ShellRim, "Shell rim", {0.8f, 0.7f, 0.4f, 1}, 0.4f},
    PaintEntry{Paint::PandaBlack, "Panda black", {0.14f, 0.14f, 0.15f, 1}},
    PaintEntry{Paint::KittenGinger, "Kitten ginger", {0.96f, 0.65f, 0.3f, 1}},
    PaintEntry{Paint::DuckYellow, "Duck yellow", {1.0f, 0.88f, 0.3f, 1}},
    PaintEntry{Paint::BirdBlue, "Bird blue", {0.25f, 0.5f, 0.9f, 1}},
    PaintEntry{Paint::BirdBelly, "Bird belly", {0.98f, 0.85f, 0.7f, 1}},
    PaintEntry{Paint::WingViolet, "Wing violet", {0.62f, 0.4f, 0.95f, 1}, 0.5f},
    PaintEntry{Paint::WingGold, "Wing gold", {1.0f, 0.8f, 0.25f, 1}, 0.5f},
    PaintEntry{Paint::PebbleGrey, "Pebble grey", {0.66f, 0.68f, 0.7f, 1}, 0.2f},
    PaintEntry{Paint::OwlBrown, "Owl brown", {0.55f, 0.4f, 0.28f, 1}},
    PaintEntry{Paint::BarkBirch, "Bark birch", {0.93f, 0.92f, 0.88f, 1}},
    PaintEntry{Paint::LeafOak, "Leaf oak", {0.33f, 0.66f, 0.27f, 1}},
    PaintEntry{Paint::LeafPine, "Leaf pine", {0.16f, 0.45f, 0.3f, 1}},
    PaintEntry{Paint::LeafBirch, "Leaf birch", {0.6f, 0.8f, 0.3f, 1}},
    PaintEntry{Paint::Blossom, "Blossom", {0.98f, 0.72f, 0.82f, 1}},
    PaintEntry{Paint::Apple, "Apple", {0.88f, 0.16f, 0.15f, 1}, 0.6f},
    PaintEntry{Paint::BushGreen, "Bush green", {0.3f, 0.6f, 0.28f, 1}},
    PaintEntry{Paint::BushBloom, "Bush bloom", {0.85f, 0.45f, 0.85f, 1}},
    PaintEntry{Paint::Hedge, "Hedge", {0.2f, 0.48f, 0.22f, 1}},
    PaintEntry{Paint::WallCream, "Wall cream", {0.96f, 0.9f, 0.76f, 1}},
    PaintEntry{Paint::WallBrick, "Wall brick", {0.75f, 0.38f, 0.3f, 1}},
    PaintEntry{Paint::WallBlue, "Wall blue", {0.55f, 0.7f, 0.85f, 1}},
    PaintEntry{Paint::WallMint, "Wall mint", {0.65f, 0.88f, 0.75f, 1}},
    PaintEntry{Paint::RoofTile, "Roof tile", {0.78f, 0.36f, 0.24f, 1}},
    PaintEntry{Paint::RoofSlate, "Roof slate", {0.33f, 0.36f, 0.42f, 1}},
    PaintEntry{Paint::WindowGlass, "Window glass", {0.6f, 0.82f, 0.95f, 1}, 0.95f, true},
    PaintEntry{Paint::WindowFrame, "Window frame", {0.98f, 0.98f, 0.96f, 1}},
    PaintEntry{Paint::DoorWood, "Door wood", {0.5f, 0.3f, 0.2f, 1}, 0.3f},
    PaintEntry{Paint::AwningRed, "Awning red", {0.9f, 0.25f, 0.25f, 1}},
    PaintEntry{Paint::AwningWhite, "Awning white", {0.98f, 0.96f, 0.94f, 1}},
    PaintEntry{Paint::GrassGreen, "Grass green", {0.35f, 0.7f, 0.25f, 1}},
    PaintEntry{Paint::GrassLight, "Grass light", {0.55f, 0.82f, 0.32f, 1}},
    PaintEntry{Paint::PetalRed, "Petal red", {0.95f, 0.25f, 0.3f, 1}},
    PaintEntry{Paint::PetalYellow, "Petal yellow", {1.0f, 0.85f, 0.2f, 1}},
    PaintEntry{Paint::PetalWhite, "Petal white", {0.99f, 0.98f, 0.96f, 1}},
    PaintEntry{Paint::PetalViolet, "Petal violet", {0.6f, 0.42f, 0.9f, 1}},
    PaintEntry{Paint::FlowerHeart, "Flower heart", {1.0f, 0.75f, 0.1f, 1}},
    PaintEntry{Paint::LampPole, "Lamp pole", {0.24f, 0.26f, 0.3f, 1}, 0.5f},
    PaintEntry{Paint::LampGreen, "Lamp green", {0.15f, 0.35f, 0.28f, 1}, 0.5f},
    PaintEntry{Paint::LampBulb, "Lamp bulb", {1.0f, 0.88f, 0.6f, 1}, 0.9f, true},
    PaintEntry{Paint::SignBlue, "Sign blue", {0.12f, 0.38f, 0.75f, 1}, 0.5f},
    PaintEntry{Paint::SignWhite, "Sign white", {0.98f, 0.98f, 0.98f, 1}, 0.5f},
    PaintEntry{Paint::BinGreen, "Bin green", {0.2f, 0.5f, 0.35f, 1}, 0.4f},
    PaintEntry{Paint::BinLid, "Bin lid", {0.3f, 0.32f, 0.35f, 1}, 0.5f},
    PaintEntry{Paint::CurbStone, "Curb stone", {0.74f, 0.74f, 0.72f, 1}, 0.05f},
    PaintEntry{Paint::Concrete, "Concrete", {0.82f, 0.8f, 0.76f, 1}, 0.05f},
    PaintEntry{Paint::BenchWood, "Bench wood", {0.72f, 0.5f, 0.3f, 1}, 0.2f},
    PaintEntry{Paint::PedestalStone, "Pedestal stone", {0.85f, 0.84f, 0.86f, 1}, 0.3f},
    PaintEntry{Paint::EffectOrb, "Effect orb", {0.9f, 1.0f, 0.95f, 1}, 0.9f, true},
};

// Runs at compile time through the assertion below, so a swapped, doubled or skipped row stops the
// build instead of giving models the wrong colour.
constexpr bool PaintsInEnumOrder() {
  for (size_t i = 0; i < Paints.size(); ++i) {
    // With two neighbouring rows swapped, say Eye and Blush, row 4 would hold paint number 5 and
    // the check would fail there.
    if (static_cast<size_t>(Paints[i].paint) != i) return false;
  }
  // The loop alone can't notice rows absent from the end: without the EffectOrb row the others
  // would still match their positions, but the table would be one short. EffectOrb stands here as
  // the last enumerator, so adding a paint after it means changing this line too.
  return static_cast<size_t>(Paint::EffectOrb) + 1 == Paints.size();
}
static_assert(PaintsInEnumOrder(), "the paint table lists every Paint once, in enum order");

// Because the table follows the enum, the paint's number is its row: SkinFair is row 0 and Blush
// row 5. The returned reference points into the constant table, so it stays valid for the whole
// run.
const PaintEntry& Entry(Paint paint) {
  const auto index = static_cast<size_t>(paint);
  // Only a value cast from some other number can get this far out of range. A negative one turns
  // into a very large size_t, so this single comparison rejects it as well.
  if (index >= Paints.size()) throw std::out_of_range("no such paint");
  return Paints[index];
}

// Sets just the name, shader and main colour; smoothness, blending, culling and keywords keep the
// Material defaults until the caller sets them.
MaterialPtr MakeMaterial(std::string name, const char* shader, Color color) {
  auto material = std::make_shared<Material>(std::move(name), shader);
  material->SetMainColor(color);
  return material;
}

// The current game's one material per paint.
struct PaintMaterials {
  // The pointers start out null and are filled one by one by PaintMaterial, at the same index as
  // the paint's row in the table.
  std::array<MaterialPtr, Paints.size()> paints;
};

}  // namespace

// Reads the table and not the material, so it creates nothing, and its answer doesn't follow a
// later change to the shared material's colour.
engine::Color PaintColor(Paint paint) {
  return Entry(paint).color;
}

// The caller gets the shared object itself, so changing its colour or smoothness changes every
// model drawn with this paint. Code that needs its own tint has to use a material of its own.
engine::MaterialPtr PaintMaterial(Paint paint) {
  std::array<MaterialPtr, Paints.size()>& materials =
      engine::CurrentGame().Slot<PaintMaterials>().paints;
  // This lookup comes before the array access because it throws on an unknown paint, while the
  // plain index on the next line has no bounds check.
  const PaintEntry& entry = Entry(paint);
  // A reference into the game's slot, not a copy of the pointer: the assignment below is what
  // stores the new material for later calls.
  MaterialPtr& material = materials[static_cast<size_t>(paint)];
  // Made again if someone destroyed it, like the engine's shared meshes.
  if (!engine::IsLive(material)) {
    // A remade material starts again from the table values, so earlier changes to the old one are
    // lost, and holders of the old pointer are not switched over to the new one.
    material = MakeMaterial(entry.name, shaders::Lit, entry.color);
    material->SetFloat("_Smoothness", entry.smoothness);
    if (entry.glows) {
      material->EnableKeyword(EmissionKeyword);
      const Color c = entry.color;
      // The glow is the paint's own colour at 45 percent, with alpha kept at 1. The robot visor's
      // (0.2, 0.9, 0.95) gives an emission of (0.09, 0.405, 0.4275).
      material->SetColor("_EmissionColor", {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1});
    }
  }
  return material;
}

// Two calls give two independent sets, so tinting the road of one leaves the other as it was. The
// caller has to keep the returned struct at least until it has taken the sky and the colour grade
// from it, since GiveSurfaces doesn't pass those on.
SurfaceMaterials MakeSurfaceMaterials() {
  SurfaceMaterials surfaces;
  surfaces.road = MakeMaterial("Road asphalt", shaders::Ground, {0.27f, 0.28f, 0.31f, 1});
  surfaces.road->SetFloat("_Smoothness", 0.1f);
  surfaces.soil = MakeMaterial("Soil", shaders::Ground, {0.42f, 0.62f, 0.3f, 1});
  surfaces.soil->SetFloat("_Smoothness", 0.0f);

  surfaces.water = MakeMaterial("Water", shaders::Water, {0.2f, 0.55f, 0.78f, 0.9f});
  surfaces.water->SetColor("_FoamColor", {0.92f, 0.97f, 1.0f, 1});
  surfaces.water->SetFloat("_Shore", 9.625f);  // the river verge's outer edge
  surfaces.water->SetFloat("_WaveSpeed", 0.6f);
  surfaces.water->SetFloat("_Smoothness", 0.9f);

  surfaces.stripe = MakeMaterial("Lane stripe", shaders::Unlit, {0.97f, 0.96f, 0.9f, 1});

  surfaces.glow = MakeMaterial("Soft glow", shaders::Glow, {1, 1, 1, 1});
  // Additive blending adds the glow to what is already drawn behind it, so overlapping particles
  // grow brighter and never darken the picture.
  surfaces.glow->SetBlendMode(BlendMode::Additive);
  surfaces.glow->SetFloat("_Softness", 0.8f);  // 0 hard disc .. 1 fades from the centre
  surfaces.glow->SetCulling(CullMode::Off);

  // Both the alpha of 0.55 and the AlphaBlend mode are needed for IsTransparent to accept this
  // material; raising the alpha to 1 would make it count as opaque.
  surfaces.danger = MakeMaterial("Danger footprint", shaders::Transparent, {1.0f, 0.2f, 0.12f, 0.55f});
  surfaces.danger->SetBlendMode(BlendMode::AlphaBlend);
  surfaces.danger->EnableKeyword(EmissionKeyword);
  surfaces.danger->SetColor("_EmissionColor", {0.6f, 0.08f, 0.04f, 1});

  surfaces.pitEarth = MakeMaterial("Pit earth", shaders::Lit, {0.36f, 0.24f, 0.15f, 1});
  surfaces.pitEarth->SetFloat("_Smoothness", 0.0f);
  // With back faces culled, someone looking down into the pit would see through the near side of
  // those walls instead of seeing earth.
  surfaces.pitEarth->SetCulling(CullMode::Off);  // the funnel's walls are wound facing out

  surfaces.plantingGuide = MakeMaterial("Planting guide", shaders::Unlit, {0.35f, 1.0f, 0.3f, 1});
  surfaces.plantingGuide->EnableKeyword(EmissionKeyword);
  surfaces.plantingGuide->SetColor("_EmissionColor", {0.2f, 0.8f, 0.15f, 1});
  surfaces.plantingGuide->SetCulling(CullMode::Off);  // turned to look away from the camera

  surfaces.pavement = MakeMaterial("Pavement", shaders::Ground, {0.7f, 0.69f, 0.66f, 1});
  // At 0.7, a stretch of pavement 7 units long shows ten slabs.
  surfaces.pavement->SetFloat("_TileSize", 0.7f);  // units between slab joints

  surfaces.lampGlow = MakeMaterial("Lamp glow", shaders::Glow, {1.0f, 0.82f, 0.5f, 0.85f});
  surfaces.lampGlow->SetBlendMode(BlendMode::Additive);
  // Softer than the particle glow, which uses 0.8: at 1 the halo has no solid core and starts to
  // fade right at its centre.
  surfaces.lampGlow->SetFloat("_Softness", 1.0f);
  surfaces.lampGlow->SetCulling(CullMode::Off);  // turned to look away from the camera

  // The low alpha of 0.28 keeps whatever is inside the bubble visible, and together with
  // AlphaBlend it makes IsTransparent true here too.
  surfaces.shield = MakeMaterial("Leaf shield", shaders::Transparent, {0.45f, 0.95f, 0.75f, 0.28f});
  surfaces.shield->SetBlendMode(BlendMode::AlphaBlend);
  surfaces.shield->EnableKeyword(EmissionKeyword);
  surfaces.shield->SetColor("_EmissionColor", {0.1f, 0.35f, 0.3f, 1});
  surfaces.shield->SetFloat("_RimPower", 2.5f);  // brighter toward the outline

  // The main colour is left white because the sky's look is held in the two named colours below; a
  // tint of the sky belongs in those.
  surfaces.sky = MakeMaterial("Sky", shaders::Sky, {1, 1, 1, 1});
  surfaces.sky->SetColor("_Top", {0.36f, 0.62f, 0.95f, 1});
  surfaces.sky->SetColor("_Bottom", {0.8f, 0.9f, 0.98f, 1});

  surfaces.colorGrade = MakeMaterial("Colour grade", shaders::ColorGrade, {1, 1, 1, 1});
  surfaces.colorGrade->SetFloat("_Saturation", 1.08f);
  surfaces.colorGrade->SetFloat("_Contrast", 1.04f);
  surfaces.colorGrade->SetFloat("_Vignette", 0.18f);
  return surfaces;
}

// Additive materials don't count, even with an alpha below 1: the lamp glow at 0.85 gives false,
// while the shield at 0.28 gives true. The present main colour is read on each call, so the answer
// can change when a material is recoloured.
bool IsTransparent(const engine::Material& material) {
  return material.Blend() == BlendMode::AlphaBlend && material.MainColor().a < 1.0f;
}

// A new surface needs three edits to reach the game: a field in SurfaceMaterials, its setup in
// MakeSurfaceMaterials and a line here.
void GiveSurfaces(ArtLibrary& art, const SurfaceMaterials& surfaces) {
  art.road = surfaces.road;
  art.soil = surfaces.soil;
  art.water = surfaces.water;
  art.stripe = surfaces.stripe;
  art.glow = surfaces.glow;
  art.danger = surfaces.danger;
  art.pitEarth = surfaces.pitEarth;
  art.plantingGuide = surfaces.plantingGuide;
  art.pavement = surfaces.pavement;
  art.lampGlow = surfaces.lampGlow;
  // The one field whose name differs between the two structs.
  art.shieldMaterial = surfaces.shield;
}

}  // namespace qor::art
