#pragma once
// Host commands and the application pause notice. The host (or the input
// script) queues them from anywhere; the scene delivers them on its own
// thread at the beginning of the next frame, after the behaviours that start
// in it have started and before any frame step, in the order they were
// queued. So a command queued before the first frame applies at the first.
//
// A command names its target by the name of a node (every behaviour on the
// first live node of that name receives it) or, when no node has that name,
// by the short type name of a behaviour (the first such behaviour receives
// it). A command nobody knows is logged as a warning.

#include <mutex>
#include <string>
#include <vector>

namespace qor::engine {

struct HostCommand {
  std::string target;    // node name or behaviour type name
  std::string command;   // "Jump", "Pause", "Sound", "Leave", ...
  std::string argument;  // the one text argument; may be empty
};

// One queued item: a command, or a pause notice.
struct HostMessage {
  enum class Kind { Command, Pause, Resume };
  Kind kind = Kind::Command;
  HostCommand command;  // for Kind::Command
};

class HostCommandQueue {
 public:
  // Safe to call from any thread.
  void QueueCommand(std::string target, std::string command, std::string argument);
  // The application went to the background (true) or came back (false).
  void PostApplicationPause(bool paused);

  // Moves everything queued so far into `out` (cleared first). Called by the
  // scene between frames.
  void TakeAll(std::vector<HostMessage>& out);

  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<HostMessage> pending_;
};

}  // namespace qor::engine
