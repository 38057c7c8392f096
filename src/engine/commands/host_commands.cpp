/*
 * Passes messages from any thread to the scene through one list guarded by a mutex, commands and
 * pause notices together, so their order holds.
 */
#include "engine/commands/host_commands.h"

#include <utility>

namespace qor::engine {

void HostCommandQueue::QueueCommand(std::string target, std::string command,
                                    std::string argument) {
  std::lock_guard lock(mutex_);
  pending_.push_back(
      {HostMessage::Kind::Command, {std::move(target), std::move(command), std::move(argument)}});
}

void HostCommandQueue::PostApplicationPause(bool paused) {
  std::lock_guard lock(mutex_);
  pending_.push_back({paused ? HostMessage::Kind::Pause : HostMessage::Kind::Resume, {}});
}

void HostCommandQueue::TakeAll(std::vector<HostMessage>& out) {
  // Must come before the swap, which hands this buffer to the queue: messages left in it would be
  // delivered a second time.
  out.clear();
  std::lock_guard lock(mutex_);
  // A swap keeps both buffers' capacity, so delivery allocates nothing once
  // they have grown.
  out.swap(pending_);
}

bool HostCommandQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace qor::engine
