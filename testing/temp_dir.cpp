#include "testing/temp_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace tst {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "tarvel-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path source_dir() { return TARVEL_SOURCE_DIR; }

std::filesystem::path build_dir() { return TARVEL_BUILD_DIR; }

}  // namespace tst
