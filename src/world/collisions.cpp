// What a contact with a track item does, as the player sees and hears it:
// litter is collected, a sapling picked up, a pit planted or fallen into, a
// hazard absorbed by a shield or the end of the run. The rules themselves
// are the run session's.

#include <algorithm>

#include "engine/components/physical_body.h"
#include "engine/platform/unseeded_random.h"
#include "engine/scene/scene.h"
#include "launch/messages.h"
#include "track/growth_behaviours.h"
#include "world/runner_world.h"

namespace qor {
namespace {

using engine::Color;
using engine::Node;

constexpr glm::vec3 Up(0, 1, 0);
constexpr float SpilledLitterSeconds = 2.5f;

}  // namespace

void RunnerWorld::Hit(Item& item) {
  item.used = true;  // never makes contact again, whatever follows
  RunSession& session = *rig.run;
  Node& node = *item.root;
  const glm::vec3 position = node.Position();

  switch (TraitsOf(item.kind).contact) {
    case Contact::Plant: {
      const float before = session.Score();
      if (!PlantsPit(item)) {
        Fail(true);
        return;
      }
      ShowReward(session.Score() - before, true, position);
      rig.carried->SetActive(false);
      Node& tree = GetScene().Acquire(*rig.art->sapling, &node);
      tree.SetLocalPlacement(glm::vec3(0), glm::quat(1, 0, 0, 0));
      tree.SetLocalScale(glm::vec3(0.15f));
      tree.AddComponent<PlantGrowth>();
      Burst(position, Color{0, 1, 0, 1}, 45);
      PlayEffect(rig.collectSound, 0.95f);
      return;  // the pit belongs to its road section
    }
    case Contact::PickUp:
      PlayEffect(rig.art->seedAudio, 0.75f);
      ReachFor(position);
      session.CollectSapling();
      rig.carried->SetActive(true);
      Burst(position, Color{0, 1, 0, 1}, 18);
      node.Recycle();
      return;
    case Contact::Collect: {
      ReachFor(position);
      const float before = session.Score();
      session.CollectLitter();
      ShowReward(session.Score() - before, false, position);
      Burst(position, CollectionColour(), 14);
      PlayEffect(rig.collectSound, 0.75f);
      node.Recycle();
      return;
    }
    case Contact::Harm:
      break;
  }

  // A shield absorbs the harm, or the run is lost and what harmed stays.
  if (!ShieldHolds(item)) {
    Fail(false);
    return;
  }
  Burst(rig.runner->Position() + Up, Color{0.2f, 0.8f, 1, 1}, 45);
  flow.shake = 0.15f;
  if (session.Shield() > 0) {
    PlayEffect(rig.plantSound, 0.6f);
  } else {
    PlayEffect(rig.failSound, 0.35f);
  }
  node.Recycle();
}

void RunnerWorld::ReachFor(const glm::vec3& position) {
  if (BagPose* carry = rig.pose.Get()) carry->Reach(position);
  if (GenericCarryRig* carry = rig.genericPose.Get()) carry->Reach(position);
}

bool RunnerWorld::PlantsPit(const Item& item) {
  RunSession& session = *rig.run;
  if (!verified) return session.EnterPit();
  if (item.verifiedId == verified.failure) return false;
  // Credits the points the reward shows; with no sapling it would end the run.
  if (session.HasSapling()) session.EnterPit();
  return true;
}

bool RunnerWorld::ShieldHolds(const Item& item) {
  RunSession& session = *rig.run;
  if (!verified) {
    if (session.Protect()) return true;
    session.Lose();
    return false;
  }
  if (item.verifiedId == verified.failure) return false;
  // Spends the shield the sound reports; the simulation's count replaces it.
  session.Protect();
  return true;
}

void RunnerWorld::Fail(bool pit) {
  flow.finishing = pit;
  flow.shake = 0.6f;
  if (engine::Animator* model = rig.animator.Get()) {
    model->SetSpeed(1);
    model->CrossFade("Idle", 0.15f);
  }
  rig.bag->SetActive(false);
  const glm::vec3 above = rig.runner->Position() + Up;
  Burst(above, Color{1, 0.25f, 0.08f, 1}, 65);
  PlayEffect(rig.failSound, 0.9f);

  // The bag spills up to twelve pieces of what it held; their flight is
  // visual jitter, drawn from the general random source.
  const ModelTemplates& litter = rig.art->litter;
  if (litter.empty()) return;
  const int32_t pieces = std::min(rig.run->BagCount(), MaxSpilledLitter);
  engine::UnseededRandom& jitter = engine::GeneralRandom();
  for (int32_t i = 0; i < pieces; ++i) {
    const ModelTemplate& model = litter[static_cast<size_t>(i) % litter.size()];
    if (!model.IsLive()) continue;
    Node& piece = GetScene().Acquire(*model, above);
    const float a = jitter.Range(-3.0f, 3.0f);
    const float b = jitter.Range(2.0f, 5.0f);
    const float c = jitter.Range(-2.0f, 3.0f);
    piece.AddComponent<engine::PhysicalBody>().AddVelocityChange(glm::vec3(a, b, c));
    piece.Recycle(SpilledLitterSeconds);
  }
}

void RunnerWorld::DropSapling() {
  rig.carried->SetActive(false);
  Node& dropped =
      GetScene().Acquire(*rig.art->sapling, rig.runner->Position() + glm::vec3(-0.4f, 1, 0.1f));
  dropped.SetLocalScale(glm::vec3(0.45f));
  dropped.AddComponent<FallingSapling>();
  Burst(dropped.Position(), Color{0.8f, 0.65f, 0.2f, 1}, 12);
  SendJson(SaplingDroppedText);
}

Color RunnerWorld::CollectionColour() const {
  switch (launch.effect) {
    case 1:
      return Color{1.0f, 0.8f, 0.2f, 1};
    case 2:
      return Color{0.15f, 0.7f, 1.0f, 1};
    case 3:
      return Color{1.0f, 0.4f, 0.7f, 1};
    default:
      return Color{0.2f, 1.0f, 0.7f, 1};
  }
}

// Heard where it happens, at the runner's lane: toward that side, and never
// wholly from one speaker.
void RunnerWorld::PlayEffect(const engine::AudioClipPtr& clip, float volume) {
  if (!rig.audioSource.IsLive() || !clip) return;
  constexpr float OuterLaneX = LaneX(LaneCount - 1);
  constexpr float OuterLanePan = 0.7f;
  const float x = rig.runner.IsLive() ? rig.runner->Position().x : 0.0f;
  rig.audioSource->PlayOneShot(clip, volume, OuterLanePan * std::clamp(x / OuterLaneX, -1.0f, 1.0f));
}

}  // namespace qor
