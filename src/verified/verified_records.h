#pragma once
// The records of a verified run: the course the host supplies in the launch
// configuration, and the replay of the player's inputs the game sends back.
// Lengths are 32-bit integer thousandths of a world unit; the centre of lane n
// is n * 2150 - 3225.

#include <cstdint>
#include <vector>

namespace qor {

struct VerifiedWave {
  int32_t distance = 0;    // thousandths from the run start
  int32_t stage = 0;       // 1..StageCount
  int32_t safe = 0;        // free lane, 0..3
  int32_t pit = 0;         // lane of a garden wave's pit, else -1
  bool garden = false;     // the road has a pit at this wave
  bool mandatory = false;  // the pit lies in the safe lane
};

struct VerifiedItem {
  int32_t id = 0;         // the item's index in VerifiedCourse::items
  int32_t kind = 0;       // a Kind value, 0..5
  int32_t lane = 0;       // 0..3
  int32_t z = 0;          // thousandths from the run start
  int32_t stage = 0;      // 1..StageCount; an animal crosses at that stage's speed
  int32_t radius = 0;     // collision half-width, thousandths
  int32_t height = 0;     // clearance, thousandths: a higher jump passes over
  int32_t direction = 0;  // an animal's sense of crossing, +1 or -1
};

struct VerifiedCourse {
  int32_t version = 0;              // the course is used only when it is 1
  int32_t seed = 0;                 // carried along; the game does not read it
  std::vector<int32_t> ends;        // end of each stage, thousandths, index stage - 1
  std::vector<VerifiedWave> waves;  // for the road's pits and planting guides
  std::vector<VerifiedItem> items;  // every item, in rising z
};

struct VerifiedInput {
  int32_t tick = 0;   // the simulation step it applies to, from 1
  int32_t lane = 0;   // the lane the runner heads for from this step on
  bool jump = false;  // a jump was requested in this step
};

struct VerifiedReplay {
  int32_t version = 1;                // always 1
  int32_t ticks = 0;                  // steps taken when the replay was sent
  std::vector<VerifiedInput> inputs;  // rising tick, at most one per tick
};

}  // namespace qor
