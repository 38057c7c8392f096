#pragma once
// The lines `qor verify` prints: the state after a step, and the result.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "verified/verified_run.h"

namespace qor::app {

// {"tick":..,"travel":..,"x":..,"stage":..,"score":..,"banked":..,"completed":..,
//  "shield":..,"jumps":..,"jumpIndex":..,"hasSapling":..,"ended":..,"hits":[..]}
void WriteTraceLine(std::ostream& out, const VerifiedState& state,
                    const std::vector<int32_t>& hits);

// {"type":"result", the same keys without "hits", "won":..}
void WriteResultLine(std::ostream& out, const VerifiedState& state);
// The same line as text, with its line break.
std::string ResultLine(const VerifiedState& state);

}  // namespace qor::app
