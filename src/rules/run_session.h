#pragma once
// The rule state of one run: stage, points, bank, cap, power-ups, the bag and
// the carried sapling, and the end. The world calls its operations when the
// runner collects, plants, passes pits, is hit or finishes a stage; a verified
// run copies it from the simulation instead. Once the run has ended, every
// operation but Configure and ApplyVerified does nothing (and those with a
// result return false).

#include <array>
#include <cstdint>

#include "course/litter_values.h"
#include "engine/core/event.h"
#include "launch/run_event.h"

namespace qor {

class VerifiedRun;

class RunSession {
 public:
  // Points for one litter item, by stage - 1; planting earns five times as much.
  static constexpr std::array<float, 10> LitterValues = StageLitterValues;

  // Raised with each "checkpoint" and the one "finish"; handlers run in the
  // order they subscribed, inside the operation that raises.
  engine::Event<const RunEvent&> Changed;

  // Shields and jumps clamped to 0..3; the cap clamped to 0..1000 and rounded down.
  void Configure(float cap, int32_t shield, int32_t jumps);

  bool Protect();  // true when a shield absorbed a hit
  bool Jump();     // true when a jump was granted
  void CollectLitter();
  void CollectSapling();
  bool PassPit();   // true when a carried sapling is lost
  bool EnterPit();  // true when a sapling was planted; without one the run is lost
  void CompleteStage();
  void Lose();
  void ApplyVerified(const VerifiedRun& model);

  int32_t Stage() const { return stage_; }  // 1..10
  float Score() const { return score_; }    // whole points of the run so far
  float Banked() const { return banked_; }  // points secured at the last checkpoint
  float Cap() const { return cap_; }        // upper limit of Score
  int32_t Shield() const { return shield_; }
  int32_t Jumps() const { return jumps_; }
  int32_t BagCount() const { return bagCount_; }  // litter collected in this run
  bool HasSapling() const { return hasSapling_; }
  int32_t MissedPits() const { return missedPits_; }  // reported in the HUD; stays 0
  bool Ended() const { return ended_; }
  bool Won() const { return won_; }

 private:
  void AddPoints(float raw);
  void Emit(const char* type, int32_t level, bool win);
  float LitterValue() const { return LitterValues[static_cast<size_t>(stage_ - 1)]; }

  int32_t stage_ = 1;
  float score_ = 0;
  float banked_ = 0;
  float cap_ = 1000;
  int32_t shield_ = 0;
  int32_t jumps_ = 0;
  int32_t bagCount_ = 0;
  bool hasSapling_ = false;
  int32_t missedPits_ = 0;
  bool ended_ = false;
  bool won_ = false;
  float rewardRemainder_ = 0;  // fraction of a point earned but not yet credited
};

}  // namespace qor
