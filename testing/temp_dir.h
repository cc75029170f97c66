// tst::TempDir: a fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. TempDirTest is the fixture form.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tst {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name, as a string for APIs that take one.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class TempDirTest : public ::testing::Test {
 protected:
  const std::filesystem::path& dir() const { return temp_.path(); }
  std::string file(const std::string& name) const { return temp_.file(name); }

 private:
  TempDir temp_;
};

// The checkout and the build folder the tests were built from.
std::filesystem::path source_dir();
std::filesystem::path build_dir();

}  // namespace tst
