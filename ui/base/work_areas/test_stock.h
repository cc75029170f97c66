// For grid and data-context tests: a small stock table in a temporary folder, open in a
// data session, and what the disk holds of a row.
#pragma once

#include <gtest/gtest.h>

#include <QBrush>
#include <QHeaderView>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/display/qt_text.h"
#include "ui/base/forms/test_app.h"
#include "ui/base/work_areas/grd.h"

namespace ui::test {

using rt::Value;

// stock.dbf: ID N(5), NAME C(10), QTY N(8,2) with three rows.
inline void make_stock(const std::string& path) {
  // The ASSERT macros need a void function and leave only this one: a caller goes on after a
  // failure here.
  auto t =
      rt::dbf::Table::create(path, {{"id", 'N', 5, 0}, {"name", 'C', 10, 0}, {"qty", 'N', 8, 2}});
  ASSERT_TRUE(t) << t.error().message;
  struct Row {
    int id;
    const char* name;
    int qty;
  } rows[] = {{1, "surub", 5}, {2, "piulita", 20}, {3, "saiba", 0}};
  // Rows are appended in order to a new table, so each record number equals its id.
  for (const Row& r : rows) {
    rt::dbf::Record rec = (*t)->blank();
    ASSERT_TRUE((*t)->set(rec, 0, Value::numeric(r.id)));
    ASSERT_TRUE((*t)->set(rec, 1, Value::character(r.name)));
    ASSERT_TRUE((*t)->set(rec, 2, Value::numeric(r.qty)));
    ASSERT_TRUE((*t)->append(rec));
  }
}

inline GridColumn col(std::string caption, std::string source, int width, bool writable,
                      std::string backcolor = {}) {
  GridColumn c;
  c.caption = std::move(caption);
  c.source = std::move(source);
  c.width = width;
  c.writable = writable;
  c.dynamic_backcolor = std::move(backcolor);
  return c;
}

// Reads the name through a handle of its own, so changes still in a work area's buffer do not
// show. A failure comes back as text in angle brackets, which makes the comparison fail and shows
// the reason.
inline std::string disk_name(const std::string& path, uint32_t recno) {
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  if (!t) return "<" + t.error().message + ">";
  rt::dbf::Record rec;
  if (!(*t)->read(recno, rec)) return "<read>";
  auto v = (*t)->value(rec, 1);
  std::string s = v ? v->text() : "<value>";
  // For a text of blanks only, find_last_not_of() gives npos, and npos + 1 is 0, so all of it is
  // erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Gives each test its own stock table, open in a session with area pointing at it, and has the
// form environment use msgs for its messages.
class StockTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    tst::TempDirTest::SetUp();
    test::app();
    path = file("stock.dbf");
    make_stock(path);
    auto a = session.use(path);
    ASSERT_TRUE(a) << a.error().message;
    area = *a;
    env.messages = &msgs;
  }
  std::string cell(Grd& g, int row, int col) {
    return g.model()->index(row, col).data().toString().toStdString();
  }
  std::string path;
  rt::Session session;
  rt::WorkArea* area = nullptr;
  lib::ScriptedMessages msgs;
  FormEnv env;
};

}  // namespace ui::test
