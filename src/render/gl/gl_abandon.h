#pragma once
// A context that was lost (an application sent to the background, a
// browser tab) took its objects with it: the renderer made for it is let go
// without a GL call, since there is no context to call. While an Abandoning
// lives on a thread, the GL objects destroyed there delete nothing.

namespace qor::render::gl {

class Abandoning {
 public:
  Abandoning();
  ~Abandoning();
  Abandoning(const Abandoning&) = delete;
  Abandoning& operator=(const Abandoning&) = delete;
};

// True while an Abandoning lives on the calling thread.
bool Abandoned();

}  // namespace qor::render::gl
