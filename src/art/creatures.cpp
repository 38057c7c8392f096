/*
 * Builds animal templates from simple painted solids hung on small trees of bones. A shape struct
 * holds an animal's proportions, paints and part choices; BuildQuadruped or BuildBirdShape turns
 * it into joints, attaches finished Props to them and puts an Animator with a single-state
 * controller on the root. The butterfly has a small rig of its own, and the pebble has none. Bones
 * and clips meet through bone names, so a joint and the gait that moves it must be given the same
 * string. Throughout, +z is forward, +y is up and negative x is the left side.
 */
#include "art/creatures.h"

#include <string>

#include "art/animation_clips.h"
#include "art/materials.h"
#include "art/model_kit.h"
#include "engine/animation/animator.h"

namespace qor::art {
namespace {

using engine::Node;

// Horns also brings a pair of sideways ears, and together with a Stub tail it switches the feet to
// the detail paint.
enum class Ears { None, Pointy, Floppy, Long, Round, Horns };
enum class Tail { None, Stub, Long, Bushy };
// Spines and Shell add to the trunk alone, while Patches also recolours the legs and round ears
// and puts patches round the eyes.
enum class Extra { None, Spines, Shell, Patches };

// Bone names of a four-legged rig.
struct QuadrupedNames {
  // Parent of both hips and chest, so moving this one bone carries the whole animal; the gait
  // receives it as its hips.
  const char* body;
  const char* hips;
  const char* chest;
  const char* neck;
  const char* head;
  // Front pair first, left before right: BuildQuadruped hangs entries 0 and 1 on the chest and
  // entries 2 and 3 on the hips.
  const char* legs[4];
  // Used only when the shape has a tail; otherwise no such bone is created.
  const char* tail;
};

constexpr QuadrupedNames NamedBones = {
    "Body", "Hips", "Chest",
    "Neck", "Head", {"FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg"},
    "Tail"};
// Numbered as an exported armature would be: the hips and head by number.
constexpr QuadrupedNames NumberedBones = {
    "Bone",     "Bone.001", "Bone.002",
    "Bone.004", "Bone.003", {"Bone.005", "Bone.006", "Bone.007", "Bone.008"},
    "Bone.009"};

// Plain data that is copied and adjusted before building. The first four members are filled by
// position, and since the three paints share one type, swapping them would still compile.
struct QuadrupedShape {
  // Names the template and its controller, and with " Trot" added, the clip.
  const char* name;
  Paint fur;
  Paint accent;             // belly, muzzle and tail tip
  Paint detail;             // nose, hooves, horns, spines, shell
  float hipHeight = 0.3f;   // body centre above the ground
  float bodyLength = 0.4f;  // nose-to-tail length of the body
  float bodyWidth = 0.22f;
  float bodyDepth = 0.22f;  // top to bottom
  float legWidth = 0.07f;
  // Split in two: half lifts the neck joint above the chest, half lifts the head above the neck.
  float neckRise = 0.12f;
  float neckForward = 0.06f;
  float headSize = 0.22f;
  // Added to the muzzle's depth as a length, not as a share of headSize, so zero still leaves a
  // muzzle 0.35 head sizes deep.
  float snout = 0.08f;
  Ears ears = Ears::Pointy;
  Tail tail = Tail::Stub;
  Extra extra = Extra::None;
  float period = 0.45f;
  float swing = 28.0f;
  bool hop = false;
  // Dereferenced as soon as building starts, so it must not be null; both name tables are
  // constants that outlive any shape.
  const QuadrupedNames* names = &NamedBones;
};

// Creates a bone in the same scene as its parent. The offset is in the parent's space, so child
// joints add up along the chain.
Node& Joint(Node& parent, const char* name, const glm::vec3& offset) {
  Node& node = parent.GetScene().CreateNode(name, &parent);
  node.SetLocalPosition(offset);
  return node;
}

// Adds a mirrored pair of eyes to a Prop the caller is still building; the caller finishes it.
// Sizes are in the Prop's own space.
void AddEyes(Prop& prop, float x, float y, float z, float size) {
  for (float side : {-1.0f, 1.0f}) {
    prop.Paint(Paint::Eye)
        .Ball(Place({x * side, y, z}, glm::vec3(0.0f), {size, size * 1.15f, size * 0.6f}), 0);
    // The glint's sideways shift is not multiplied by side, so both eyes catch the light on the
    // same side. Its forward shift of 0.3 sizes is half the eye's depth of 0.6, which puts it on
    // the front surface.
    prop.Paint(Paint::PetalWhite)
        .Ball(Place({x * side + 0.2f * size, y + 0.25f * size, z + 0.3f * size}, glm::vec3(0.0f),
                    glm::vec3(size * 0.3f)),
              0);
  }
}

// Works down the rig from body to head, then legs and tail, and adds the animator last, when the
// bones its clip names are in place.
Node& BuildQuadruped(const QuadrupedShape& shape) {
  const QuadrupedNames& names = *shape.names;
  Node& root = TemplateScene().CreateTemplate(shape.name);
  const glm::vec3 bodyRest(0.0f, shape.hipHeight, 0.0f);
  Node& body = Joint(root, names.body, bodyRest);
  // Hips and chest lie 0.45 body lengths behind and ahead of the centre, so the full-size dog, 0.6
  // long, has its leg pairs 0.54 apart.
  Node& hips = Joint(body, names.hips, {0.0f, 0.0f, -shape.bodyLength * 0.45f});
  Node& chest = Joint(body, names.chest, {0.0f, 0.0f, shape.bodyLength * 0.45f});
  Node& neck = Joint(chest, names.neck, {0.0f, shape.neckRise * 0.5f, shape.neckForward});
  // The head ends up neckRise plus 0.3 head sizes above the body centre. For the full-size dog
  // that is 0.18 + 0.078 = 0.258, or 0.708 above the ground.
  Node& head =
      Joint(neck, names.head, {0.0f, shape.neckRise * 0.5f + shape.headSize * 0.3f, 0.02f});

  // A Prop gathers the solids for one bone, with positions relative to that bone, so they move
  // with it.
  Prop trunk;
  trunk.Paint(shape.fur).Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f),
                                    {shape.bodyWidth, shape.bodyDepth, shape.bodyLength * 1.3f}));
  // The belly reaches 0.18 + 0.35 = 0.53 body depths below the centre, against 0.5 for the trunk,
  // so its paint shows underneath.
  trunk.Paint(shape.accent)
      .Ball(Place({0.0f, -shape.bodyDepth * 0.18f, 0.03f}, glm::vec3(0.0f),
                  {shape.bodyWidth * 0.8f, shape.bodyDepth * 0.7f, shape.bodyLength}),
            1);
  if (shape.extra == Extra::Spines) {
    for (int i = 0; i < 14; ++i) {
      // Two rows of seven: i % 7 runs 0 to 6, spreading each row from -0.4 to 0.4 body lengths. On
      // the hedgehog, 0.3 long, that is -0.12 to 0.12.
      const float along = -0.4f + 0.8f * static_cast<float>(i % 7) / 6.0f;
      // The first seven lean to the left and the rest to the right; the sign also sets the roll,
      // 21 degrees outwards either way.
      const float side = i < 7 ? -0.35f : 0.35f;
      trunk.Paint(shape.detail)
          .Prism(Place({shape.bodyWidth * side * 0.5f, shape.bodyDepth * 0.3f,
                        along * shape.bodyLength},
                       {-55.0f + 20.0f * along, 0.0f, -side * 60.0f}, {0.06f, 0.13f, 0.06f}),
                 4, 0.0f);
    }
  } else if (shape.extra == Extra::Shell) {
    trunk.Paint(shape.detail)
        .Ball(Place({0.0f, shape.bodyDepth * 0.2f, 0.0f}, glm::vec3(0.0f),
                    {shape.bodyWidth * 1.25f, shape.bodyDepth * 1.0f, shape.bodyLength * 1.35f}),
              0);
    // Slightly wider and longer than the shell (1.3 against 1.25, 1.4 against 1.35), so the rim
    // juts out all round.
    trunk.Paint(Paint::ShellRim)
        .Prism(Place({0.0f, -shape.bodyDepth * 0.12f, 0.0f}, glm::vec3(0.0f),
                     {shape.bodyWidth * 1.3f, 0.04f, shape.bodyLength * 1.4f}),
               10, 1.0f);
  } else if (shape.extra == Extra::Patches) {
    // A band over the shoulders, 2% wider than the trunk so that it is not buried in the fur.
    trunk.Paint(shape.detail)
        .Prism(Place({0.0f, -shape.bodyDepth * 0.1f, shape.bodyLength * 0.3f}, glm::vec3(0.0f),
                     {shape.bodyWidth * 1.02f, shape.bodyDepth * 0.45f, shape.bodyLength * 0.35f}),
               8, 1.0f);
  }
  trunk.Finish(body, "Trunk");

  Prop face;
  const float s = shape.headSize;
  face.Paint(shape.fur).Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f), {s, s * 0.92f, s}));
  // Moves forward by 0.3 of the snout and deepens by the whole of it, so the muzzle's front
  // advances by 0.8. The nose below uses the same 0.8 and stays on the tip for any snout length.
  face.Paint(shape.accent)
      .Ball(Place({0.0f, -s * 0.15f, s * 0.38f + shape.snout * 0.3f}, glm::vec3(0.0f),
                  {s * 0.55f, s * 0.45f, s * 0.35f + shape.snout}),
            0);
  face.Paint(Paint::Nose)
      .Ball(Place({0.0f, -s * 0.05f, s * 0.52f + shape.snout * 0.8f}, glm::vec3(0.0f),
                  {s * 0.18f, s * 0.13f, s * 0.12f}),
            0);
  AddEyes(face, s * 0.22f, s * 0.12f, s * 0.42f, s * 0.16f);
  if (shape.extra == Extra::Patches) {
    for (float side : {-1.0f, 1.0f}) {
      // Centred a little behind the eyes, at 0.37 head sizes against 0.42, so the eyes stay
      // visible in front of the patches.
      face.Paint(shape.detail)
          .Ball(Place({s * 0.22f * side, s * 0.1f, s * 0.37f}, {0.0f, 0.0f, 25.0f * side},
                      {s * 0.26f, s * 0.32f, s * 0.1f}),
                0);
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    switch (shape.ears) {
      case Ears::Pointy:
        face.Paint(shape.fur).Prism(
            Place({s * 0.3f * side, s * 0.3f, -s * 0.05f}, {0.0f, 0.0f, -18.0f * side},
                  {s * 0.3f, s * 0.45f, s * 0.14f}),
            4, 0.0f);
        break;
      case Ears::Floppy:
        // A DogPatch accent marks a dog here, whose ears are brown; any other floppy-eared shape
        // would take its fur paint.
        face.Paint(shape.accent == Paint::DogPatch ? Paint::HairBrown : shape.fur)
            .Ball(Place({s * 0.48f * side, -s * 0.05f, -s * 0.05f}, {0.0f, 0.0f, 20.0f * side},
                        {s * 0.18f, s * 0.5f, s * 0.3f}),
                  0);
        break;
      case Ears::Long:
        face.Paint(shape.fur).Ball(
            Place({s * 0.18f * side, s * 0.75f, -s * 0.1f}, {-10.0f, 0.0f, -8.0f * side},
                  {s * 0.22f, s * 0.9f, s * 0.12f}),
            0);
        // Same tilt and height as the outer ear but smaller and 0.05 head sizes further forward,
        // so the pink comes through the front face alone.
        face.Paint(Paint::PinkEar)
            .Ball(Place({s * 0.18f * side, s * 0.75f, -s * 0.05f}, {-10.0f, 0.0f, -8.0f * side},
                        {s * 0.12f, s * 0.7f, s * 0.06f}),
                  0);
        break;
      case Ears::Round:
        face.Paint(shape.extra == Extra::Patches ? shape.detail : shape.fur)
            .Ball(Place({s * 0.36f * side, s * 0.38f, -s * 0.05f}, glm::vec3(0.0f),
                        {s * 0.25f, s * 0.25f, s * 0.12f}),
                  0);
        break;
      case Ears::Horns:
        face.Paint(shape.detail)
            .Prism(Place({s * 0.2f * side, s * 0.35f, -s * 0.05f}, {-40.0f, 0.0f, -15.0f * side},
                         {s * 0.14f, s * 0.75f, s * 0.14f}),
                   5, 0.1f);
        // The animal's real ears, rolled 70 degrees to stick out sideways beneath the horns.
        face.Paint(shape.fur).Ball(
            Place({s * 0.45f * side, s * 0.12f, -s * 0.1f}, {0.0f, 0.0f, 70.0f * side},
                  {s * 0.14f, s * 0.35f, s * 0.1f}),
            0);
        break;
      case Ears::None:
        break;
    }
  }
  face.Finish(head, "Face");

  Prop collar;
  // Starts 0.04 below the chest joint's height and is 0.08 longer than the neck rise, so it sinks
  // into trunk and head. Even the frog, with a rise of 0.02, gets a neck piece 0.1 long.
  collar.Paint(shape.fur).Prism(
      Place({0.0f, -shape.neckRise * 0.5f - 0.04f, -0.01f}, {18.0f, 0.0f, 0.0f},
            {s * 0.6f, shape.neckRise + 0.08f, s * 0.55f}),
      6, 0.8f);
  collar.Finish(neck, "Nape");

  // Legs start a little below the body centre, and their length is whatever remains down to the
  // ground. Full-size dog: legTop = -0.056, legLength = 0.45 - 0.056 = 0.394.
  const float legTop = -shape.bodyDepth * 0.2f;
  const float legLength = shape.hipHeight + legTop;
  // Same order as the names: left, right, left, right. No z is needed because the chest or hips
  // joint already sets how far forward the leg is.
  const glm::vec3 legOffsets[4] = {{-shape.bodyWidth * 0.3f, legTop, 0.0f},
                                   {shape.bodyWidth * 0.3f, legTop, 0.0f},
                                   {-shape.bodyWidth * 0.3f, legTop, 0.0f},
                                   {shape.bodyWidth * 0.3f, legTop, 0.0f}};
  for (int leg = 0; leg < 4; ++leg) {
    Node& parent = leg < 2 ? chest : hips;
    Node& bone = Joint(parent, names.legs[leg], legOffsets[leg]);
    Prop limb;
    const Paint legPaint = shape.extra == Extra::Patches ? shape.detail : shape.fur;
    // The negative height makes the leg hang down from its joint, so turning the bone swings it
    // from the top.
    limb.Paint(legPaint).Prism(
        Place(glm::vec3(0.0f), glm::vec3(0.0f), {shape.legWidth, -legLength, shape.legWidth}), 6,
        0.85f);
    // A stub tail with horns picks out a hoofed animal. The paw's centre is raised by 0.35 leg
    // widths, half its height of 0.7, so it rests on the ground.
    limb.Paint(shape.tail == Tail::Stub && shape.ears == Ears::Horns ? shape.detail : shape.accent)
        .Ball(Place({0.0f, -legLength + shape.legWidth * 0.35f, shape.legWidth * 0.2f},
                    glm::vec3(0.0f),
                    {shape.legWidth * 1.2f, shape.legWidth * 0.7f, shape.legWidth * 1.5f}),
              0);
    limb.Finish(bone, "Paw");
  }

  if (shape.tail != Tail::None) {
    // Hung on the hips, so the tail follows the hindquarters; in all it sits 0.6 body lengths
    // behind the centre.
    Node& tail =
        Joint(hips, names.tail, {0.0f, shape.bodyDepth * 0.25f, -shape.bodyLength * 0.15f});
    Prop brush;
    switch (shape.tail) {
      case Tail::Stub:
        brush.Paint(shape.accent)
            .Ball(Place({0.0f, 0.0f, -0.02f}, glm::vec3(0.0f), glm::vec3(shape.bodyWidth * 0.35f)),
                  0);
        break;
      case Tail::Long:
        // A turn of -120 degrees about x tips the upright prism over backwards and somewhat down.
        brush.Paint(shape.fur).Prism(
            Place(glm::vec3(0.0f), {-120.0f, 0.0f, 0.0f}, {0.05f, shape.bodyLength * 0.7f, 0.05f}),
            5, 0.4f);
        break;
      case Tail::Bushy:
        // Unlike the other tails, the brush has fixed sizes, so it does not grow or shrink with
        // the body.
        brush.Paint(shape.fur).Ball(
            Place({0.0f, 0.08f, -0.16f}, {-50.0f, 0.0f, 0.0f}, {0.15f, 0.4f, 0.15f}));
        // Lies at the far end of the brush along the same -50 degree tilt, which makes it the
        // coloured tip.
        brush.Paint(shape.accent)
            .Ball(Place({0.0f, 0.2f, -0.3f}, {-50.0f, 0.0f, 0.0f}, {0.1f, 0.14f, 0.1f}), 0);
        break;
      case Tail::None:
        break;
    }
    brush.Finish(tail, "Tail tuft");
  }

  QuadrupedGait gait;
  // The body bone, not the one called hips: the latter carries just the hind legs and tail, and
  // moving it would leave the front behind.
  gait.hips = names.body;
  gait.head = names.head;
  // The tail bone is named only if the branch above created it.
  gait.tail = shape.tail == Tail::None ? "" : names.tail;
  for (int leg = 0; leg < 4; ++leg)
    gait.legs[leg] = names.legs[leg];
  // Must be the same position the body joint was created with, or the clip and the rig would
  // disagree about the rest pose.
  gait.hipsRest = bodyRest;
  gait.period = shape.period;
  gait.swing = shape.swing;
  // Scaled by leg height so small animals bob less: 0.036 for the full-size dog, about 0.01 for
  // the frog.
  gait.bob = shape.hipHeight * 0.08f;
  gait.hop = shape.hop;
  auto& animator = root.AddComponent<engine::Animator>();
  // The clip's bone names come from the same table as the joints, so a rig with numbered bones
  // needs no other change.
  animator.SetController(SingleStateController(
      shape.name, QuadrupedGaitClip(std::string(shape.name) + " Trot", gait)));
  return root;
}

// Two-legged birds: a round body, a neck rising straight up under the head,
// small wings, and legs.
struct BirdShape {
  // Also names the controller, and the clip with " Flap" or " Waddle" added.
  const char* name;
  Paint body;
  Paint belly;
  Paint beak;
  // Fliers use just 0.4 of this for their tucked legs, and it does not affect their height.
  float legLength = 0.2f;
  // Scales the trunk, the wings and where neck, wings and legs are attached; the head has its own
  // size.
  float bodySize = 0.35f;
  float neckLength = 0.15f;
  float headSize = 0.18f;
  bool flies = false;  // wings spread and beating, legs tucked
  float hover = 0.0f;  // body height above the root when flying
  bool tufts = false;  // owl's ear tufts
};

// One rig serves both kinds of bird; flies changes the body height, wing and leg solids, and the
// clip.
Node& BuildBirdShape(const BirdShape& shape) {
  Node& root = TemplateScene().CreateTemplate(shape.name);
  // A standing bird's height follows from its legs: the goose gets 0.22 + 0.4 * 0.48 = 0.412. The
  // legs below are measured back from this value.
  const float height = shape.flies ? shape.hover : shape.legLength + shape.bodySize * 0.4f;
  const glm::vec3 bodyRest(0.0f, height, 0.0f);
  Node& body = Joint(root, "Body", bodyRest);
  // The neck stands over the front of the body and the head right above it,
  // so the head is well ahead of the body's centre but not of the neck.
  Node& neck = Joint(body, "Neck", {0.0f, shape.bodySize * 0.3f, shape.bodySize * 0.32f});
  Node& head = Joint(neck, "Head", {0.0f, shape.neckLength, 0.03f});

  Prop trunk;
  trunk.Paint(shape.body)
      .Ball(Place(glm::vec3(0.0f), {-12.0f, 0.0f, 0.0f},
                  {shape.bodySize * 0.85f, shape.bodySize * 0.8f, shape.bodySize * 1.15f}));
  trunk.Paint(shape.belly)
      .Ball(Place({0.0f, -shape.bodySize * 0.1f, shape.bodySize * 0.12f}, glm::vec3(0.0f),
                  {shape.bodySize * 0.7f, shape.bodySize * 0.6f, shape.bodySize * 0.8f}),
            0);
  // Tail feathers, tipped 110 degrees back so they point behind and slightly down.
  trunk.Paint(shape.body)
      .Prism(Place({0.0f, shape.bodySize * 0.05f, -shape.bodySize * 0.45f}, {-110.0f, 0.0f, 0.0f},
                   {shape.bodySize * 0.4f, shape.bodySize * 0.35f, shape.bodySize * 0.12f}),
             4, 0.2f);
  trunk.Finish(body, "Plumage");

  Prop throat;
  // Begins 0.02 below the neck joint and ends level with the head joint, leaving no gap at the
  // trunk.
  throat.Paint(shape.body)
      .Prism(Place({0.0f, -0.02f, 0.0f}, glm::vec3(0.0f),
                   {shape.headSize * 0.5f, shape.neckLength + 0.02f, shape.headSize * 0.5f}),
             6, 0.85f);
  throat.Finish(neck, "Throat feathers");

  Prop face;
  const float s = shape.headSize;
  face.Paint(shape.body).Ball(Place({0.0f, s * 0.3f, 0.0f}, glm::vec3(0.0f), glm::vec3(s)));
  face.Paint(shape.beak)
      .Prism(Place({0.0f, s * 0.25f, s * 0.4f}, {90.0f, 0.0f, 0.0f},
                   {s * 0.35f, s * 0.45f, s * 0.25f}),
             4, 0.0f);
  AddEyes(face, s * 0.25f, s * 0.42f, s * 0.36f, s * 0.18f);
  if (shape.tufts) {
    for (float side : {-1.0f, 1.0f}) {
      face.Paint(shape.body)
          .Prism(Place({s * 0.28f * side, s * 0.7f, 0.0f}, {0.0f, 0.0f, -20.0f * side},
                       {s * 0.2f, s * 0.35f, s * 0.1f}),
                 4, 0.0f);
    }
  }
  face.Finish(head, "Face");

  // These names are repeated as literals in WingBeat and Waddle below; change them together.
  const char* wingNames[2] = {"LeftWing", "RightWing"};
  for (int w = 0; w < 2; ++w) {
    const float side = w == 0 ? -1.0f : 1.0f;
    Node& wing =
        Joint(body, wingNames[w], {shape.bodySize * 0.38f * side, shape.bodySize * 0.12f, 0.0f});
    Prop feathers;
    if (shape.flies) {
      // The centre lies 0.6 body sizes out and the width is 1.2, so the inner edge falls on the
      // joint and the wing beats from the shoulder.
      feathers.Paint(shape.body)
          .Box(Place({shape.bodySize * 0.6f * side, 0.0f, -0.02f}, glm::vec3(0.0f),
                     {shape.bodySize * 1.2f, 0.03f, shape.bodySize * 0.6f}));
      feathers.Paint(shape.belly)
          .Box(Place({shape.bodySize * 1.15f * side, 0.0f, -0.05f}, {0.0f, 15.0f * side, 0.0f},
                     {shape.bodySize * 0.3f, 0.025f, shape.bodySize * 0.45f}));
    } else {
      // A folded wing, a flat upright oval lying close against the flank.
      feathers.Paint(shape.body)
          .Ball(Place({0.02f * side, -0.03f, -0.03f}, {0.0f, 0.0f, 10.0f * side},
                      {shape.bodySize * 0.2f, shape.bodySize * 0.55f, shape.bodySize * 0.8f}),
                0);
    }
    feathers.Finish(wing, "Feathers");
  }
  const char* legNames[2] = {"LeftLeg", "RightLeg"};
  for (int l = 0; l < 2; ++l) {
    const float side = l == 0 ? -1.0f : 1.0f;
    const float top = -shape.bodySize * 0.3f;
    Node& leg = Joint(body, legNames[l], {shape.bodySize * 0.18f * side, top, 0.02f});
    Prop shank;
    // For a standing bird this is the leg joint's height above the ground, so the goose has 0.412
    // - 0.144 = 0.268. A flier's short shanks are instead turned 60 degrees to trail behind.
    const float length = shape.flies ? shape.legLength * 0.4f : height + top;
    shank.Paint(shape.beak)
        .Prism(Place(glm::vec3(0.0f), glm::vec3(shape.flies ? 60.0f : 0.0f, 0.0f, 0.0f),
                     {0.035f, -length, 0.035f}),
               4, 1.0f);
    if (!shape.flies) {
      // Raised by half its thickness of 0.024, so the sole is level with the end of the shank.
      shank.Paint(shape.beak)
          .Box(Place({0.0f, -length + 0.012f, 0.04f}, glm::vec3(0.0f), {0.09f, 0.024f, 0.12f}));
    }
    shank.Finish(leg, "Shank");
  }

  auto& animator = root.AddComponent<engine::Animator>();
  if (shape.flies) {
    // The legs are not passed on, so in flight they have no motion of their own from this call.
    WingBeat beat{"Body", "LeftWing", "RightWing", bodyRest};
    animator.SetController(
        SingleStateController(shape.name, WingBeatClip(std::string(shape.name) + " Flap", beat)));
  } else {
    // Neck, legs and wings all take part in the walk; the rest position is again that of the body
    // joint.
    Waddle waddle{"Body", "Neck", "LeftLeg", "RightLeg", "LeftWing", "RightWing", bodyRest};
    animator.SetController(
        SingleStateController(shape.name, WaddleClip(std::string(shape.name) + " Waddle", waddle)));
  }
  return root;
}

// Has a body and two wing bones only. Head, eyes and feelers are part of the thorax solid and so
// cannot move separately.
Node& BuildButterfly(const char* name) {
  Node& root = TemplateScene().CreateTemplate(name);
  const glm::vec3 bodyRest(0.0f, 0.05f, 0.0f);
  Node& body = Joint(root, "Body", bodyRest);
  Prop thorax;
  thorax.Paint(Paint::PandaBlack)
      .Prism(Place({0.0f, 0.0f, -0.12f}, {90.0f, 0.0f, 0.0f}, {0.05f, 0.26f, 0.05f}), 6, 0.7f);
  thorax.Paint(Paint::PandaBlack)
      .Ball(Place({0.0f, 0.01f, 0.16f}, glm::vec3(0.0f), glm::vec3(0.07f)), 0);
  AddEyes(thorax, 0.022f, 0.02f, 0.18f, 0.022f);
  for (float side : {-1.0f, 1.0f}) {
    thorax.Paint(Paint::PandaBlack)
        .Prism(Place({0.02f * side, 0.03f, 0.18f}, {-40.0f, 0.0f, -20.0f * side},
                     {0.01f, 0.12f, 0.01f}),
               4, 1.0f);
  }
  thorax.Finish(body, "Thorax");
  const char* wingNames[2] = {"LeftWing", "RightWing"};
  for (int w = 0; w < 2; ++w) {
    const float side = w == 0 ? -1.0f : 1.0f;
    // Hinged close to the middle of the body; the wing solids are shifted outwards so that they
    // turn about this edge.
    Node& wing = Joint(body, wingNames[w], {0.02f * side, 0.01f, 0.0f});
    Prop sail;
    sail.Paint(Paint::WingViolet)
        .Ball(
            Place({0.15f * side, 0.0f, 0.06f}, {0.0f, -20.0f * side, 0.0f}, {0.26f, 0.015f, 0.2f}),
            0);
    sail.Paint(Paint::WingGold)
        .Ball(
            Place({0.12f * side, 0.0f, -0.1f}, {0.0f, 25.0f * side, 0.0f}, {0.18f, 0.015f, 0.15f}),
            0);
    // Its top reaches 0.01 above the joint while the wing's surface stays within 0.0075, so the
    // spot shows from above.
    sail.Paint(Paint::PetalWhite)
        .Ball(Place({0.2f * side, 0.005f, 0.08f}, glm::vec3(0.0f), {0.05f, 0.01f, 0.05f}), 0);
    sail.Finish(wing, "Wing scales");
  }
  // Gives three values that the birds leave at WingBeat's own settings.
  WingBeat beat{"Body", "LeftWing", "RightWing", bodyRest, 0.28f, 60.0f, 0.02f};
  root.AddComponent<engine::Animator>().SetController(
      SingleStateController(name, WingBeatClip(std::string(name) + " Flutter", beat)));
  return root;
}

// A smooth pebble with a face and a sprout: the one companion without an
// animator, carried along as it is.
Node& BuildPebble(const char* name) {
  // Built without joints: the whole pebble is one Prop that becomes the template itself. Code
  // handling companions must accept one with no Animator.
  Prop pebble;
  // A height of 0.3 centred at 0.15 puts its underside at about ground level.
  pebble.Paint(Paint::PebbleGrey)
      .Lump(Place({0.0f, 0.15f, 0.0f}, glm::vec3(0.0f), {0.36f, 0.3f, 0.32f}), 17, 0.08f);
  AddEyes(pebble, 0.06f, 0.18f, 0.15f, 0.035f);
  pebble.Paint(Paint::Blush)
      .Ball(Place({0.1f, 0.13f, 0.13f}, glm::vec3(0.0f), {0.05f, 0.02f, 0.02f}), 0);
  pebble.Paint(Paint::Blush)
      .Ball(Place({-0.1f, 0.13f, 0.13f}, glm::vec3(0.0f), {0.05f, 0.02f, 0.02f}), 0);
  pebble.Paint(Paint::Bark)
      .Prism(Place({0.0f, 0.28f, 0.0f}, glm::vec3(0.0f), {0.02f, 0.08f, 0.02f}), 4, 1.0f);
  pebble.Paint(Paint::LeafFresh)
      .Ball(Place({0.04f, 0.36f, 0.0f}, {0.0f, 0.0f, -30.0f}, {0.09f, 0.03f, 0.05f}), 0);
  pebble.Paint(Paint::LeafFresh)
      .Ball(Place({-0.04f, 0.35f, 0.0f}, {0.0f, 0.0f, 30.0f}, {0.08f, 0.03f, 0.045f}), 0);
  return pebble.FinishTemplate(name);
}

// Multiplies every length by size, so proportions hold at any scale, while period and swing stay
// the same for pup and grown dog.
QuadrupedShape Dog(const char* name, float size) {
  QuadrupedShape dog{name, Paint::DogFur, Paint::DogPatch, Paint::Nose};
  dog.hipHeight = 0.45f * size;
  dog.bodyLength = 0.6f * size;
  dog.bodyWidth = 0.26f * size;
  dog.bodyDepth = 0.28f * size;
  dog.legWidth = 0.09f * size;
  dog.neckRise = 0.18f * size;
  dog.neckForward = 0.1f * size;
  dog.headSize = 0.26f * size;
  dog.snout = 0.12f * size;
  dog.ears = Ears::Floppy;
  dog.tail = Tail::Long;
  dog.period = 0.42f;
  return dog;
}

}  // namespace

// Sets out each shape in turn and builds them all at the end. Members not assigned here keep the
// struct's defaults, such as the kitten's pointed ears.
std::vector<Node*> BuildCompanions() {
  QuadrupedShape puppy = Dog("Companion puppy", 0.62f);
  // Raises the head from 0.1612 to 0.2015 without touching the snout, so the muzzle looks shorter
  // for the head.
  puppy.headSize *= 1.25f;  // a pup's big head

  QuadrupedShape kitten{"Companion kitten", Paint::KittenGinger, Paint::FurWhite, Paint::Nose};
  kitten.hipHeight = 0.22f;
  kitten.bodyLength = 0.34f;
  kitten.bodyWidth = 0.17f;
  kitten.bodyDepth = 0.17f;
  kitten.legWidth = 0.055f;
  kitten.neckRise = 0.1f;
  kitten.headSize = 0.22f;
  kitten.snout = 0.02f;
  kitten.tail = Tail::Long;
  kitten.period = 0.4f;

  QuadrupedShape bunny{"Companion bunny", Paint::BunnyFur, Paint::FurWhite, Paint::PinkEar};
  bunny.hipHeight = 0.17f;
  bunny.bodyLength = 0.3f;
  bunny.bodyWidth = 0.2f;
  bunny.bodyDepth = 0.2f;
  bunny.legWidth = 0.06f;
  bunny.neckRise = 0.08f;
  bunny.headSize = 0.2f;
  bunny.snout = 0.02f;
  bunny.ears = Ears::Long;
  bunny.tail = Tail::Stub;
  bunny.hop = true;
  bunny.period = 0.5f;
  bunny.swing = 35.0f;

  QuadrupedShape hedgehog{"Companion hedgehog", Paint::DogPatch, Paint::BirdBelly,
                          Paint::HedgehogSpines};
  hedgehog.hipHeight = 0.13f;
  hedgehog.bodyLength = 0.3f;
  hedgehog.bodyWidth = 0.24f;
  hedgehog.bodyDepth = 0.18f;
  hedgehog.legWidth = 0.045f;
  hedgehog.neckRise = 0.03f;
  hedgehog.headSize = 0.15f;
  hedgehog.snout = 0.06f;
  hedgehog.ears = Ears::Round;
  hedgehog.tail = Tail::None;
  hedgehog.extra = Extra::Spines;
  hedgehog.period = 0.3f;

  QuadrupedShape fox{"Companion fox cub", Paint::FoxFur, Paint::FurWhite, Paint::Nose};
  fox.hipHeight = 0.26f;
  fox.bodyLength = 0.4f;
  fox.bodyWidth = 0.18f;
  fox.bodyDepth = 0.18f;
  fox.legWidth = 0.055f;
  fox.neckRise = 0.12f;
  fox.headSize = 0.22f;
  fox.snout = 0.08f;
  fox.ears = Ears::Pointy;
  fox.tail = Tail::Bushy;

  BirdShape bluebird{"Companion bluebird", Paint::BirdBlue, Paint::BirdBelly, Paint::Beak};
  bluebird.bodySize = 0.26f;
  bluebird.headSize = 0.17f;
  bluebird.neckLength = 0.05f;
  bluebird.flies = true;
  // The body sits at the root itself, so flying height depends on where the template's copy is
  // placed.
  bluebird.hover = 0.0f;

  BirdShape duckling{"Companion duckling", Paint::DuckYellow, Paint::DuckYellow, Paint::Beak};
  duckling.bodySize = 0.26f;
  duckling.headSize = 0.18f;
  duckling.neckLength = 0.06f;
  duckling.legLength = 0.08f;

  QuadrupedShape frog{"Companion frog", Paint::FrogGreen, Paint::FrogBelly, Paint::Nose};
  frog.hipHeight = 0.12f;
  frog.bodyLength = 0.26f;
  frog.bodyWidth = 0.3f;
  frog.bodyDepth = 0.16f;
  frog.legWidth = 0.06f;
  frog.neckRise = 0.02f;
  frog.neckForward = 0.02f;
  frog.headSize = 0.24f;
  frog.snout = 0.0f;
  frog.ears = Ears::None;
  frog.tail = Tail::None;
  frog.hop = true;
  frog.period = 0.6f;
  frog.swing = 40.0f;

  QuadrupedShape panda{"Companion panda cub", Paint::FurWhite, Paint::FurWhite, Paint::PandaBlack};
  panda.hipHeight = 0.25f;
  panda.bodyLength = 0.38f;
  panda.bodyWidth = 0.3f;
  panda.bodyDepth = 0.3f;
  panda.legWidth = 0.1f;
  panda.neckRise = 0.08f;
  panda.headSize = 0.28f;
  panda.snout = 0.03f;
  panda.ears = Ears::Round;
  panda.tail = Tail::Stub;
  panda.extra = Extra::Patches;
  panda.period = 0.6f;
  panda.swing = 20.0f;

  QuadrupedShape turtle{"Companion turtle", Paint::FrogGreen, Paint::FrogBelly, Paint::ShellGreen};
  turtle.hipHeight = 0.13f;
  turtle.bodyLength = 0.34f;
  turtle.bodyWidth = 0.28f;
  turtle.bodyDepth = 0.14f;
  turtle.legWidth = 0.07f;
  turtle.neckRise = 0.04f;
  turtle.neckForward = 0.1f;
  turtle.headSize = 0.14f;
  turtle.snout = 0.02f;
  turtle.ears = Ears::None;
  turtle.tail = Tail::Stub;
  turtle.extra = Extra::Shell;
  turtle.period = 0.8f;
  turtle.swing = 18.0f;

  BirdShape owl{"Companion owlet", Paint::OwlBrown, Paint::BirdBelly, Paint::Beak};
  owl.bodySize = 0.32f;
  owl.headSize = 0.24f;
  owl.neckLength = 0.03f;
  owl.legLength = 0.06f;
  owl.tufts = true;

  // Position in this list is the companion index, so new entries belong at the end. The vector
  // holds plain pointers and does not own the nodes.
  return {
      &BuildQuadruped(puppy),                  // 0
      &BuildQuadruped(kitten),                 // 1
      &BuildQuadruped(bunny),                  // 2
      &BuildQuadruped(hedgehog),               // 3
      &BuildQuadruped(fox),                    // 4
      &BuildBirdShape(bluebird),               // 5: flies
      &BuildBirdShape(duckling),               // 6
      &BuildPebble("Companion pebble pal"),    // 7: no animator
      &BuildQuadruped(frog),                   // 8
      &BuildButterfly("Companion butterfly"),  // 9: flies
      &BuildQuadruped(panda),                  // 10
      &BuildQuadruped(turtle),                 // 11
      &BuildBirdShape(owl),                    // 12
  };
}

// Each call builds new templates, returned in the order dog, goose, goat.
std::vector<Node*> BuildAnimals() {
  QuadrupedShape dog = Dog("Animal dog", 1.0f);

  BirdShape goose{"Animal goose", Paint::GooseWhite, Paint::GooseWhite, Paint::Beak};
  goose.bodySize = 0.48f;
  goose.headSize = 0.17f;
  goose.neckLength = 0.3f;
  goose.legLength = 0.22f;

  QuadrupedShape goat{"Animal goat", Paint::GoatFur, Paint::GoatFur, Paint::Horn};
  goat.hipHeight = 0.62f;
  goat.bodyLength = 0.75f;
  goat.bodyWidth = 0.32f;
  goat.bodyDepth = 0.36f;
  goat.legWidth = 0.09f;
  goat.neckRise = 0.3f;
  goat.neckForward = 0.14f;
  goat.headSize = 0.27f;
  goat.snout = 0.14f;
  goat.ears = Ears::Horns;
  goat.tail = Tail::Stub;
  goat.period = 0.5f;
  goat.swing = 24.0f;
  // Changes the bone names alone; joints, solids and gait are made exactly as for the other
  // quadrupeds.
  goat.names = &NumberedBones;

  return {&BuildQuadruped(dog), &BuildBirdShape(goose), &BuildQuadruped(goat)};
}

// Keeps the default hover of zero, so the body rests at the template's origin and its height is
// set by whoever moves the root.
Node& BuildBird() {
  BirdShape bird{"Bird swallow", Paint::BirdBlue, Paint::PetalWhite, Paint::Beak};
  bird.bodySize = 0.34f;
  bird.headSize = 0.2f;
  bird.neckLength = 0.04f;
  bird.flies = true;
  return BuildBirdShape(bird);
}

}  // namespace qor::art
