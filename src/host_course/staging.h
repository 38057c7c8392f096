#pragma once
// How a rehearsal is staged. A quick one gives the world stand-ins for the
// models it does not measure, builds its road sections bare (their draws and
// pits, no road, ground or scenery), plays unseen (no look, camera or HUD;
// see RunFlow) and clears its road away as soon as it has read it (see
// RehearsalScene). Every spawn-time draw depends only on
// what a stand-in keeps of its model (its list's length, which entries
// exist, its name), and no draw looks at a road section or an item once it
// is built, so a quick rehearsal draws exactly what a full one draws, while
// its frames cost next to nothing. The full one is kept to check the quick
// one against.

namespace qor::host_course {

enum class Staging {
  Full,   // the catalogue's models, and the road kept as a played run keeps it
  Quick,  // stand-ins where nothing is measured, bare sections, unseen, the road cleared
};

}  // namespace qor::host_course
