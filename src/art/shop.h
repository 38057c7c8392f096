#pragma once
// The shop entries of the art set: one per outfit, bag, companion, run
// style, collection effect and music track, with the ids a host uses
// ("outfit-1", "bag-0", "companion-12", "run-1", "effect-2", "music-0").
// The variant is the launch index the item selects.

#include <vector>

#include "loadout/art_library.h"

namespace qor::art {

struct ArtSet;

std::vector<ShopVisual> BuildShop(const ArtSet& set);

// The pedestal an effect item is shown on, its orb where the bursts rise.
engine::Node& BuildEffectPedestal();

}  // namespace qor::art
