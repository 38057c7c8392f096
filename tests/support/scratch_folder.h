#pragma once
// A folder of the test's own under the system's temporary folder, for the
// files a test hands the tool; it is made empty and removed with everything
// in it when the test ends.

#include <filesystem>
#include <string>

namespace qor::testing {

class ScratchFolder {
 public:
  // Named after `prefix`, the running test and the process, so that tests
  // running side by side never share one.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `text` byte for byte to the file `name` in the folder and returns
  // its path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace qor::testing
