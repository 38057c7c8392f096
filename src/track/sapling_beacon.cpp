/*
 * Gives a sapling glowing copies of its materials, then bobs and turns it each frame. At start it
 * lists the live materials its renderers show and asks the stock for a set made from that same
 * list, copying them itself if there is none. When the sapling goes, an intact set returns to the
 * stock and a damaged one is destroyed. A set belongs either to the stock or to one beacon.
 */
#include "track/sapling_beacon.h"

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/components/mesh_renderer.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene.h"

namespace qor {

namespace {

void Glow(engine::Material& copy) {
  if (copy.HasColor(engine::Material::MainColorName)) {
    copy.SetMainColor(engine::Color{0.25f, 1, 0.08f, 1});
  }
  copy.EnableKeyword("_EMISSION");
  copy.SetColor("_EmissionColor", engine::Color{0.12f, 0.8f, 0.02f, 1});
}

void DestroyAll(const std::vector<engine::MaterialPtr>& copies) {
  for (const engine::MaterialPtr& copy : copies) {
    if (engine::IsLive(copy)) copy->Destroy();
  }
}

}  // namespace

SaplingGlowStock::~SaplingGlowStock() {
  for (const Set& set : sets_) DestroyAll(set.materials);
}

namespace {

// A set made from a material since changed or gone matches no sapling again.
bool Stale(const SaplingGlowStock::Set& set) {
  for (const SaplingGlowStock::Source& source : set.sources) {
    const std::shared_ptr<const engine::Material> material = source.material.lock();
    if (!engine::IsLive(material) || material->Revision() != source.revision) return true;
  }
  return false;
}

}  // namespace

// Walks the whole stock even after a match, so stale sets are destroyed on every call. A match
// needs the same materials and revisions in the same order.
bool SaplingGlowStock::Take(const std::vector<Source>& sources, Set& into) {
  bool found = false;
  for (size_t i = sets_.size(); i-- > 0;) {
    const bool stale = Stale(sets_[i]);
    if (!stale && (found || sets_[i].sources != sources)) continue;
    if (stale) {
      DestroyAll(sets_[i].materials);
    } else {
      into = std::move(sets_[i]);
      found = true;
    }
    // Fills the gap with the last set, which the backward walk has already checked. With three
    // sets and a match at index 0, set 2 moves into slot 0.
    if (i + 1 != sets_.size()) sets_[i] = std::move(sets_.back());
    sets_.pop_back();
  }
  return found;
}

void SaplingGlowStock::Give(Set&& set) { sets_.push_back(std::move(set)); }

// Adds `count` sets to those already held, and overwrites the scratch lists that a starting beacon
// also uses.
void SaplingGlowStock::Stock(const engine::Node* model, size_t count) {
  if (model == nullptr) return;
  renderers_.clear();
  model->GetComponentsInChildren(renderers_);
  sources_.clear();
  for (const engine::MeshRenderer* renderer : renderers_) {
    const engine::MaterialPtr original = renderer->GetMaterial();
    if (engine::IsLive(original)) sources_.push_back({original, original->Revision()});
  }
  sets_.reserve(sets_.size() + count);
  for (size_t i = 0; i < count; ++i) {
    Set set;
    set.sources = sources_;
    for (const engine::MeshRenderer* renderer : renderers_) {
      const engine::MaterialPtr original = renderer->GetMaterial();
      if (!engine::IsLive(original)) continue;
      engine::MaterialPtr copy = original->Copy();
      Glow(*copy);
      set.materials.push_back(std::move(copy));
    }
    sets_.push_back(std::move(set));
  }
}

void SaplingBeacon::OnStart() {
  engine::Node& sapling = GetNode();
  // Taken once before any bobbing, so the motion swings around a fixed height instead of drifting.
  height_ = sapling.Position().y;

  // Copies, so that the glow stays on this sapling and off the shared
  // model's materials.
  std::vector<engine::MeshRenderer*> ownRenderers;
  std::vector<SaplingGlowStock::Source> ownSources;
  std::vector<engine::MeshRenderer*>& renderers = stock_ ? stock_->Renderers() : ownRenderers;
  std::vector<SaplingGlowStock::Source>& sources = stock_ ? stock_->Sources() : ownSources;
  renderers.clear();
  sources.clear();
  sapling.GetComponentsInChildren(renderers);
  for (engine::MeshRenderer* renderer : renderers) {
    const engine::MaterialPtr original = renderer->GetMaterial();
    if (engine::IsLive(original)) sources.push_back({original, original->Revision()});
  }

  if (stock_ && stock_->Take(sources, own_)) {
    size_t next = 0;
    for (engine::MeshRenderer* renderer : renderers) {
      // Skips the same renderers as the listing above, which keeps `next` in step. If the second
      // of three has no live material, the first and third take copies 0 and 1.
      if (!engine::IsLive(renderer->GetMaterial())) continue;
      Glow(*own_.materials[next]);
      renderer->materials.front() = own_.materials[next++];
    }
    return;
  }

  // Kept with the copies so that a later sapling can be matched to them.
  own_.sources = sources;
  own_.materials.clear();
  for (engine::MeshRenderer* renderer : renderers) {
    const engine::MaterialPtr original = renderer->GetMaterial();
    if (!engine::IsLive(original)) continue;
    engine::MaterialPtr copy = original->Copy();
    Glow(*copy);
    renderer->materials.front() = copy;
    own_.materials.push_back(std::move(copy));
  }
}

void SaplingBeacon::OnFrame() {
  engine::Node& sapling = GetNode();
  const auto time = static_cast<float>(GetScene().Clock().Time());
  glm::vec3 position = sapling.Position();
  // Stays between 0.04 and 0.36 above the starting height.
  position.y = height_ + 0.2f + 0.16f * std::sin(time * 3.8f);
  sapling.SetPosition(position);
  sapling.RotateLocal(engine::Euler(0, GetScene().Clock().DeltaTime() * 25, 0));
}

void SaplingBeacon::OnDestroy() {
  // One destroyed copy spoils the set for reuse, so the remaining ones are destroyed too.
  bool whole = true;
  for (const engine::MaterialPtr& copy : own_.materials) whole = whole && engine::IsLive(copy);
  if (stock_ && whole && !own_.materials.empty()) {
    stock_->Give(std::move(own_));
    // Leaves nothing owned here once the stock has the set.
    own_ = {};
    return;
  }
  DestroyAll(own_.materials);
}

}  // namespace qor
