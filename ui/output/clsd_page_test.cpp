#include "ui/output/clsd_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "lib/messages/scripted_messages.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

class NoRefr : public output::ClsdRefr {
 public:
  bool ct1(int64_t) override { return true; }
  rt::Decimal nt1(int64_t) override { return {}; }
  std::optional<output::ClsdRow> row(int64_t) override { return std::nullopt; }
  rt::Status write_ntrsfrt(int64_t, rt::Decimal) override { return {}; }
  rt::Decimal soldl(int64_t) override { return {}; }
  std::string client_name(int64_t) override { return {}; }
};

QColor text_color(QWidget* w) {
  return w->palette().color(qobject_cast<QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText);
}

// A header page as the sale window lays it out: the six value boxes named in mixed case,
// the two labels, and one box of another purpose.
struct Page {
  QWidget w;
  QLineEdit* add(const char* name, const char* text) {
    auto* e = new QLineEdit(text, &w);
    e->setObjectName(name);
    return e;
  }
  Page() {
    add("TbsNtrsfrt", "0,00");
    add("TbsTdoc", "1.500,00");
    add("TbsInca", "");
    add("TbsSold", "1500");
    add("TbsUscad", "01.01.2026");
    add("TbsSoldl", "1000");
    add("TbOther", "");
    for (const char* n : {"TblbUscad", "TblbSoldl"}) {
      auto* l = new QLabel(n, &w);
      l->setObjectName(n);
    }
  }
  QWidget* box(const char* name) { return w.findChild<QWidget*>(name); }
};

TEST(ClsdPage, SetcolorsPaintsTheBoxesOfARealPage) {
  test::app();
  NoRefr refr;
  lib::ScriptedMessages shown;
  output::Clsd o(refr, shown, 2);
  o.t_sold = *rt::Decimal::parse("1500");
  o.soldl = *rt::Decimal::parse("1000");
  Page page;
  const QColor other = text_color(page.box("TbOther"));
  ClsdPage view(page.w, true, true);
  o.setcolors(view);
  EXPECT_EQ(text_color(page.box("TbsNtrsfrt")), QColor(125, 125, 125));  // zero is empty
  EXPECT_EQ(text_color(page.box("TbsInca")), QColor(125, 125, 125));
  EXPECT_EQ(text_color(page.box("TbsTdoc")), QColor(0, 0, 0));
  EXPECT_EQ(text_color(page.box("TbsSold")), QColor(255, 0, 0));
  EXPECT_EQ(text_color(page.box("TbsSoldl")), QColor(255, 0, 0));
  EXPECT_EQ(text_color(page.box("TbsUscad")), QColor(0, 0, 0));
  EXPECT_EQ(text_color(page.box("TbOther")), other);

  ClsdPage old(page.w, true, false);
  o.setcolors(old);
  for (const char* n : {"TbsSold", "TbsTdoc", "TblbUscad", "TblbSoldl"})
    EXPECT_EQ(text_color(page.box(n)), QColor(125, 125, 125)) << n;
}

}  // namespace
}  // namespace ui
