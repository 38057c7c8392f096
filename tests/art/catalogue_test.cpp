// The default catalogue holds what the game relies on: every list the game
// indexes filled, the names start-up and spawning look for, humanoids with
// every bone and the three states, and track items of playable heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "art/art_set.h"
#include "art/characters.h"
#include "art/default_scene.h"
#include "art/materials.h"
#include "engine/animation/animator.h"
#include "engine/animation/human_bone.h"
#include "engine/components/mesh_renderer.h"
#include "model_probe.h"

namespace qor::art {
namespace {

using engine::Node;
using testing::Copy;
using testing::RendererBounds;

// Builds a fresh catalogue in a fresh scene for every test, so a test may tint materials or add
// copies freely. The scene comes first because the catalogue is built into it, and art is a
// reference into built, so it is valid only as long as built is.
class CatalogueTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  DefaultScene built = BuildDefaultScene(scene);
  ArtLibrary& art = *built.art;
};

std::string Lower(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for letters outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWithRun(const std::string& name) {
  const std::string lower = Lower(name);
  // The length is tested first, as the unsigned subtraction would wrap for names under three
  // letters. "RobotRun" becomes "robotrun" and is compared from position 5.
  return lower.size() >= 3 && lower.compare(lower.size() - 3, 3, "run") == 0;
}

TEST_F(CatalogueTest, EveryListTheGameIndexesIsFilledWithLiveTemplates) {
  // Each row points at its list rather than copying it, and gives the smallest size that will do.
  struct ListCase {
    const char* field;
    const ModelTemplates* list;
    size_t atLeast;
  };
  // Some minimums back fixed indexes used by other tests: animals 0 to 2 are looked up one by one,
  // and companions 5 and 9 must exist as fliers.
  const ListCase lists[] = {
      {"litter", &art.litter, 5},
      {"hazards", &art.hazards, 4},
      {"urbanObstacles", &art.urbanObstacles, 1},
      {"trees", &art.trees, 3},
      {"bushes", &art.bushes, 1},
      {"rocks", &art.rocks, 1},
      {"houses", &art.houses, 1},
      {"scenery", &art.scenery, 1},
      {"animals", &art.animals, 3},
      {"outfits", &art.outfits, 4},
      {"bags", &art.bags, 3},
      {"companions", &art.companions, 13},
      {"pedestrians", &art.pedestrians, 1},
      {"obstacleStyles", &art.obstacleStyles, 3},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.field);
    EXPECT_GE(c.list->size(), c.atLeast);
    for (const ModelTemplate& model : *c.list)
      EXPECT_TRUE(model.IsLive());
  }
  for (const ModelTemplate* single :
       {&art.runner, &art.bag, &art.sapling, &art.curb, &art.grass, &art.flowers, &art.streetLamp,
        &art.parkLamp, &art.streetSign, &art.cityBin, &art.bird, &art.pedestrian, &art.thorn}) {
    // An assertion, because the next line dereferences the template.
    ASSERT_TRUE(single->IsLive());
    EXPECT_TRUE((*single)->IsTemplate()) << (*single)->Name();
  }
  EXPECT_GE(art.runStyles.size(), 3u);
  EXPECT_GE(art.musicTracks.size(), 3u);
  // This compares identity: the runner must be the very template listed as the default outfit, not
  // one that looks the same.
  EXPECT_TRUE(art.runner == art.outfits[outfit_index::Default]);
}

TEST_F(CatalogueTest, EveryMaterialAndSoundIsPresent) {
  for (const engine::MaterialPtr* material :
       {&art.road, &art.soil, &art.water, &art.stripe, &art.glow, &art.danger, &art.pitEarth,
        &art.plantingGuide, &art.pavement, &art.lampGlow, &art.shieldMaterial}) {
    ASSERT_TRUE(engine::IsLive(*material));
  }
  for (const engine::AudioClipPtr* clip : {&art.music, &art.collectAudio, &art.plantAudio,
                                           &art.failAudio, &art.seedAudio, &art.winAudio}) {
    ASSERT_TRUE(engine::IsLive(*clip));
    EXPECT_GT((*clip)->FrameCount(), 0u);
  }
  // The default tune and the default controller must be the first entries of their lists, so that
  // index 0 and the default mean the same thing.
  EXPECT_TRUE(art.music == art.musicTracks.front());
  EXPECT_TRUE(art.animationController == art.runStyles.front());
}

TEST_F(CatalogueTest, MaterialsCarryThePropertiesTheGameSets) {
  // Properties are looked up by their string names, so a renamed one would only show up at run
  // time. These checks catch that early.
  EXPECT_TRUE(art.water->HasFloat("_Shore"));
  EXPECT_TRUE(IsTransparent(*art.shieldMaterial));
  EXPECT_EQ(art.glow->Blend(), engine::BlendMode::Additive);
  EXPECT_EQ(art.lampGlow->Blend(), engine::BlendMode::Additive);
  // With culling off both sides of a face are drawn, so these surfaces stay visible from behind.
  EXPECT_EQ(art.lampGlow->Culling(), engine::CullMode::Off);
  EXPECT_EQ(art.pitEarth->Culling(), engine::CullMode::Off);
  EXPECT_TRUE(art.road->HasColor("_Color"));
  EXPECT_TRUE(art.soil->HasColor("_Color"));
  EXPECT_TRUE(built.sky->HasColor("_Top"));
  EXPECT_TRUE(built.sky->HasColor("_Bottom"));
}

TEST_F(CatalogueTest, EveryMaterialNamesAShaderTheRendererKnows) {
  for (const engine::MaterialPtr* material :
       {&art.road, &art.soil, &art.water, &art.stripe, &art.glow, &art.danger, &art.pitEarth,
        &art.plantingGuide, &art.pavement, &art.lampGlow, &art.shieldMaterial, &built.sky,
        &built.colorGrade}) {
    ASSERT_TRUE(engine::IsLive(*material));
    // Family is empty when the shader name matches no known family, and the failure message then
    // prints that name.
    EXPECT_TRUE((*material)->Family().has_value()) << (*material)->ShaderName();
  }
}

TEST_F(CatalogueTest, LitterHasAFlatBagAndHazardsAPistol) {
  // Counts the models whose name contains the given part. Only the model's name is lowered, so
  // with lowerCase set the part itself must be written in lower case.
  const auto named = [](const ModelTemplates& list, const std::string& part, bool lowerCase) {
    return std::count_if(list.begin(), list.end(), [&](const ModelTemplate& model) {
      const std::string name = lowerCase ? Lower(model->Name()) : model->Name();
      return name.find(part) != std::string::npos;
    });
  };
  // Start-up's filter is case-sensitive; the pistol test is not.
  EXPECT_EQ(named(art.litter, "bag-flat", false), 1);
  // One flat bag is taken off the count, so the list needs at least five entries for four to
  // remain.
  EXPECT_GE(art.litter.size() - 1, 4u) << "litter left after the flat bags are dropped";
  EXPECT_EQ(named(art.hazards, "pistol", true), 1);
}

TEST_F(CatalogueTest, HumanoidOutfitsHaveEveryBoneAndTheNonHumanoidRunsOnRunClips) {
  int humanoids = 0;
  int others = 0;
  for (size_t i = 0; i < art.outfits.size(); ++i) {
    SCOPED_TRACE(art.outfits[i]->Name());
    // The check runs on a copy, not on the template, because it has to show that the animator's
    // bones were pointed at the copy's own nodes.
    Node& copy = Copy(scene, art.outfits[i]);
    auto* animator = copy.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    if (animator->IsHuman()) {
      ++humanoids;
      // Walks the bones by number, which relies on their values running from 0 up to
      // HumanBoneCount without gaps.
      for (size_t b = 0; b < engine::HumanBoneCount; ++b) {
        const auto bone = static_cast<engine::HumanBone>(b);
        Node* node = animator->GetBone(bone);
        ASSERT_NE(node, nullptr) << engine::HumanBoneName(bone);
        // A bone still pointing into the template would make this copy's animation move the
        // template instead.
        EXPECT_TRUE(node->IsDescendantOf(copy)) << "bones point into the copy";
      }
      for (const char* state : {"Run", "Idle", "Jump"}) {
        EXPECT_GE(animator->Controller()->FindState(state), 0) << state;
      }
    } else {
      ++others;
      // The robot is the single outfit allowed to lack a humanoid rig, so any other index here is
      // an error.
      EXPECT_EQ(i, static_cast<size_t>(outfit_index::Robot));
      const auto& controller = *animator->Controller();
      const int run = controller.FindState("Run");
      ASSERT_GE(run, 0);
      EXPECT_TRUE(EndsWithRun(controller.State(static_cast<size_t>(run)).clip->Name()));
      for (const char* state : {"Idle", "Jump"})
        EXPECT_GE(controller.FindState(state), 0);
      // The carry rig's arm chains are there to be named.
      for (const char* bone :
           {robot_bones::LeftUpper, robot_bones::LeftLower, robot_bones::LeftHand,
            robot_bones::RightUpper, robot_bones::RightLower, robot_bones::RightHand,
            robot_bones::Head}) {
        EXPECT_NE(copy.FindDescendant(bone), nullptr) << bone;
      }
    }
  }
  EXPECT_GE(humanoids, 3);
  // Exactly one, so neither a missing robot nor a second outfit without a humanoid rig goes
  // unnoticed.
  EXPECT_EQ(others, 1);
}

TEST_F(CatalogueTest, HumanoidsFaceForwardWithTheirRightArmOnTheRight) {
  Node& copy = Copy(scene, art.runner);
  auto* animator = copy.GetComponent<engine::Animator>();
  // The idle pose is applied first, so the shoulders are measured in a standing pose.
  animator->Play("Idle");
  animator->Evaluate(0);
  const glm::vec3 shoulders = animator->GetBone(engine::HumanBone::RightUpperArm)->Position() -
                              animator->GetBone(engine::HumanBone::LeftUpperArm)->Position();
  // Crossing left-to-right with up gives forward: shoulders along (s, 0, 0) give (0, 0, s). If the
  // arms were swapped, z would turn negative and the next check would fail.
  const glm::vec3 facing = glm::cross(shoulders, glm::vec3(0, 1, 0));
  EXPECT_GT(facing.z, 0.3f);
  // This x is the negated z of the shoulder line, so a value near zero means that neither shoulder
  // is ahead of the other.
  EXPECT_NEAR(facing.x, 0.0f, 0.05f);
}

TEST_F(CatalogueTest, RunStylesHaveTheThreeStatesAndTheCrawlIsSecond) {
  for (const auto& style : art.runStyles) {
    SCOPED_TRACE(style->Name());
    for (const char* state : {"Run", "Idle", "Jump"})
      EXPECT_GE(style->FindState(state), 0) << state;
  }
  const auto& crawl = *art.runStyles.at(run_style_index::Crawl);
  // The name is lowered first, so the word may be written in any case and stand anywhere in the
  // clip's name.
  EXPECT_NE(
      Lower(crawl.State(static_cast<size_t>(crawl.FindState("Run"))).clip->Name()).find("crawl"),
      std::string::npos);
  EXPECT_EQ(SharedArtSet().robotMotions.size(), art.runStyles.size())
      << "one robot motion per style";
}

TEST_F(CatalogueTest, AnimalsMeetEveryWayOfFindingHeadAndHips) {
  struct AnimalCase {
    size_t index;
    const char* headRule;
    const char* hipsRule;
  };
  // Each row names the rules by which the search should find that animal's head and hips. The
  // order of the animals therefore matters: moving one in the list breaks its row.
  const AnimalCase cases[] = {{0, "contains head", "named hips"},
                              {1, "contains head", "ancestor"},
                              {2, "bone.003", "bone.001"}};
  std::set<std::string> rules;
  for (const AnimalCase& c : cases) {
    SCOPED_TRACE(art.animals.at(c.index)->Name());
    Node& copy = Copy(scene, art.animals[c.index]);
    const testing::HeadAndHips found = testing::FindHeadAndHips(copy);
    ASSERT_NE(found.head, nullptr);
    ASSERT_NE(found.hips, nullptr);
    EXPECT_EQ(found.headRule, c.headRule);
    EXPECT_EQ(found.hipsRule, c.hipsRule);
    // Far enough apart for the facing to work, the head ahead (+z).
    const glm::vec3 v = found.head->Position() - found.hips->Position();
    // Height is left out, as facing depends only on the ground plane. The limit is a squared
    // distance, so 0.008 means about 0.09 units.
    EXPECT_GT(v.x * v.x + v.z * v.z, 0.008f);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_NE(copy.GetComponentInChildren<engine::Animator>(), nullptr);
    rules.insert(found.hipsRule);
  }
  // Three distinct entries show that the animals together exercise three different ways of finding
  // the hips.
  EXPECT_EQ(rules.size(), 3u);
}

TEST_F(CatalogueTest, ObstaclesStandBetweenHalfAUnitAndTwoAndAHalf) {
  std::vector<ModelTemplate> obstacles;
  for (const ModelTemplates* list :
       {&art.hazards, &art.rocks, &art.animals, &art.urbanObstacles, &art.obstacleStyles}) {
    obstacles.insert(obstacles.end(), list->begin(), list->end());
  }
  obstacles.push_back(art.thorn);
  // Both start outside the allowed range of 0.5 to 2.5, so the first obstacle replaces them.
  float lowest = 10.0f, highest = 0.0f;
  for (const ModelTemplate& model : obstacles) {
    SCOPED_TRACE(model->Name());
    Node& copy = Copy(scene, model);
    engine::Bounds bounds;
    ASSERT_TRUE(RendererBounds(copy, bounds));
    // Height is measured from the copy's own origin, so it does not depend on where the copy was
    // placed.
    const float top = bounds.Max().y - copy.Position().y;
    EXPECT_GE(top, 0.5f);
    EXPECT_LE(top, 2.5f);
    EXPECT_NEAR(bounds.Min().y, 0.0f, 0.12f) << "stands on the road";
    lowest = std::min(lowest, top);
    highest = std::max(highest, top);
  }
  // A set of equally tall obstacles would pass every check in the loop, so the spread is tested
  // separately.
  EXPECT_GT(highest - lowest, 0.6f) << "heights vary, so jump clearances do";
}

TEST_F(CatalogueTest, LitterIsSmall) {
  for (const ModelTemplate& model : art.litter) {
    SCOPED_TRACE(model->Name());
    engine::Bounds bounds;
    ASSERT_TRUE(RendererBounds(Copy(scene, model), bounds));
    EXPECT_LT(bounds.Max().y, 0.45f);
    // The larger of width and depth is used, so the limit holds whichever way the piece lies.
    EXPECT_LT(std::max(bounds.Size().x, bounds.Size().z), 0.75f);
  }
}

TEST_F(CatalogueTest, BagsHangFromTheirHandle) {
  for (const ModelTemplate& model : art.bags) {
    SCOPED_TRACE(model->Name());
    engine::Bounds bounds;
    ASSERT_TRUE(RendererBounds(Copy(scene, model), bounds));
    // The gripping point lies on the bag's centre line at 0.66, just under the handle's expected
    // top of 0.68.
    EXPECT_TRUE(bounds.Contains({0.0f, 0.66f, 0.0f}));
    EXPECT_NEAR(bounds.Max().y, 0.68f, 0.04f) << "the handle is the top";
    // With the top at 0.64 or higher, this also makes each bag at least 0.44 units tall.
    EXPECT_LT(bounds.Min().y, 0.2f);
  }
}

TEST_F(CatalogueTest, SaplingMaterialsHaveAColourAndHousesTakeAHue) {
  std::vector<engine::MeshRenderer*> renderers;
  art.sapling->GetComponentsInChildren(renderers);
  // Without this check a model with no renderers would pass, because the loop below would have
  // nothing to look at.
  ASSERT_FALSE(renderers.empty());
  for (const auto* renderer : renderers)
    EXPECT_TRUE(renderer->GetMaterial()->HasColor("_Color"));
  for (const ModelTemplate& house : art.houses) {
    // Emptied for each house, so renderers left from the sapling or the house before cannot
    // satisfy the check that follows.
    renderers.clear();
    house->GetComponentsInChildren(renderers);
    ASSERT_FALSE(renderers.empty());
    for (const auto* renderer : renderers) {
      EXPECT_TRUE(renderer->GetMaterial()->HasFloat("_Hue")) << house->Name();
    }
  }
}

TEST_F(CatalogueTest, CompanionsFlyWhereTheGameLiftsThemAndMostAreAnimated) {
  int animated = 0;
  for (const ModelTemplate& companion : art.companions) {
    if (companion->GetComponentInChildren<engine::Animator>()) ++animated;
  }
  // Doubling the count tests for a true majority without rounding. With 13 companions, 7 animated
  // ones pass as 14 > 13, while 6 give 12 and fail.
  EXPECT_GT(animated * 2, static_cast<int>(art.companions.size()));
  for (size_t flier : {5u, 9u}) {
    SCOPED_TRACE(art.companions[flier]->Name());
    const auto* animator = art.companions[flier]->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(art.companions[flier]->FindDescendant("LeftWing"), nullptr);
  }
}

TEST_F(CatalogueTest, ShopCoversEveryCategoryWithHostIds) {
  std::set<std::string> ids;
  std::set<std::string> categories;
  for (const ShopVisual& entry : art.shop) {
    SCOPED_TRACE(entry.id);
    // The insert reports false when the id is already in the set, which exposes a duplicate.
    EXPECT_TRUE(ids.insert(entry.id).second) << "ids are unique";
    // An id is its category, a dash and its variant number, so variant 1 of "run" must be "run-1".
    EXPECT_EQ(entry.id, entry.category + "-" + std::to_string(entry.variant));
    categories.insert(entry.category);
    // Music entries carry a track and no model is asked of them; entries of the other categories
    // must have a live model.
    if (entry.category == "music") {
      EXPECT_TRUE(engine::IsLive(entry.music));
      // The variant doubles as the index into the track list, and at throws if it lies outside.
      EXPECT_TRUE(entry.music == art.musicTracks.at(static_cast<size_t>(entry.variant)));
    } else {
      EXPECT_TRUE(entry.model.IsLive());
    }
    // The motion is optional, so it is checked only where an entry has one.
    if (entry.motion) {
      EXPECT_GE(entry.motion->FindState("Run"), 0);
    }
  }
  // Comparing whole sets catches an unexpected category as well as a missing one.
  EXPECT_EQ(categories,
            (std::set<std::string>{"bag", "companion", "effect", "music", "outfit", "run"}));
  for (const char* id : {"outfit-1", "bag-0", "companion-12", "music-2", "effect-1", "run-1"}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
  const auto crawl = std::find_if(art.shop.begin(), art.shop.end(),
                                  [](const ShopVisual& entry) { return entry.id == "run-1"; });
  // The crawl entry must pair the crawling motion with the crawler outfit, both looked up by their
  // fixed indexes.
  EXPECT_TRUE(crawl->motion == art.runStyles[run_style_index::Crawl]);
  EXPECT_TRUE(crawl->model == art.outfits[outfit_index::Crawler]);
}

TEST_F(CatalogueTest, CataloguesShareTemplatesButNotTheMaterialsARunTints) {
  engine::Scene other;
  const DefaultScene second = BuildDefaultScene(other);
  // Templates are shared between catalogues, so equality here means the same object. The materials
  // below must differ, because a run changes their colours in place.
  EXPECT_TRUE(second.art->runner == art.runner);
  EXPECT_TRUE(second.art->litter.front() == art.litter.front());
  EXPECT_NE(second.art->road, art.road);
  EXPECT_NE(second.art->soil, art.soil);
  EXPECT_NE(second.art->water, art.water);
  EXPECT_NE(second.sky, built.sky);
  // Tinting one run's road leaves the other's alone.
  art.road->SetMainColor({1, 0, 0, 1});
  EXPECT_NE(second.art->road->MainColor(), art.road->MainColor());
}

TEST_F(CatalogueTest, EveryTemplateCanBeCopiedIntoAScene) {
  const ArtSet& set = SharedArtSet();
  // Plain pointers that own nothing: the shared art set holds the templates while the test runs.
  std::vector<Node*> all = {set.runner,     set.bag,           set.sapling,    set.curb,
                            set.grass,      set.flowers,       set.streetLamp, set.parkLamp,
                            set.streetSign, set.cityBin,       set.bird,       set.pedestrian,
                            set.thorn,      set.effectPedestal};
  for (const auto* list : {&set.litter, &set.hazards, &set.urbanObstacles, &set.trees, &set.bushes,
                           &set.rocks, &set.houses, &set.scenery, &set.animals, &set.outfits,
                           &set.bags, &set.companions, &set.pedestrians, &set.obstacleStyles}) {
    all.insert(all.end(), list->begin(), list->end());
  }
  const size_t before = scene.NodeCount();
  for (Node* model : all) {
    SCOPED_TRACE(model->Name());
    Node& copy = scene.Instantiate(*model);
    // The copy must not inherit the template mark, or it would not count as an ordinary node of
    // the scene.
    EXPECT_FALSE(copy.IsTemplate());
    engine::Bounds bounds;
    EXPECT_TRUE(RendererBounds(copy, bounds)) << "every model draws something";
  }
  // One node per model would only equal this sum, so passing means that at least some copies
  // brought their child nodes along.
  EXPECT_GT(scene.NodeCount(), before + all.size());
}

}  // namespace
}  // namespace qor::art
