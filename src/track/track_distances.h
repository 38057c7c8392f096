#pragma once
// How far ahead the track is built and how far behind it is dropped, in
// world units from the runner's depth. The ordinary frame and the verified
// driver stream the same road.

namespace qor {

inline constexpr float SectionLength = 6;     // a road section's length
inline constexpr float RoadAhead = 170;       // sections are built while their centre lies closer
inline constexpr float WavesAhead = 160;      // waves (and verified items) spawn within this
inline constexpr float PickupsAhead = 145;    // planned litter spawns within this
inline constexpr float ItemDropDepth = -9;    // items further behind are destroyed
inline constexpr float ChunkDropDepth = -90;  // sections further behind are destroyed

}  // namespace qor
