/*
 * Lists what the shop can show by walking the lists of a filled ArtSet in a fixed order: outfits,
 * bags, companions, run styles, effects, music. Entries point at the set's own models, clips and
 * controllers, so the set must be complete first; the crawl entry indexes the outfits without a
 * check.
 */
#include "art/shop.h"

#include <string>

#include "art/art_set.h"
#include "art/characters.h"
#include "art/model_kit.h"

namespace qor::art {

// The plate on top ends at y 0.74 and the orb's lowest point is about 0.755, so the orb hovers
// just clear of it.
engine::Node& BuildEffectPedestal() {
  Prop p;
  p.Paint(Paint::PedestalStone)
      .Prism(Place(glm::vec3(0.0f), glm::vec3(0.0f), {0.9f, 0.18f, 0.9f}), 10, 0.9f);
  p.Paint(Paint::PedestalStone)
      .Prism(Place({0.0f, 0.18f, 0.0f}, glm::vec3(0.0f), {0.5f, 0.5f, 0.5f}), 10, 0.8f);
  p.Paint(Paint::LeafFresh)
      .Prism(Place({0.0f, 0.68f, 0.0f}, glm::vec3(0.0f), {0.6f, 0.06f, 0.6f}), 10, 1.1f);
  p.Paint(Paint::EffectOrb).Ball(Place({0.0f, 0.98f, 0.0f}, glm::vec3(0.0f), glm::vec3(0.45f)));
  return p.FinishTemplate("Effect pedestal");
}

std::vector<ShopVisual> BuildShop(const ArtSet& set) {
  std::vector<ShopVisual> shop;
  // The index gives both the id and the variant: "bag" with 2 becomes "bag-2", variant 2.
  // Reordering a list in the set therefore changes ids.
  auto add = [&shop](const char* category, size_t index, engine::Node* model,
                     engine::AudioClipPtr music, engine::AnimatorControllerPtr motion) {
    ShopVisual entry;
    entry.id = std::string(category) + "-" + std::to_string(index);
    entry.category = category;
    entry.variant = static_cast<int32_t>(index);
    entry.model = ModelTemplate(model);
    entry.music = std::move(music);
    entry.motion = std::move(motion);
    shop.push_back(std::move(entry));
  };
  for (size_t i = 0; i < set.outfits.size(); ++i) {
    // Humanoid outfits run the default style; the robot keeps its own controller.
    add("outfit", i, set.outfits[i], nullptr,
        i == static_cast<size_t>(outfit_index::Robot) ? nullptr : set.animationController);
  }
  for (size_t i = 0; i < set.bags.size(); ++i)
    add("bag", i, set.bags[i], nullptr, nullptr);
  for (size_t i = 0; i < set.companions.size(); ++i)
    add("companion", i, set.companions[i], nullptr, nullptr);
  for (size_t i = 0; i < set.runStyles.size(); ++i) {
    // The crawl shows on the suit made for it.
    engine::Node* model = i == static_cast<size_t>(run_style_index::Crawl)
                              ? set.outfits[outfit_index::Crawler]
                              : set.runner;
    add("run", i, model, nullptr, set.runStyles[i]);
  }
  // Effects count from 1, unlike the lists, and all three share one pedestal model.
  for (size_t i = 1; i <= 3; ++i)
    add("effect", i, set.effectPedestal, nullptr, nullptr);
  for (size_t i = 0; i < set.musicTracks.size(); ++i)
    add("music", i, nullptr, set.musicTracks[i], nullptr);
  return shop;
}

}  // namespace qor::art
