#pragma once
// The art set's materials: the shared paints its models are coloured with,
// one flat colour each, and the surface materials a catalogue hands to the
// game (road, soil, water, glows, the shield, the sky). Each names its
// shader and render state from the engine's vocabulary (material_shaders.h).

#include <string>

#include "engine/assets/material.h"
#include "engine/assets/material_shaders.h"
#include "engine/core/color.h"
#include "loadout/art_library.h"

namespace qor::art {

// The flat paints of the models. Each names one shared material.
enum class Paint {
  // People
  SkinFair,
  SkinTan,
  SkinBrown,
  SkinDeep,
  Eye,
  Blush,
  HairBlack,
  HairBrown,
  HairBlond,
  HairAuburn,
  HairGrey,
  ShirtLeaf,
  ShirtSky,
  ShirtCoral,
  ShirtSun,
  ShirtWhite,
  ShirtPlum,
  ShortsNavy,
  TrousersDenim,
  TrousersKhaki,
  TrousersCharcoal,
  ShoeWhite,
  ShoeRed,
  ShoeDark,
  Sock,
  CapRed,
  CapTeal,
  GeckoSuit,
  GeckoBelly,
  GeckoSpot,
  RobotShell,
  RobotJoint,
  RobotVisor,
  RobotAccent,
  // Carried things
  BagCanvas,
  BagJute,
  BagRecycled,
  BagDenim,
  BagStrap,
  PotClay,
  PotRim,
  SoilDark,
  Bark,
  LeafFresh,
  LeafDeep,
  // Track items
  BottlePlastic,
  BottleCap,
  CanRed,
  CanSilver,
  PaperWhite,
  Cardboard,
  CupLid,
  PlasticBag,
  PacketOrange,
  BatteryBody,
  BatteryCopper,
  DrumYellow,
  DrumBand,
  Sludge,
  GunMetal,
  GunGrip,
  Rubber,
  SprayRed,
  RockGrey,
  RockSand,
  RockDark,
  Moss,
  ConeOrange,
  ReflectorWhite,
  BarrierRed,
  Metal,
  ThornStem,
  ThornSpike,
  Berry,
  Hay,
  HayBand,
  CrateWood,
  CratePlank,
  Ice,
  LogEnd,
  // Animals
  DogFur,
  DogPatch,
  Nose,
  GooseWhite,
  Beak,
  GoatFur,
  Horn,
  Hoof,
  BunnyFur,
  PinkEar,
  HedgehogSpines,
  FoxFur,
  FurWhite,
  FrogGreen,
  FrogBelly,
  ShellGreen,
  ShellRim,
  PandaBlack,
  KittenGinger,
  DuckYellow,
  BirdBlue,
  BirdBelly,
  WingViolet,
  WingGold,
  PebbleGrey,
  OwlBrown,
  // Scenery
  BarkBirch,
  LeafOak,
  LeafPine,
  LeafBirch,
  Blossom,
  Apple,
  BushGreen,
  BushBloom,
  Hedge,
  WallCream,
  WallBrick,
  WallBlue,
  WallMint,
  RoofTile,
  RoofSlate,
  WindowGlass,
  WindowFrame,
  DoorWood,
  AwningRed,
  AwningWhite,
  GrassGreen,
  GrassLight,
  PetalRed,
  PetalYellow,
  PetalWhite,
  PetalViolet,
  FlowerHeart,
  LampPole,
  LampGreen,
  LampBulb,
  SignBlue,
  SignWhite,
  BinGreen,
  BinLid,
  CurbStone,
  Concrete,
  BenchWood,
  PedestalStone,
  EffectOrb,
};

// The shared material of a paint, made on first use for the process.
engine::MaterialPtr PaintMaterial(Paint paint);
// The colour a paint's material starts with.
engine::Color PaintColor(Paint paint);

// Surface materials of one catalogue. They are made anew for each catalogue
// because a run tints them in place (road, soil, water, sky).
struct SurfaceMaterials {
  engine::MaterialPtr road;           // asphalt
  engine::MaterialPtr soil;           // earth and grass verges
  engine::MaterialPtr water;          // "_Shore" 9.625 until a stage sets it
  engine::MaterialPtr stripe;         // lane dashes
  engine::MaterialPtr glow;           // soft additive particles
  engine::MaterialPtr danger;         // translucent warning red
  engine::MaterialPtr pitEarth;       // dark earth
  engine::MaterialPtr plantingGuide;  // glowing green arrow
  engine::MaterialPtr pavement;       // paving slabs
  engine::MaterialPtr lampGlow;       // warm additive halo
  engine::MaterialPtr shield;         // transparent bubble
  engine::MaterialPtr sky;            // "_Top" and "_Bottom" colours
  engine::MaterialPtr colorGrade;     // a gentle full-screen grade for the camera
};

SurfaceMaterials MakeSurfaceMaterials();

// Hands the catalogue its surface materials (all but the sky and the grade).
void GiveSurfaces(ArtLibrary& art, const SurfaceMaterials& surfaces);

// A transparent material: alpha blended, its colour's alpha below 1.
bool IsTransparent(const engine::Material& material);

}  // namespace qor::art
