#include "runtime/os/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace rt::os {
namespace {

// Sets a variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(EnvironmentTest, WindowsNamesAreAnsweredFromTheHost) {
  EnvVar tmpdir("TMPDIR", "/var/tmp/x/");
  EnvVar temp("TEMP", nullptr);
  EnvVar tmp("TMP", nullptr);
  EnvVar username("USERNAME", nullptr);
  EnvVar user("USER", "ana");
  EnvVar domain("USERDOMAIN", nullptr);
  EnvVar own("TARVEL_TEST_VAR", "value");
  struct Case {
    const char* name;
    std::string want;
  } cases[] = {
      {"TEMP", "/var/tmp/x"},        {"temp", "/var/tmp/x"},         {"USERNAME", "ana"},
      {"UserName", "ana"},           {"USERDOMAIN", machine_name()}, {"tarvel_test_var", "value"},
      {"NO_SUCH_VARIABLE_HERE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(get_env(c.name), c.want) << c.name;
  EXPECT_EQ(temp_folder(), "/var/tmp/x");
  EXPECT_EQ(machine_and_user(), machine_name() + " # ana");
  EXPECT_FALSE(machine_name().empty());
  EXPECT_EQ(machine_name().find('.'), std::string::npos);
}

TEST(EnvironmentTest, AWindowsVariableSetOnTheHostWins) {
  EnvVar temp("TEMP", "/srv/temp");
  EnvVar username("USERNAME", "Ion");
  EXPECT_EQ(get_env("TEMP"), "/srv/temp");
  EXPECT_EQ(get_env("USERNAME"), "Ion");
}

TEST(EnvironmentTest, TheCurrentFolderComesBackAfterTheGuard) {
  tst::TempDir t;
  const std::string before = current_folder();
  {
    FolderRestore guard;
    ASSERT_TRUE(change_folder(t.path().string()));
    EXPECT_EQ(current_folder(), std::filesystem::canonical(t.path()).string());
    EXPECT_EQ(full_path("a/../b.dbf"), current_folder() + "/b.dbf");
  }
  EXPECT_EQ(current_folder(), before);
  EXPECT_EQ(change_folder(t.file("missing")).error().number, err::kInvalidPath);
  EXPECT_EQ(current_folder(), before);
  EXPECT_EQ(full_path("/x/./y/"), "/x/y");
}

}  // namespace
}  // namespace rt::os
