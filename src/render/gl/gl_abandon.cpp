/*
 * Counts live Abandoning objects per thread, so nested scopes stay abandoned until the outermost
 * ends.
 */
#include "render/gl/gl_abandon.h"

namespace qor::render::gl {
namespace {

thread_local int abandoning = 0;

}  // namespace

Abandoning::Abandoning() {
  ++abandoning;
}

Abandoning::~Abandoning() {
  --abandoning;
}

bool Abandoned() {
  return abandoning > 0;
}

}  // namespace qor::render::gl
