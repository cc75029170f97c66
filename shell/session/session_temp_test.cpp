#include "shell/session/session_temp.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace shell {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    had_ = getenv(name) != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SessionTemp, TempFirstThenPublic) {
  tst::TempDir dir;
  const std::string pub = dir.file("public");
  std::filesystem::create_directories(pub);
  {
    EnvVar temp("TEMP", dir.path().c_str());
    EnvVar p("PUBLIC", pub.c_str());
    lib::ScriptedMessages m;
    EXPECT_EQ(mkvzrsdir1x("_f1", 3, m), dir.path().string() + "/_f1/3/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "_f1" / "3"));
    EXPECT_TRUE(m.shown().empty());
  }
  {
    // TEMP names a folder that is not there: the folder goes under PUBLIC.
    EnvVar temp("TEMP", dir.file("missing").c_str());
    EnvVar p("PUBLIC", pub.c_str());
    lib::ScriptedMessages m;
    EXPECT_EQ(mkvzrsdir1x("_f1", 0, m), pub + "/_f1/0/");
    ASSERT_FALSE(m.texts("ww").empty());
    EXPECT_EQ(m.texts("ww")[0].find("eroare la creare catalog "), 0u);
  }
  {
    EnvVar p("PUBLIC", nullptr);
    lib::ScriptedMessages m;
    EXPECT_EQ(mkvzrsdir1("PUBLIC", "_f1", 0, m), "");
    ASSERT_FALSE(m.texts("ww").empty());
    EXPECT_EQ(m.texts("ww")[0].find("catalogul %PUBLIC% nu exista"), 0u);
  }
}

}  // namespace
}  // namespace shell
