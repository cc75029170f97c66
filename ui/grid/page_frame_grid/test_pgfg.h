// For the page-frame grid's editing and event tests: a grid over a table of three articles
// (denu, cant writable, pretgest protected and writable, blocat logical) made in a folder of
// its own, a rights object with its hfieldslevel and password answer, and a grid whose hooks
// record their calls.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/messages/scripted_messages.h"
#include "runtime/dbf/table.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/frm.h"
#include "ui/base/forms/test_app.h"
#include "ui/grid/grid_widget/protected_columns.h"
#include "ui/grid/page_frame_grid/pgfg.h"

namespace grid::test {

using rt::Value;

// The rights object: its hfieldslevel and the operation password's answer.
class TestRights : public ui::Rights {
 public:
  int level = 3;
  bool grant = true;
  std::vector<std::string> asked;
  int hfieldslevel() const override { return level; }
  bool passw_a(std::string_view operation, std::string_view) override {
    asked.emplace_back(operation);
    return grant;
  }
};

class HookedPgfg : public Pgfg {
 public:
  using Pgfg::Pgfg;
  std::vector<std::string> hooks;
  void aac(int column, std::string_view caption) override {
    hooks.push_back("aac " + std::to_string(column) + " " + std::string(caption));
  }
  void aac1(int column, std::string_view caption) override {
    hooks.push_back("aac1 " + std::to_string(column) + " " + std::string(caption));
  }
  void on_cins() override { hooks.emplace_back("on_cins"); }
  void on_ins() override { hooks.emplace_back("on_ins"); }
  void t_interactivechange(int column) override {
    hooks.push_back("change " + std::to_string(column));
  }
};

class PgfgFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::app();
    fresh();
  }
  // A new grid over a new table of three articles, in a folder of its own.
  void fresh() {
    form.reset();
    g = nullptr;
    if (session.used("art")) {
      ASSERT_TRUE(session.close("art"));
    }
    rights = TestRights();
    msgs.clear();
    folders.push_back(std::make_unique<tst::TempDir>());
    auto t = rt::dbf::Table::create(file("art.dbf"), {{"denu", 'C', 10, 0},
                                                      {"cant", 'N', 8, 2},
                                                      {"pretgest", 'N', 10, 2},
                                                      {"blocat", 'L', 1, 0}});
    ASSERT_TRUE(t) << t.error().message;
    t->reset();
    rt::UseOptions in_free;
    in_free.in = 0;
    ASSERT_TRUE(session.use(file("art.dbf"), in_free));
    add("surub", 2, "1234.56", true);
    add("piulita", 5, "777.25", false);
    add("saiba", 7, "31.5", false);
    form = std::make_unique<QWidget>();
    form->resize(640, 400);
    g = new HookedPgfg(session, &msgs, "pg1", form.get());
    g->setGeometry(0, 0, 600, 300);
    g->query().set_folder(dir());
    g->grsource = "art";
    g->rights = &rights;
    g->fillarray("", "denu", "denu", 80);
    g->fillarray("", "cant", "cant", 60, true);
    g->fillarray("", "pretgest", "pretgest", 70, true);
    g->fillarray("", "blocat", "blocat", 10);
  }
  void add(const char* denu, int cant, const char* pret, bool blocat) {
    ASSERT_TRUE(session.insert_into("art", {{"denu", Value::character(denu)},
                                            {"cant", Value::numeric(cant)},
                                            {"pretgest", Value::numeric(*rt::Decimal::parse(pret))},
                                            {"blocat", Value::logical(blocat)}}));
  }
  // Sets up the grid for a user of that level and puts it on the first row.
  void start(std::optional<int> user) {
    g->user_level = user;
    g->init();
    g->activate();
    ASSERT_NE(g->model(), nullptr);
    ASSERT_EQ(g->columns().size(), 4u);
    at(0, 0);
  }
  void at(int row, int column) { g->grd1().setCurrentIndex(g->model()->index(row, column)); }
  std::string cell(int row, int col) {
    QString s = g->model()->index(row, col).data().toString().trimmed();
    return s.toUtf8().toStdString();
  }
  bool writable(int col) {
    return g->model()->flags(g->model()->index(0, col)) & Qt::ItemIsEditable;
  }
  static bool masked_text(const std::string& s) {
    return !s.empty() && s.find_first_of("0123456789") == std::string::npos &&
           s.starts_with(kPasswordChar);
  }

  const std::filesystem::path& dir() const { return folders.back()->path(); }
  std::string file(const std::string& name) const { return folders.back()->file(name); }

  std::vector<std::unique_ptr<tst::TempDir>> folders;
  rt::Session session;
  lib::ScriptedMessages msgs;
  TestRights rights;
  std::unique_ptr<QWidget> form;
  HookedPgfg* g = nullptr;
};

}  // namespace grid::test
