/*
 * Assembles the playable outfits and the pedestrians as templates made of joint nodes with simple
 * meshes attached. A humanoid starts as a chain of bones at rest offsets; each body part is then
 * modelled in its joint's own space and finished onto that joint, so it follows when the joint
 * turns. The robot is built the same way but with its own joint names and a carry rig in place of
 * the human bone mapping. Joints have to exist before the animator or rig looks them up by name,
 * so those components come last. The two list builders at the end supply the looks and
 * controllers.
 */
#include "art/characters.h"

#include "art/animation_clips.h"
#include "art/model_kit.h"
#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "engine/math/rotation.h"
#include "rig/crawl_motion.h"
#include "rig/generic_carry_rig.h"

namespace qor::art {
namespace {

using engine::HumanBone;
using engine::Node;

// The node takes the bone's standard name because the animator later maps human bones by name;
// renaming it here would break that pairing. The offset is relative to the parent bone, and the
// node joins the parent's scene.
Node& AddBone(Node& parent, HumanBone bone, const glm::vec3& offset) {
  Node& node = parent.GetScene().CreateNode(std::string(engine::HumanBoneName(bone)), &parent);
  node.SetLocalPosition(offset);
  return node;
}

// The counterpart of AddBone for the robot, whose joints are not human bones. The caller picks the
// name, and for the arms it must be the constant that the carry rig is wired up with.
Node& AddJoint(Node& parent, const char* name, const glm::vec3& offset) {
  Node& node = parent.GetScene().CreateNode(name, &parent);
  node.SetLocalPosition(offset);
  return node;
}

// Offsets are written for the right side, at side 1; side -1 flips only x, so (0.2, 0.1, 0)
// becomes (-0.2, 0.1, 0) for the left.
glm::vec3 Mirrored(const glm::vec3& offset, float side) {
  return {offset.x * side, offset.y, offset.z};
}

// Limb segments hang from their joint: a prism scaled by a negative height
// grows downward.
void Limb(MeshBuilder& builder, float width, float length, float taper, float depth = -1.0f) {
  // A depth of zero or less stands for "as deep as wide". A thigh of length 0.41 gets a height of
  // -0.41 and so runs from its joint at y = 0 down to y = -0.41.
  builder.Prism(
      Place(glm::vec3(0.0f), glm::vec3(0.0f), {width, -length, depth > 0 ? depth : width}), 6,
      taper);
}

// Positions are in the head joint's space, with the face toward +z: the nose sits at z = 0.125 and
// a ponytail at -0.17. The skin builder stays in use while other paints are fetched, so this
// relies on Prop keeping earlier builders in place when a paint is added.
void AddHead(Node& head, const HumanoidLook& look) {
  Prop face;
  MeshBuilder& skin = face.Paint(look.skin);
  skin.Ball(Place({0.0f, 0.12f, 0.005f}, glm::vec3(0.0f), {0.25f, 0.27f, 0.25f}));
  skin.Ball(Place({0.0f, 0.1f, 0.125f}, glm::vec3(0.0f), {0.035f, 0.04f, 0.04f}), 0);  // nose
  // Ears sit at 0.125, half the skull's width of 0.25, and the eyes and cheeks are placed to lie
  // on its front. Resizing the skull means moving all of them.
  for (float side : {-1.0f, 1.0f}) {
    skin.Ball(Place({0.125f * side, 0.12f, 0.0f}, glm::vec3(0.0f), {0.04f, 0.07f, 0.05f}), 0);
    face.Paint(Paint::Eye)
        .Ball(Place({0.05f * side, 0.135f, 0.113f}, glm::vec3(0.0f), {0.04f, 0.05f, 0.025f}), 0);
    face.Paint(Paint::Blush)
        .Ball(Place({0.078f * side, 0.092f, 0.098f}, glm::vec3(0.0f), {0.045f, 0.025f, 0.02f}), 0);
  }
  // A hood is part of the suit, so it is coloured like the top and the hair paint is not used. A
  // bald head adds nothing to this builder.
  MeshBuilder& hair = face.Paint(look.style == HairStyle::Hood ? look.top : look.hair);
  switch (look.style) {
    case HairStyle::Short:
    case HairStyle::Ponytail:
    case HairStyle::Bun:
      // Short hair is the shared base for three styles: a crown, a back and a fringe. The balls
      // are slightly wider than the 0.25 skull so skin does not poke through, and the back one is
      // shifted to z = -0.05 to leave the face clear.
      hair.Ball(Place({0.0f, 0.19f, -0.012f}, glm::vec3(0.0f), {0.27f, 0.2f, 0.265f}));
      hair.Ball(Place({0.0f, 0.12f, -0.05f}, glm::vec3(0.0f), {0.262f, 0.2f, 0.19f}));
      hair.Box(
          Place({0.0f, 0.225f, 0.095f}, {-20.0f, 0.0f, 0.0f}, {0.2f, 0.05f, 0.06f}));  // fringe
      if (look.style == HairStyle::Ponytail) {
        hair.Ball(Place({0.0f, 0.12f, -0.17f}, {25.0f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.1f}));
        // The accent paint colours this band; elsewhere it is the cap and the spots of a tailed
        // suit.
        face.Paint(look.accent)
            .Ring(Place({0.0f, 0.2f, -0.145f}, {70.0f, 0.0f, 0.0f}, glm::vec3(0.07f)), 8, 4, 0.15f);
      } else if (look.style == HairStyle::Bun) {
        hair.Ball(Place({0.0f, 0.27f, -0.07f}, glm::vec3(0.0f), glm::vec3(0.12f)));
      }
      break;
    // Only the hair at the back is modelled, since the cap covers the crown; at 0.275 wide it
    // clears the 0.262 of hair beneath. The braces are needed because a switch may not jump past
    // the initialisation of `cap` into a later case.
    case HairStyle::Cap: {
      hair.Ball(Place({0.0f, 0.12f, -0.05f}, glm::vec3(0.0f), {0.262f, 0.18f, 0.19f}));
      MeshBuilder& cap = face.Paint(look.accent);
      cap.Ball(Place({0.0f, 0.2f, -0.005f}, glm::vec3(0.0f), {0.275f, 0.17f, 0.275f}));
      cap.Box(Place({0.0f, 0.19f, 0.14f}, {-6.0f, 0.0f, 0.0f}, {0.22f, 0.02f, 0.14f}));
      cap.Ball(Place({0.0f, 0.285f, 0.0f}, glm::vec3(0.0f), glm::vec3(0.03f)), 0);
      break;
    }
    // Set back by 0.035 and 0.27 deep, the hood ends at z = 0.1, behind the skull's front at 0.13,
    // which is why the face stays visible.
    case HairStyle::Hood: {
      // The hood leaves the face open and wears the suit's eyes on top.
      hair.Ball(Place({0.0f, 0.15f, -0.035f}, glm::vec3(0.0f), {0.29f, 0.31f, 0.27f}));
      for (float side : {-1.0f, 1.0f}) {
        hair.Ball(Place({0.07f * side, 0.28f, 0.03f}, glm::vec3(0.0f), glm::vec3(0.085f)));
        face.Paint(Paint::Eye)
            .Ball(Place({0.075f * side, 0.29f, 0.068f}, glm::vec3(0.0f), {0.04f, 0.045f, 0.02f}),
                  0);
      }
      break;
    }
    case HairStyle::Bald:
      break;
  }
  face.Finish(head, "Face");
}

// Four separate meshes, one for each joint from hips to neck, let the trunk bend between them.
// Neighbouring pieces start a little below their own joint so that they overlap and hide the seam
// when the spine flexes.
void AddTorso(Node& hips, Node& spine, Node& chest, Node& neck, const HumanoidLook& look) {
  Prop pelvis;
  pelvis.Paint(look.bottom)
      .Prism(Place({0.0f, -0.11f, 0.0f}, glm::vec3(0.0f), {0.31f, 0.19f, 0.2f}), 8, 0.95f);
  if (look.tail) {
    MeshBuilder& tail = pelvis.Paint(look.top);
    // Turning -112 degrees about x points the prism backward and slightly down: its 0.5 length
    // ends near y = -0.25, z = -0.53. Being part of the pelvis mesh, the tail moves with the hips.
    tail.Prism(Place({0.0f, -0.06f, -0.07f}, {-112.0f, 0.0f, 0.0f}, {0.13f, 0.5f, 0.1f}), 6, 0.15f);
    pelvis.Paint(look.accent)
        .Ball(Place({0.0f, -0.1f, -0.25f}, glm::vec3(0.0f), {0.05f, 0.025f, 0.06f}), 0);
  }
  pelvis.Finish(hips, "Pelvis");

  Prop waist;
  waist.Paint(look.top).Prism(Place({0.0f, -0.03f, 0.0f}, glm::vec3(0.0f), {0.28f, 0.22f, 0.185f}),
                              8, 1.04f);
  waist.Finish(spine, "Waist");

  Prop torso;
  MeshBuilder& shirt = torso.Paint(look.top);
  shirt.Prism(Place({0.0f, -0.03f, 0.0f}, glm::vec3(0.0f), {0.33f, 0.25f, 0.2f}), 8, 1.12f);
  shirt.Ball(Place({0.0f, 0.2f, 0.0f}, glm::vec3(0.0f), {0.4f, 0.12f, 0.21f}));  // shoulders
  // The tail flag stands for the whole gecko suit: a belly plate in front at z = 0.1 and two spots
  // behind at z = -0.1. Other looks get a disc of skin at the collar instead, and the same flag
  // decides below whether the throat is covered.
  if (look.tail) {
    torso.Paint(Paint::GeckoBelly)
        .Box(Place({0.0f, 0.06f, 0.1f}, glm::vec3(0.0f), {0.18f, 0.22f, 0.02f}));
    for (float side : {-1.0f, 1.0f}) {
      torso.Paint(look.accent)
          .Ball(Place({0.08f * side, 0.12f, -0.1f}, glm::vec3(0.0f), {0.06f, 0.06f, 0.03f}), 0);
    }
  } else {
    torso.Paint(look.skin).Prism(Place({0.0f, 0.2f, 0.02f}, glm::vec3(0.0f), {0.13f, 0.03f, 0.11f}),
                                 8, 1.0f);
  }
  torso.Finish(chest, "Torso");

  Prop throat;
  throat.Paint(look.tail ? look.top : look.skin)
      .Prism(Place({0.0f, -0.02f, 0.0f}, glm::vec3(0.0f), {0.095f, 0.13f, 0.095f}), 6, 0.95f);
  throat.Finish(neck, "Throat");
}

// The same meshes serve both arms, because every part is centred on x = 0; only the bones they
// hang from are mirrored.
void AddArm(Node& upper, Node& lower, Node& hand, const HumanoidLook& look) {
  Prop shoulder;
  if (look.shortSleeves) {
    // The sleeve is wider than the arm (0.115 against 0.082) but shorter (0.13 against 0.27), so
    // bare skin emerges below its hem.
    Limb(shoulder.Paint(look.top), 0.115f, 0.13f, 0.95f);
    Limb(shoulder.Paint(look.skin), 0.082f, 0.27f, 0.9f);
  } else {
    Limb(shoulder.Paint(look.top), 0.1f, 0.28f, 0.88f);
  }
  // A ball centred on the joint fills the gap that would open between arm and torso as the arm
  // swings.
  shoulder.Paint(look.top).Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.11f)), 0);
  shoulder.Finish(upper, "Upper arm");

  Prop forearm;
  Limb(forearm.Paint(look.shortSleeves ? look.skin : look.top), 0.078f, 0.25f, 0.8f);
  forearm.Finish(lower, "Forearm");

  Prop palm;
  palm.Paint(look.skin).Ball(Place({0.0f, -0.05f, 0.005f}, glm::vec3(0.0f), {0.072f, 0.1f, 0.06f}),
                             0);
  palm.Finish(hand, "Palm");
}

// Shorts change only the shin, as the thigh wears the bottom paint either way. The toes are a
// joint of their own, so the shoe is split in two and its tip can bend apart from the rest.
void AddLeg(Node& upper, Node& lower, Node& foot, Node& toes, const HumanoidLook& look) {
  Prop thigh;
  Limb(thigh.Paint(look.bottom), 0.15f, 0.41f, 0.78f);
  thigh.Finish(upper, "Thigh");

  Prop shin;
  if (look.shorts) {
    Limb(shin.Paint(look.skin), 0.11f, 0.4f, 0.75f);
    // Unlike a Limb, this prism has a positive height, so it grows upward from -0.34 to -0.27.
    shin.Paint(Paint::Sock)
        .Prism(Place({0.0f, -0.34f, 0.0f}, glm::vec3(0.0f), {0.09f, 0.07f, 0.09f}), 6, 1.0f);
  } else {
    Limb(shin.Paint(look.bottom), 0.12f, 0.4f, 0.78f);
  }
  shin.Finish(lower, "Shin");

  Prop shoe;
  shoe.Paint(look.shoes).Box(Place({0.0f, -0.035f, 0.035f}, glm::vec3(0.0f), {0.11f, 0.08f, 0.2f}));
  // The sole is 0.005 wider and 0.01 longer than the upper, leaving a thin white edge around the
  // shoe.
  shoe.Paint(Paint::ShoeWhite)
      .Box(Place({0.0f, -0.075f, 0.04f}, glm::vec3(0.0f), {0.115f, 0.02f, 0.21f}));
  shoe.Finish(foot, "Shoe");

  Prop tip;
  tip.Paint(look.shoes)
      .Ball(Place({0.0f, -0.005f, 0.0f}, glm::vec3(0.0f), {0.11f, 0.07f, 0.1f}), 0);
  tip.Finish(toes, "Shoe tip");
}

}  // namespace

// Builds the skeleton from the hips outward, since a bone needs its parent first, and dresses each
// group of bones once its nodes exist. The controller is taken by value and moved into the
// animator, so a caller can pass one controller to many figures and keep its own handle.
Node& BuildHumanoid(const std::string& name, const HumanoidLook& look,
                    engine::AnimatorControllerPtr controller) {
  Node& root = TemplateScene().CreateTemplate(name);
  Node& hips = AddBone(root, HumanBone::Hips, humanoid::HipsRest);
  Node& spine = AddBone(hips, HumanBone::Spine, humanoid::SpineOffset);
  Node& chest = AddBone(spine, HumanBone::Chest, humanoid::ChestOffset);
  Node& neck = AddBone(chest, HumanBone::Neck, humanoid::NeckOffset);
  Node& head = AddBone(neck, HumanBone::Head, humanoid::HeadOffset);
  AddTorso(hips, spine, chest, neck, look);
  AddHead(head, look);

  struct Arm {
    HumanBone upper, lower, hand;
    float side;
  };
  for (const Arm& arm :
       {Arm{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, -1.0f},
        Arm{HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, 1.0f}}) {
    // Only the shoulder offset is mirrored. Elbow and wrist offsets are used as they are on both
    // sides, so an x component in them would push both arms the same way rather than apart.
    Node& upper = AddBone(chest, arm.upper, Mirrored(humanoid::ShoulderOffset, arm.side));
    Node& lower = AddBone(upper, arm.lower, humanoid::ElbowOffset);
    Node& hand = AddBone(lower, arm.hand, humanoid::WristOffset);
    AddArm(upper, lower, hand, look);
  }
  struct Leg {
    HumanBone upper, lower, foot, toes;
    float side;
  };
  for (const Leg& leg : {Leg{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot,
                             HumanBone::LeftToes, -1.0f},
                         Leg{HumanBone::RightUpperLeg, HumanBone::RightLowerLeg,
                             HumanBone::RightFoot, HumanBone::RightToes, 1.0f}}) {
    // Legs hang from the hips, not the spine, so bending the upper body leaves them where they
    // are.
    Node& upper = AddBone(hips, leg.upper, Mirrored(humanoid::HipJointOffset, leg.side));
    Node& lower = AddBone(upper, leg.lower, humanoid::KneeOffset);
    Node& foot = AddBone(lower, leg.foot, humanoid::AnkleOffset);
    Node& toes = AddBone(foot, leg.toes, humanoid::ToesOffset);
    AddLeg(upper, lower, foot, toes, look);
  }

  // The mapping goes by node name, so it has to follow the creation of the last bone.
  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetHuman(true);
  animator.MapHumanBonesByName();
  animator.SetController(std::move(controller));
  return root;
}

// The robot hangs from one chassis joint, with head, arms and legs as its direct children. It
// differs from BuildHumanoid in having no human bone mapping, which is why its arm joints are
// handed to the carry rig explicitly.
Node& BuildRobot(const std::string& name, const std::vector<engine::AnimationClipPtr>& motions) {
  Node& root = TemplateScene().CreateTemplate(name);
  Node& chassis = AddJoint(root, "Chassis", robot::BodyRest);
  Prop body;
  MeshBuilder& shell = body.Paint(Paint::RobotShell);
  shell.Box(Place({0.0f, 0.25f, 0.0f}, glm::vec3(0.0f), {0.5f, 0.46f, 0.36f}));
  shell.Prism(Place({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), {0.42f, 0.05f, 0.3f}), 8, 1.15f);
  // The shell is 0.36 deep, so its front is at z = 0.18. Centring the 0.02 thick panel there makes
  // it stand 0.01 proud, and the lens at 0.195 stands out further still; flush faces would
  // flicker.
  body.Paint(Paint::RobotAccent)
      .Box(Place({0.0f, 0.24f, 0.18f}, glm::vec3(0.0f), {0.28f, 0.2f, 0.02f}));
  body.Paint(Paint::RobotVisor)
      .Ball(Place({0.0f, 0.28f, 0.195f}, glm::vec3(0.0f), {0.09f, 0.09f, 0.02f}), 0);
  body.Paint(Paint::RobotJoint)
      .Prism(Place({0.0f, 0.46f, 0.0f}, glm::vec3(0.0f), {0.16f, 0.05f, 0.16f}), 8, 1.0f);
  body.Finish(chassis, "Body shell");

  Node& head = AddJoint(chassis, robot_bones::Head, robot::NeckOffset);
  Prop dome;
  dome.Paint(Paint::RobotShell)
      .Box(Place({0.0f, 0.17f, 0.0f}, glm::vec3(0.0f), {0.42f, 0.3f, 0.34f}));
  dome.Paint(Paint::RobotVisor)
      .Box(Place({0.0f, 0.18f, 0.172f}, glm::vec3(0.0f), {0.33f, 0.12f, 0.02f}));
  MeshBuilder& joint = dome.Paint(Paint::RobotJoint);
  // An antenna on one side only: it rises from the dome's top at 0.32 to 0.48, where the ball
  // centred at 0.5 overlaps its tip.
  joint.Prism(Place({0.12f, 0.32f, 0.0f}, glm::vec3(0.0f), {0.03f, 0.16f, 0.03f}), 6, 1.0f);
  for (float side : {-1.0f, 1.0f}) {
    joint.Prism(
        Place({0.21f * side, 0.17f, 0.0f}, {0.0f, 0.0f, 90.0f * side}, {0.12f, 0.04f, 0.12f}), 8,
        1.0f);
  }
  dome.Paint(Paint::RobotAccent)
      .Ball(Place({0.12f, 0.5f, 0.0f}, glm::vec3(0.0f), glm::vec3(0.06f)), 0);
  dome.Finish(head, "Dome");

  // One arm's joint names and side. The names are the same robot_bones constants that are searched
  // for after the limbs are built, so the two places must agree.
  struct Chain {
    const char* upper;
    const char* lower;
    const char* hand;
    float side;
  };
  for (const Chain& chain :
       {Chain{robot_bones::LeftUpper, robot_bones::LeftLower, robot_bones::LeftHand, -1.0f},
        Chain{robot_bones::RightUpper, robot_bones::RightLower, robot_bones::RightHand, 1.0f}}) {
    Node& upper = AddJoint(chassis, chain.upper, Mirrored(robot::ShoulderOffset, chain.side));
    Node& lower = AddJoint(upper, chain.lower, robot::ForearmOffset);
    Node& hand = AddJoint(lower, chain.hand, robot::ClawOffset);
    Prop arm;
    arm.Paint(Paint::RobotJoint).Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.13f)), 0);
    Limb(arm.Paint(Paint::RobotShell), 0.085f, 0.28f, 0.9f);
    arm.Finish(upper, "Arm casing");
    Prop forearm;
    forearm.Paint(Paint::RobotJoint)
        .Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.1f)), 0);
    Limb(forearm.Paint(Paint::RobotShell), 0.08f, 0.26f, 1.1f);
    forearm.Finish(lower, "Forearm casing");
    Prop claw;
    MeshBuilder& grip = claw.Paint(Paint::RobotAccent);
    grip.Box(Place({0.0f, -0.03f, 0.0f}, glm::vec3(0.0f), {0.1f, 0.05f, 0.08f}));
    // The opposite 12 degree turns spread the lower ends of the fingers, from 0.03 at their middle
    // to about 0.038 each side, so the gripper looks open.
    grip.Box(Place({0.03f, -0.08f, 0.0f}, {0.0f, 0.0f, 12.0f}, {0.025f, 0.08f, 0.05f}));
    grip.Box(Place({-0.03f, -0.08f, 0.0f}, {0.0f, 0.0f, -12.0f}, {0.025f, 0.08f, 0.05f}));
    claw.Finish(hand, "Gripper");
  }
  for (float side : {-1.0f, 1.0f}) {
    // The sign of `side` picks both the name and the mirrored hip position. The leg names are
    // written out here because the carry rig does not use them.
    Node& leg =
        AddJoint(chassis, side < 0 ? "Left leg" : "Right leg", Mirrored(robot::HipOffset, side));
    Node& shin = AddJoint(leg, side < 0 ? "Left shin" : "Right shin", robot::KneeOffset);
    Prop thigh;
    thigh.Paint(Paint::RobotJoint)
        .Ball(Place(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.12f)), 0);
    Limb(thigh.Paint(Paint::RobotJoint), 0.09f, 0.27f, 0.9f);
    thigh.Finish(leg, "Leg strut");
    Prop boot;
    Limb(boot.Paint(Paint::RobotShell), 0.13f, 0.22f, 1.15f);
    boot.Paint(Paint::RobotAccent)
        .Box(Place({0.0f, -0.25f, 0.04f}, glm::vec3(0.0f), {0.17f, 0.07f, 0.26f}));
    boot.Finish(shin, "Boot");
  }

  // The controller is the robot's own, not one passed in as for a humanoid.
  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetController(RobotController());

  // The arm nodes were local to the loop above, so they are found again by name, which works only
  // once both arms are attached. The head is still in scope and is set directly.
  auto& rig = root.AddComponent<GenericCarryRig>();
  rig.leftUpper = root.FindDescendant(robot_bones::LeftUpper);
  rig.leftLower = root.FindDescendant(robot_bones::LeftLower);
  rig.leftHand = root.FindDescendant(robot_bones::LeftHand);
  rig.rightUpper = root.FindDescendant(robot_bones::RightUpper);
  rig.rightLower = root.FindDescendant(robot_bones::RightLower);
  rig.rightHand = root.FindDescendant(robot_bones::RightHand);
  rig.head = &head;
  rig.motions = motions;
  return root;
}

namespace {

// The suit made for the crawl run style lies down and paddles when asked.
Node& WithCrawl(Node& humanoid) {
  // Expects a finished humanoid, so bones and animator are in place when Bind runs. Returning the
  // same node lets the call wrap BuildHumanoid inside a list.
  humanoid.AddComponent<CrawlMotion>().Bind();
  return humanoid;
}

}  // namespace

std::vector<Node*> BuildOutfits(const engine::AnimatorControllerPtr& runController,
                                const std::vector<engine::AnimationClipPtr>& robotMotions) {
  HumanoidLook leaf;  // green tee, navy shorts
  // Looks are filled by position: skin, hair, top, bottom, shoes and accent paints, then the hair
  // style, then short sleeves, shorts and tail. Swapping two paints or two flags still compiles,
  // so check the order when editing.
  HumanoidLook sky{Paint::SkinFair,
                   Paint::HairBlond,
                   Paint::ShirtSky,
                   Paint::TrousersDenim,
                   Paint::ShoeRed,
                   Paint::ShirtCoral,
                   HairStyle::Ponytail,
                   true,
                   false,
                   false};
  HumanoidLook sunny{Paint::SkinBrown,
                     Paint::HairBlack,
                     Paint::ShirtSun,
                     Paint::TrousersKhaki,
                     Paint::ShoeDark,
                     Paint::CapRed,
                     HairStyle::Cap,
                     true,
                     true,
                     false};
  // One paint for top and bottom makes the outfit read as a single suit, and the spot paint serves
  // both the shoes and the markings.
  HumanoidLook gecko{Paint::SkinFair,
                     Paint::HairAuburn,
                     Paint::GeckoSuit,
                     Paint::GeckoSuit,
                     Paint::GeckoSpot,
                     Paint::GeckoSpot,
                     HairStyle::Hood,
                     false,
                     false,
                     true};
  HumanoidLook coral{Paint::SkinDeep,
                     Paint::HairAuburn,
                     Paint::ShirtCoral,
                     Paint::TrousersCharcoal,
                     Paint::ShoeWhite,
                     Paint::CapTeal,
                     HairStyle::Bun,
                     true,
                     false,
                     false};
  // The humanoids share the run controller. The gecko alone gains crawl motion, and the robot
  // takes its motions for the carry rig instead of the run controller.
  return {
      &BuildHumanoid("Outfit leaf jogger", leaf, runController),
      &BuildHumanoid("Outfit sky sprinter", sky, runController),
      &BuildHumanoid("Outfit sunny cap", sunny, runController),
      &WithCrawl(BuildHumanoid("Outfit gecko crawler", gecko, runController)),
      &BuildRobot("Outfit robot sprout", robotMotions),
      &BuildHumanoid("Outfit coral bun", coral, runController),
  };
}

std::vector<Node*> BuildPedestrians() {
  // Fetched once and shared by all the pedestrians, which get no crawl motion or carry rig.
  const engine::AnimatorControllerPtr walk = WalkController();
  HumanoidLook elder{Paint::SkinFair,
                     Paint::HairGrey,
                     Paint::ShirtPlum,
                     Paint::TrousersKhaki,
                     Paint::ShoeDark,
                     Paint::CapTeal,
                     HairStyle::Bun,
                     false,
                     false,
                     false};
  HumanoidLook office{Paint::SkinBrown,
                      Paint::HairBlack,
                      Paint::ShirtWhite,
                      Paint::TrousersCharcoal,
                      Paint::ShoeDark,
                      Paint::CapRed,
                      HairStyle::Short,
                      false,
                      false,
                      false};
  HumanoidLook teen{Paint::SkinTan,
                    Paint::HairBrown,
                    Paint::ShirtCoral,
                    Paint::TrousersDenim,
                    Paint::ShoeWhite,
                    Paint::CapTeal,
                    HairStyle::Cap,
                    true,
                    false,
                    false};
  HumanoidLook walker{Paint::SkinDeep,
                      Paint::HairBlack,
                      Paint::ShirtSun,
                      Paint::ShortsNavy,
                      Paint::ShoeRed,
                      Paint::ShirtSky,
                      HairStyle::Ponytail,
                      true,
                      true,
                      false};
  return {
      &BuildHumanoid("Pedestrian elder", elder, walk),
      &BuildHumanoid("Pedestrian commuter", office, walk),
      &BuildHumanoid("Pedestrian teen", teen, walk),
      &BuildHumanoid("Pedestrian stroller", walker, walk),
  };
}

}  // namespace qor::art
