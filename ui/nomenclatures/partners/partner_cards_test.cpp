/*
 * Builds a partner card over a session, scripted messages and a host registry held by the fixture,
 * and checks it without running it modally. Each case sets the back end and the user level, then
 * reads the widgets by object name. The deletion routine is called directly and the recorded
 * messages show how far it got.
 */
#include "ui/nomenclatures/partners/partner_cards.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class PartnerCardTest : public ::testing::Test {
 protected:
  void SetUp() override { test::app(); }
  // The result refers to the fixture's members and the card keeps a reference to the result, so a
  // test must hold it in a local that outlives the card.
  PartnerCardEnv env(bool on_server, int ulevel) {
    return PartnerCardEnv{session_, messages_, hosts_, sql::SqcmdEnv{session_, messages_},
                          {},       on_server, false,  ulevel};
  }
  rt::Session session_;
  lib::ScriptedMessages messages_;
  grid::HostRegistry hosts_;
};

// The card shows its partner; on local tables its two buttons are off; on the server a user
// above level 2 is refused "Stergere" before anything is counted or asked.
TEST_F(PartnerCardTest, ButtonsByBackEndAndLevel) {
  struct Case {
    bool on_server;
    int ulevel;
    bool enabled;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {false, 1, false, {}},
      {true, 3, true, {"Operatie interzisa pt nivelul 3.  Apasati o tasta..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ulevel);
    // The recorder is shared by the cases; without this a case would also see the texts of the one
    // before.
    messages_.clear();
    PartnerCardEnv e = env(c.on_server, c.ulevel);
    PartnerCardWindow card(e, nom::PartnerKind::Supplier, 7, "Furnizor  Sapte  ");
    EXPECT_EQ(from_q(card.windowTitle()), "FURNIZOR");
    EXPECT_EQ(from_q(card.findChild<QLineEdit*>("codi")->text()), "7");
    // The two trailing spaces are dropped and the two inside the name stay.
    EXPECT_EQ(from_q(card.findChild<QLineEdit*>("denu")->text()), "Furnizor  Sapte");
    auto* del = card.findChild<QPushButton*>("cmdStergere");
    EXPECT_EQ(del->isEnabled(), c.enabled);
    EXPECT_EQ(card.findChild<QPushButton*>("cmdDocumente")->isEnabled(), c.enabled);
    if (c.enabled) card.stergere();
    EXPECT_EQ(messages_.texts("ww"), c.said);
    EXPECT_TRUE(messages_.texts("nuda").empty());
  }
}

}  // namespace
}  // namespace ui
