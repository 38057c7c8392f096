/*
 * Builds the procedural art once per game and hands it out through catalogues. The first request
 * assembles the whole set in dependency order and keeps it in a slot of the current game; later
 * requests get the same set back. Filling a catalogue copies pointers and lists out of that set,
 * so catalogues share templates, clips and controllers, while the surface materials are made anew
 * on each fill and returned to the caller.
 */
#include "art/art_set.h"

#include <optional>

#include "art/animation_clips.h"
#include "art/carried_items.h"
#include "art/characters.h"
#include "art/creatures.h"
#include "art/model_kit.h"
#include "art/scenery.h"
#include "art/shop.h"
#include "art/track_items.h"
#include "engine/core/game_context.h"

namespace qor::art {
namespace {

ArtSet BuildArtSet() {
  ArtSet set;
  set.runStyles = {
      RunStyleController("Jog style", HumanoidRunClip("Jog Run", JogGait())),
      RunStyleController("Crawl style", HumanoidRunClip("Crawl Run", CrawlGait())),
      RunStyleController("Sprint style", HumanoidRunClip("Sprint Run", SprintGait())),
      RunStyleController("Skip style", HumanoidRunClip("Skip Run", SkipGait())),
  };
  // The default controller is the same object as the Jog entry, not a second copy, so the list
  // must be filled first.
  set.animationController = set.runStyles[run_style_index::Jog];
  set.robotMotions = RobotMotions();

  // Outfits take the controller and the robot motions as arguments, so both must be set by now;
  // the runner is then picked from the finished list.
  set.outfits = BuildOutfits(set.animationController, set.robotMotions);
  set.runner = set.outfits[outfit_index::Default];
  set.bags = BuildBags();
  // Calling front() on an empty list is undefined, so BuildBags must return at least one bag; the
  // same holds for pedestrians below.
  set.bag = set.bags.front();
  set.sapling = &BuildSapling();

  set.litter = BuildLitter();
  set.hazards = BuildHazards();
  set.rocks = BuildRocks();
  set.urbanObstacles = BuildUrbanObstacles();
  set.obstacleStyles = BuildObstacleStyles();
  set.thorn = &BuildThorn();

  set.trees = BuildTrees();
  set.bushes = BuildBushes();
  set.houses = BuildHouses();
  set.grass = &BuildGrass();
  set.flowers = &BuildFlowers();
  set.streetLamp = &BuildStreetLamp();
  set.parkLamp = &BuildParkLamp();
  set.streetSign = &BuildStreetSign();
  set.cityBin = &BuildCityBin();
  set.curb = &BuildCurb();
  set.scenery = BuildSceneryProps();

  set.companions = BuildCompanions();
  set.animals = BuildAnimals();
  set.bird = &BuildBird();
  set.pedestrians = BuildPedestrians();
  set.pedestrian = set.pedestrians.front();

  set.sounds = BuildSoundEffects();
  set.musicTracks = BuildMusicTracks();

  set.effectPedestal = &BuildEffectPedestal();
  // The shop is built from the set itself, so it comes last: a field assigned after this call
  // would still be null or empty when BuildShop reads it.
  set.shop = BuildShop(set);
  return set;
}

// Makes one entry per node in the same order, so an index into the set's list also fits the
// catalogue's; an empty list stays empty.
ModelTemplates Handles(const std::vector<engine::Node*>& nodes) {
  return ModelTemplates(nodes.begin(), nodes.end());
}

}  // namespace

namespace {

// The current game's art set, built at its first use; its templates live in
// the game's template scene.
struct GameArtSet {
  std::optional<ArtSet> set;
};

}  // namespace

const ArtSet& SharedArtSet() {
  // The template scene first, so that it goes after the set that points
  // into it.
  TemplateScene();
  std::optional<ArtSet>& set = engine::CurrentGame().Slot<GameArtSet>().set;
  // Should building throw, the optional stays empty and the next call tries again.
  if (!set) set.emplace(BuildArtSet());
  return *set;
}

SurfaceMaterials FillCatalogue(ArtLibrary& art) {
  const ArtSet& set = SharedArtSet();
  SurfaceMaterials surfaces = MakeSurfaceMaterials();
  art.runner = set.runner;
  art.bag = set.bag;
  art.sapling = set.sapling;
  art.curb = set.curb;
  art.grass = set.grass;
  art.flowers = set.flowers;
  art.streetLamp = set.streetLamp;
  art.parkLamp = set.parkLamp;
  art.streetSign = set.streetSign;
  art.cityBin = set.cityBin;
  art.litter = Handles(set.litter);
  art.hazards = Handles(set.hazards);
  art.urbanObstacles = Handles(set.urbanObstacles);
  art.trees = Handles(set.trees);
  art.bushes = Handles(set.bushes);
  art.rocks = Handles(set.rocks);
  art.houses = Handles(set.houses);
  GiveSurfaces(art, surfaces);
  // The default tune is also entry 0 of musicTracks, copied below. Copying a clip pointer
  // synthesises nothing; that waits until its samples are first asked for.
  art.music = set.musicTracks.front();
  art.collectAudio = set.sounds.collect;
  art.plantAudio = set.sounds.plant;
  art.failAudio = set.sounds.fail;
  art.seedAudio = set.sounds.seed;
  art.winAudio = set.sounds.win;
  art.scenery = Handles(set.scenery);
  art.animals = Handles(set.animals);
  art.bird = set.bird;
  art.pedestrian = set.pedestrian;
  art.thorn = set.thorn;
  art.animationController = set.animationController;
  art.outfits = Handles(set.outfits);
  art.bags = Handles(set.bags);
  art.companions = Handles(set.companions);
  art.pedestrians = Handles(set.pedestrians);
  art.obstacleStyles = Handles(set.obstacleStyles);
  art.runStyles = set.runStyles;
  art.musicTracks = set.musicTracks;
  art.shop = set.shop;
  return surfaces;
}

}  // namespace qor::art
