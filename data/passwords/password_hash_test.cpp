/*
 * Checks that upwhash and upwcheck agree on what a stored form is, working on texts alone without
 * a table. The cases cover fresh hashes, older plain values, forms made with other parameters and
 * forms that must be refused. Hashes are made at the real cost, so tests make one or two and reuse
 * them across their rows.
 */
#include "data/passwords/password_hash.h"

#include <gtest/gtest.h>

#include <chrono>

namespace data {
namespace {

TEST(PasswordHash, StoredFormNamesItsFunctionAndIsSaltedAfresh) {
  // Both calls hash the same trimmed text, so only the salt can make the results differ.
  const std::string a = upwhash("  Secret1 ");
  const std::string b = upwhash("Secret1");
  EXPECT_EQ(a.rfind("$argon2id$", 0), 0u) << a;
  EXPECT_GT(a.size(), kLegacyPasswordLength);
  EXPECT_LE(a.size(), static_cast<size_t>(kStoredFormWidth));
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_EQ(a.find("Secret1"), std::string::npos);
  EXPECT_TRUE(is_hashed(a));
  EXPECT_EQ(upwhash("   "), "");
}

TEST(PasswordHash, ChecksFollowTheStoredForm) {
  const std::string hashed = upwhash("Abc123");
  // The password is 43 characters long and the wrong guess below lacks just its last one, so a cut
  // at 40 characters would show.
  const std::string long_hashed = upwhash(std::string(40, 'x') + "END");
  struct Row {
    const char* typed;
    std::string stored;
    PasswordMatch want;
  };
  // "$argon2id$" is 10 characters, short enough for a plain value, but the prefix is tested first
  // and no cost can be read from it, so it fails even against itself. The 11 characters of
  // "12345678901" exceed the plain limit of 10. The hash missing its last four characters keeps a
  // readable cost but no longer verifies.
  const Row rows[] = {
      {"", "", PasswordMatch::Yes},
      {"x", "", PasswordMatch::No},
      {"   ", "          ", PasswordMatch::Yes},
      {"Abc123", hashed, PasswordMatch::Yes},
      {" Abc123  ", hashed + "   ", PasswordMatch::Yes},  // blanks at the ends and of the field
      {"abc123", hashed, PasswordMatch::No},
      {"", hashed, PasswordMatch::No},
      {"Abc12", hashed, PasswordMatch::No},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxEND", long_hashed, PasswordMatch::Yes},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxEN", long_hashed, PasswordMatch::No},
      // Older plain values: exact, case kept, trailing blanks of the field ignored.
      {"vechi", "vechi     ", PasswordMatch::YesPlain},
      {" vechi ", "vechi", PasswordMatch::YesPlain},
      {"VECHI", "vechi", PasswordMatch::No},
      {"vech", "vechi", PasswordMatch::No},
      {"vechi1", "vechi", PasswordMatch::No},
      {"1234567890", "1234567890", PasswordMatch::YesPlain},
      // A long value that is no hash this program made matches nothing, not even itself.
      {"12345678901", "12345678901", PasswordMatch::No},
      {"$argon2id$", "$argon2id$", PasswordMatch::No},
      {"Abc123", hashed.substr(0, hashed.size() - 4), PasswordMatch::No},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(upwcheck(r.typed, r.stored), r.want) << "[" << r.typed << "] [" << r.stored << "]";
  }
}

TEST(PasswordHash, AStoredFormWithOtherParametersStillChecks) {
  // Made with another cost (8 MiB, three passes): the parameters come from the text itself.
  const std::string other =
      "$argon2id$v=19$m=8192,t=3,p=1$q0iEldEWYBUwGVMVlxVDvA$"
      "ygyNLmq4ZL8qajVMQRP5KpeMrnulu+nJRWweBtu/e6U";
  // 8192 KiB and three passes are within the accepted limits, though they differ from what upwhash
  // uses.
  EXPECT_EQ(upwcheck("parola", other), PasswordMatch::Yes);
  EXPECT_EQ(upwcheck("Parola", other), PasswordMatch::No);
}

TEST(PasswordHash, AStoredFormAskingTooMuchMatchesNothingAtOnce) {
  // The salt and digest that fit "parola" at m=8192,t=3,p=1, so a refusal below comes from the
  // parameters and not from a wrong password.
  const std::string tail = "$q0iEldEWYBUwGVMVlxVDvA$ygyNLmq4ZL8qajVMQRP5KpeMrnulu+nJRWweBtu/e6U";
  // 4194304 KiB is above the limit of 262144, 100000 passes above 16, and 64 lanes above 8. The
  // others cannot be read: no digits after m=, no p, a number of ten or more digits, and an m that
  // does not follow a "$".
  for (const std::string params :
       {"m=4194304,t=3,p=1", "m=8192,t=100000,p=1", "m=8192,t=3,p=64", "m=,t=3,p=1", "m=8192,t=3",
        "m=99999999999,t=3,p=1", "t=3,m=8192,p=1"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(upwcheck("parola", "$argon2id$v=19$" + params + tail), PasswordMatch::No) << params;
    // The refusal must come from reading the text, before any hashing at the stated cost starts.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << params;
  }
  // The counter-check: with its own parameters the same tail matches.
  EXPECT_EQ(upwcheck("parola", "$argon2id$v=19$m=8192,t=3,p=1" + tail), PasswordMatch::Yes);
}

}  // namespace
}  // namespace data
