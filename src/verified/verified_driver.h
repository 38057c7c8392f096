#pragma once
// The driver of a verified run: the fixed-point simulation of a host-supplied
// course decides everything, one step every 1/30 s, while the player sees
// and steers the ordinary rendered world. The driver holds what lies between
// the two (the simulation, the replay it records, which items show which
// course records, and the last two states the frames draw between); its
// functions take the world they drive.

#include <cstdint>
#include <optional>
#include <vector>

#include "track/shown_items.h"
#include "track/track_item.h"
#include "verified/verified_records.h"
#include "verified/verified_run.h"

namespace qor {

class RunnerWorld;

struct VerifiedDriver {
  std::optional<VerifiedRun> sim;  // the simulation; absent in an ordinary run
  VerifiedReplay replay;           // the inputs recorded so far
  ShownItems shown;                // the item showing each course record, by id
  std::vector<int32_t> hits;       // the course ids the last step touched
  float accumulator = 0;           // seconds of frames not yet stepped
  float renderTravel = 0;          // journey distance drawn, units, between the last two steps
  float previousTravel = 0;        // the simulation's travel before the last step, units
  float previousX = 1.075f;        // the runner's x before the last step, units (lane 2)
  int32_t nextSpawn = 0;           // the next course record to come onto the road
  int32_t lastLane = 2;            // the lane last recorded into the replay
  bool jumpAsked = false;          // a jump the next step takes
  bool replaySent = false;         // the final replay has gone to the host
  // The id of the course item the simulation failed at in the step being
  // shown, -1 when it did not fail: a verified Hit shows that outcome and
  // leaves ending the run to the simulation.
  int32_t failure = -1;

  // Whether the run is a verified one.
  explicit operator bool() const { return sim.has_value(); }

  void Init(RunnerWorld& world);
  void BuildJourney(RunnerWorld& world);
  void SpawnItems(RunnerWorld& world);  // the course items within 160 units
  // One frame: input, as many steps as the frame holds, and the world drawn.
  void Advance(RunnerWorld& world, float dt);
  void SendReplay(RunnerWorld& world, bool final);
  // Links a pit item to the course's pit at journey distance `at`.
  void IdentifyPit(Item& item, float at);

 private:
  // One simulation step with its effects on the world.
  void Step(RunnerWorld& world);
  void PlaceItems(RunnerWorld& world);
  // Draws the world between the last two simulation states.
  void PlaceWorld(RunnerWorld& world, float dt);
};

}  // namespace qor
