#include "testing/shared_testdata.h"

#include <cstdlib>
#include <system_error>

#include "testing/temp_dir.h"

namespace tst {

namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

std::filesystem::path shared_testdata() {
  if (const char* v = env("TARVEL_SHARED_TESTDATA")) return v;
  return source_dir() / ".." / "shared" / "testdata";
}

std::string missing_shared(const std::filesystem::path& relative) {
  const std::filesystem::path wanted =
      relative.empty() ? shared_testdata() : shared_testdata() / relative;
  std::error_code ec;
  if (std::filesystem::exists(wanted, ec)) return {};
  return "shared fixture not found: " + wanted.lexically_normal().string() +
         " (set TARVEL_SHARED_TESTDATA to the shared testdata folder, or put shared/testdata "
         "beside the checkout)";
}

bool shared_required() { return env("TARVEL_REQUIRE_SHARED") != nullptr; }

}  // namespace tst
