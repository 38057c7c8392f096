#pragma once
// JSON form of the verified-run records: keys are the field names, written in
// declaration order.

#include "engine/core/json_record.h"
#include "verified/verified_records.h"

namespace qor {

void ReadJson(engine::JsonFields& fields, VerifiedWave& wave);
void ReadJson(engine::JsonFields& fields, VerifiedItem& item);
void ReadJson(engine::JsonFields& fields, VerifiedCourse& course);
void ReadJson(engine::JsonFields& fields, VerifiedInput& input);
void ReadJson(engine::JsonFields& fields, VerifiedReplay& replay);

engine::Json ToJson(const VerifiedWave& wave);
engine::Json ToJson(const VerifiedItem& item);
engine::Json ToJson(const VerifiedCourse& course);
engine::Json ToJson(const VerifiedInput& input);
engine::Json ToJson(const VerifiedReplay& replay);

}  // namespace qor
