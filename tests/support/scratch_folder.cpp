/*
 * Gives a test its own empty folder, writes files into it and deletes it on destruction.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace qor::testing {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + std::to_string(::getpid());
  if (test != nullptr) name += std::string("-") + test->test_suite_name() + "-" + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised names hold slashes
  }
  path_ = std::filesystem::temp_directory_path() / name;
  // Clears leftovers of an earlier process that had the same id.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
  const std::filesystem::path path = path_ / name;
  // The temporary stream closes here, before the caller gets the path.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

}  // namespace qor::testing
