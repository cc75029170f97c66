#include "runtime/value/secrets.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Secrets, PasswordsAreMaskedWhereverTheyAppear) {
  struct Case {
    std::string text;
    std::string password;
    std::string masked;
  } cases[] = {
      {"DRIVER={MariaDB Unicode};UID=u;PWD=s3cr3t;DATABASE=x;", "",
       "DRIVER={MariaDB Unicode};UID=u;PWD=****;DATABASE=x;"},
      {"uid=u;pwd=abc", "", "uid=u;pwd=****"},
      {"UID=u;PASSWORD={a;b}}c};SERVER=h", "", "UID=u;PASSWORD=****;SERVER=h"},
      {"UID=u; PWD=x;", "", "UID=u; PWD=****;"},
      {"XPWD=visible;", "", "XPWD=visible;"},
      {"Access denied for user 'u' using password hunter2", "hunter2",
       "Access denied for user 'u' using password ****"},
      {"PWD=hunter2;again hunter2 and hunter2", "hunter2", "PWD=****;again **** and ****"},
      {"no secret here", "", "no secret here"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mask_secrets(c.text, c.password), c.masked) << c.text;
  }
}

TEST(Secrets, PasswordIsReadFromPlainAndBracedValues) {
  EXPECT_EQ(password_of("UID=u;PWD=abc;"), "abc");
  EXPECT_EQ(password_of("UID=u;PWD={a;b}}c};"), "a;b}c");
  EXPECT_EQ(password_of("UID=u;"), "");
}

}  // namespace
}  // namespace rt
