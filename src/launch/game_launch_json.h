#pragma once
// JSON form of the launch configuration: keys are the field names.

#include "engine/core/json_record.h"
#include "launch/game_launch.h"

namespace qor {

void ReadJson(engine::JsonFields& fields, GameLaunch& launch);

// Every field in declaration order; absent texts and an absent course as null,
// which reads back as absent.
engine::Json ToJson(const GameLaunch& launch);

}  // namespace qor
