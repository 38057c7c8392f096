// A scene taken down when memory has run out: its destructor may not throw
// (a host stopping the game under memory pressure would be aborted), so it
// frees its nodes without needing any memory. The test binary's allocator
// refuses every allocation while `refusing` is set.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/scene.h"

namespace {

std::atomic<bool> refusing{false};

}  // namespace

// The replacements pair malloc with free; GCC, seeing a free of what `new`
// returned through them, would warn of a mismatch that is not there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (refusing.load()) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace qor::engine {
namespace {

struct Counted : Component {
  explicit Counted(int& gone) : gone_(gone) {}
  ~Counted() override { ++gone_; }
  int& gone_;
};

TEST(SceneTeardownTest, AScenePutsItsNodesAwayWithNoMemoryToSpare) {
  int gone = 0;
  auto scene = std::make_unique<Scene>();
  std::vector<Node*> roots;
  for (int i = 0; i < 40; ++i) {
    Node& root = scene->CreateNode("root");
    root.AddComponent<Counted>(gone);
    scene->CreateNode("child", &root).AddComponent<Counted>(gone);
    roots.push_back(&root);
  }
  // Holes in the list of roots, as a run leaves them.
  for (int i = 0; i < 40; i += 3) roots[static_cast<size_t>(i)]->Destroy();
  scene->RunFrame(0.016f);
  const int destroyed = gone;
  ASSERT_EQ(destroyed, 2 * 14);

  refusing = true;
  scene.reset();
  refusing = false;
  EXPECT_EQ(gone, 80);
}

}  // namespace
}  // namespace qor::engine
