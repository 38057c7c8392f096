#pragma once
// `qor verify --batch`: the verifier of a game server. It reads JSON Lines,
// one job a line,
//
//   {"id":ANY,"course":{...} or "launch":{...},"replay":{...},"shield":N,"jump":N}
//
// and writes one result line per line read, in input order, whatever order
// the jobs finish in:
//
//   {"id":ANY,"ok":true,"tick":..,"score":..,"banked":..,"stage":..,"won":..}
//   {"id":ANY,"ok":false,"error":"<the single-job form's refusal>"}
//
// A line that is not a job is judged too ("id" null) and never stops the
// batch. The re-runs go on `jobs` threads. It streams: only a bounded window
// of lines is held at a time, and courses are read once per distinct text
// (a bounded cache keyed by the course's bytes).

#include <iosfwd>
#include <string>

namespace qor::app {

// Lines read ahead of the oldest result not yet written, per thread, and
// their bytes in all (at least one line is always admitted).
inline constexpr size_t BatchWindowPerJob = 4;
inline constexpr size_t BatchWindowBytes = size_t{64} << 20;

// Verifies every line of `input` ("-": standard input) on `jobs` threads.
// Returns ExitOk when every line was judged, ExitNoInput when the input
// cannot be opened, ExitData when it cannot be read to its end (the results
// of the lines before are written), ExitIoError when the results cannot be
// written (it stops reading then).
int RunVerifyBatch(const std::string& input, int jobs, std::ostream& out, std::ostream& err);

}  // namespace qor::app
