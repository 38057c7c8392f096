#pragma once
// The launch configuration: how the host starts one run (or one shop preview).
// Read() fetches the host's JSON text through the host bridge and always
// yields a usable record: whatever goes wrong, every field keeps its default
// and the game starts. Nothing here validates or clamps; the users of each
// field do.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "verified/verified_records.h"

namespace qor {

// A version-1 course the verifier would refuse: a run of it could not be
// simulated (too few stage ends, an id off the items, ...) or not re-run by
// the host. The message names the field ("course.ends has 9 entries, ...").
class CourseRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameLaunch {
  std::shared_ptr<const VerifiedCourse> course;  // a verified run's course; absent otherwise
  bool preview = false;                          // show one shop item instead of running
  bool test = false;                             // kept; nothing reads it
  std::optional<std::string> product;            // the shop item the showcase shows
  std::optional<std::string> category;  // its shop category ("run", "effect", "music", ...)
  std::optional<std::string> runId;     // the host's id of this run, returned with the replay
  std::optional<std::string> locale;    // kept; nothing reads it
  int32_t seed = 0;                     // course seed; 0 draws a fresh one
  int32_t variant = 0;                  // variant of the shown shop item
  int32_t outfit = 0;                   // runner model index; out of range: the default runner
  int32_t bag = 0;                      // bag model index; out of range: the default bag
  int32_t companion = -1;               // companion model index; -1 or out of range: none
  int32_t run = 0;                      // run style index; 1 also turns the crawl on
  int32_t effect = 0;                   // burst colour: 1, 2 or 3, else the default
  int32_t shield = 0;                   // shields at the start
  int32_t jump = 0;                     // jumps at the start
  int32_t music = 0;                    // music track index; out of range keeps the default
  int32_t obstacle = 0;                 // obstacle style of rocks
  int32_t badge = 0;                    // kept; nothing reads it
  float cap = 1000;                     // points cap
  float musicVolume = 0.85f;            // 0..1
  float soundVolume = 1.0f;             // 0..1

  // The host's configuration, or the defaults when the host has none or it
  // cannot be read (logged as "Game config unavailable: <failure type>").
  static GameLaunch Read();

  // The record a configuration text describes; keys absent from the text keep
  // their defaults. Throws when the text is not JSON, breaks the limits of
  // verified/input_limits.h (size, depth) or does not fit the record, and
  // CourseRefused when its version-1 course is one the verifier refuses.
  static GameLaunch Parse(std::string_view text);

  // True when the launch carries a course of the one version the game plays.
  bool Verified() const { return course && course->version == 1; }
};

}  // namespace qor
