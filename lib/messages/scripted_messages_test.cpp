#include "lib/messages/scripted_messages.h"

#include <gtest/gtest.h>

#include <optional>

namespace lib {
namespace {

TEST(ScriptedMessagesTest, WwShowsWaitsAndClearsAsItsFirstArgumentSays) {
  struct Case {
    double seconds;
    const char* msg;
    const char* shown;  // nullptr: nothing recorded
    double shown_for;
    const char* status_after;
  };
  const Case cases[] = {
      {1, "INDEXARE..", "INDEXARE..", 0, "INDEXARE.."},
      {3, "Indexare.. (2)", "Indexare.. (2)", 3, "Indexare.. (2)"},
      {-1, "ENVIRONMENT OK.", "ENVIRONMENT OK. Apasati o tasta...", 0, ""},
      {0, "ignored", nullptr, 0, ""},
      {0.001, "", nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    ScriptedMessages m;
    m.press(kKeyEnter);
    EXPECT_EQ(m.ww(c.seconds, c.msg), "");
    if (c.shown) {
      ASSERT_EQ(m.shown().size(), 1u) << c.msg;
      EXPECT_EQ(m.shown()[0].text, c.shown);
      EXPECT_EQ(m.shown()[0].seconds, c.shown_for) << c.msg;
    } else {
      EXPECT_TRUE(m.shown().empty()) << c.msg;
    }
    EXPECT_EQ(m.status_line(), c.status_after) << c.msg;
  }
}

TEST(ScriptedMessagesTest, KeyWaitConsumesTheScriptedKey) {
  ScriptedMessages m;
  m.press(kKeyEsc);
  m.press(kKeyEnd);
  m.ww(-1, "x");
  EXPECT_EQ(m.inkey(), kKeyEnd);
  EXPECT_EQ(m.inkey(), 0);
}

TEST(ScriptedMessagesTest, QuestionsAnswerFromTheScriptThenWithTheDefaultButton) {
  ScriptedMessages m;
  m.answer(kNuda_Nu);
  m.answer(kYes);
  EXPECT_EQ(m.nuda("Stergeti?", "Atentie", 40), kNuda_Nu);
  EXPECT_EQ(m.msgbox1("Titlu", {"linia 1", "linia 2"}), kYes);
  EXPECT_EQ(m.nuda("Din nou?"), kNuda_Da);
  EXPECT_EQ(m.msgbox1("Titlu", {"x"}), kNo);
  ASSERT_EQ(m.shown().size(), 4u);
  EXPECT_EQ(m.shown()[0].title, "Atentie");
  EXPECT_EQ(m.shown()[0].top, 40);
  EXPECT_EQ(m.shown()[1].text, "linia 1\nlinia 2");
  EXPECT_EQ(m.texts("nuda"), (std::vector<std::string>{"Stergeti?", "Din nou?"}));
}

TEST(ScriptedMessagesTest, SterAnswersDaOnlyForOneAndDefaultsToNu) {
  struct Case {
    std::optional<int> scripted;
    int result;
  };
  const Case cases[] = {
      {std::nullopt, kSter_Nu},
      {kSter_Da, kSter_Da},
      {kSter_Nu, kSter_Nu},
      {kNuda_Da, kSter_Nu},  // nuda's "Da" (2) is ster's "Nu"
      {0, kSter_Nu},
  };
  for (const Case& c : cases) {
    ScriptedMessages scripted;
    if (c.scripted) scripted.answer(*c.scripted);
    Messages& m = scripted;
    EXPECT_EQ(m.ster(12), c.result) << c.scripted.value_or(-1);
    ASSERT_EQ(scripted.shown().size(), 1u);
    EXPECT_EQ(scripted.shown()[0].kind, "ster");
    EXPECT_EQ(scripted.shown()[0].text, "12");
  }
}

TEST(ScriptedMessagesTest, OkCancelConfirmsOnlyWithOkAndDefaultsToCancel) {
  struct Case {
    std::optional<int> scripted;
    int result;
  };
  const Case cases[] = {
      {std::nullopt, kCancel},
      {kOk, kOk},
      {kCancel, kCancel},
      {kYes, kCancel},  // a yes of another box is no OK
  };
  for (const Case& c : cases) {
    ScriptedMessages scripted;
    if (c.scripted) scripted.answer(*c.scripted);
    Messages& m = scripted;
    EXPECT_EQ(m.okcancel("surub", "Stergeti ?"), c.result) << c.scripted.value_or(-1);
    ASSERT_EQ(scripted.shown().size(), 1u);
    EXPECT_EQ(scripted.shown()[0].kind, "okcancel");
    EXPECT_EQ(scripted.shown()[0].title, "surub");
    EXPECT_EQ(scripted.shown()[0].text, "Stergeti ?");
  }
}

TEST(ScriptedMessagesTest, WarningsAreRecordedInOrderAndTakeNoAnswer) {
  ScriptedMessages scripted;
  scripted.answer(kSter_Da);
  Messages& m = scripted;
  m.warn("Cantitate insuficienta");
  m.gwarn("Documentul nu poate fi salvat");
  m.warn("Din nou");
  EXPECT_EQ(scripted.texts("warn"),
            (std::vector<std::string>{"Cantitate insuficienta", "Din nou"}));
  ASSERT_EQ(scripted.shown().size(), 3u);
  EXPECT_EQ(scripted.shown()[1].kind, "gwarn");
  EXPECT_EQ(scripted.shown()[1].title, " ATENTIE ! ");
  EXPECT_EQ(m.ster(1), kSter_Da);  // the warnings left the scripted answer for the question
}

TEST(ScriptedMessagesTest, SaycKeepsTheProgressLine) {
  ScriptedMessages m;
  m.sayc("Pas 1");
  m.sayc("Pas 2");
  EXPECT_EQ(m.progress_line(), "Pas 2");
  EXPECT_EQ(m.texts("sayc").size(), 2u);
}

}  // namespace
}  // namespace lib
