#include "loadout/art_library.h"

namespace qor {

// Out of line so that every user of the catalogue does not compile the
// construction and destruction of its forty-odd members.
ArtLibrary::ArtLibrary() = default;
ArtLibrary::~ArtLibrary() = default;

}  // namespace qor
