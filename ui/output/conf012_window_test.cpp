#include "ui/output/conf012_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

QColor text_of(QPushButton* b) { return b->palette().color(QPalette::ButtonText); }

struct Host : output::Conf012Host {
  int saves = 0;
  bool save_settings(lib::Messages&) override {
    ++saves;
    return true;
  }
};

TEST(Conf012Window, ABoxClickMovesTheTickAndThePaint) {
  test::app();
  lib::ScriptedMessages shown;
  Host host;
  output::Conf012 form;
  form.init(&host, "ion");
  Conf012Window w(form, {"fara", "cu antet", "complet"}, shown);
  EXPECT_EQ(w.windowTitle(), "CONFIGURARE   [ion]");
  EXPECT_EQ(w.chk(1)->objectName(), "Chk2");
  EXPECT_EQ(w.number(2)->objectName(), "Chk31");
  EXPECT_EQ(w.number(2)->text(), "2");
  EXPECT_TRUE(w.chk(1)->isChecked());
  EXPECT_EQ(text_of(w.number(1)), QColor(255, 0, 0));
  w.chk(2)->click();
  EXPECT_TRUE(w.chk(2)->isChecked());
  EXPECT_FALSE(w.chk(1)->isChecked());
  EXPECT_EQ(text_of(w.number(2)), QColor(255, 0, 0));
  EXPECT_EQ(text_of(w.number(1)), QColor(0, 0, 0));
  w.chk(2)->click();  // clicking the ticked box leaves it ticked
  EXPECT_TRUE(w.chk(2)->isChecked());
  EXPECT_TRUE(form.p(2));
  form.set_statusbold(true);
  EXPECT_TRUE(w.number(0)->font().bold());
}

TEST(Conf012Window, SalvareSavesAndClosesGivingTheRefresh) {
  test::app();
  lib::ScriptedMessages shown;
  Host host;
  output::Conf012 form;
  form.init(&host, "ion");
  form.host_refresh = true;
  Conf012Window w(form, {"a", "b", "c"}, shown);
  test::when_modal_opens([](QWidget& m) { m.findChild<QPushButton*>("salvare")->click(); });
  EXPECT_EQ(w.run(), 1);
  EXPECT_EQ(host.saves, 1);
  EXPECT_FALSE(form.ok);
}

}  // namespace
}  // namespace ui
