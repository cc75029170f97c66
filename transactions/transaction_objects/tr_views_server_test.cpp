#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "lib/values/text_helpers.h"
#include "runtime/dbc/container.h"
#include "runtime/odbc/statement.h"
#include "testing/temp_dir.h"
#include "transactions/transaction_objects/tr_registry.h"
#include "transactions/transaction_objects/tr_views.h"

namespace trans {
namespace {

sql::Profile profile() {
  sql::Profile p = sql::test::server_profile();
  p.surubdb = true;  // the picking terminal tables
  return p;
}

std::string lib_text(const rt::Value& v) { return lib::trimmed(v.text()); }

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MariaDbTrViews : public ::testing::Test {
 protected:
  MariaDbTrViews()
      : firm_(profile(), false, false),
        catalogue_(*sql::Vztru::create(
            {.profile = profile(), .macros = sql::test::macros_for(profile())})),
        dbc_(dir_.file("vz.dbc")) {
    firm_.exec("SET SESSION sql_mode=''");
  }

  // The rows a view's statement gives with these parameter values.
  rt::odbc::ResultSet rows(const std::string& sql, std::map<std::string, rt::Value> params) {
    auto st = rt::odbc::Statement::prepare(firm_.connection(), sql);
    EXPECT_TRUE(st) << (st ? "" : st.error().message);
    auto lookup = [&](std::string_view name) -> std::optional<rt::Value> {
      auto it = params.find(std::string(name));
      if (it == params.end()) return std::nullopt;
      return it->second;
    };
    rt::Status s = (*st)->execute(lookup);
    EXPECT_TRUE(s) << (s ? "" : s.error().message);
    rt::odbc::ResultSet r;
    EXPECT_TRUE((*st)->fetch_all(r));
    return r;
  }

  static rt::Value date(int y, int m, int d) {
    return rt::Value::date(*rt::Date::from_ymd(y, m, d));
  }

  size_t column(const std::vector<rt::odbc::Column>& columns, std::string_view name) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].name == name) return i;
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
  }

  sql::test::ServerFirm firm_;
  sql::Vztru catalogue_;
  tst::TempDir dir_;
  std::string dbc_;
  lib::ScriptedMessages messages_;
};

TEST_F(MariaDbTrViews, BothViewsAndTheHeaderViewAreMadeOnceAndReadTheKindsLines) {
  firm_.header("va", "FA", 1, "2026-11-01", 11);
  firm_.header("va", "FA", 2, "2026-12-10", 11);
  firm_.header("va", "AV", 3, "2026-12-20", 12);
  firm_.header("re", "NR", 4, "2026-12-20");
  firm_.exec(
      "insert into cli (codi, denu, trase) values (11, 'Client Unu', 'T1'), "
      "(12, 'Client Doi', 'T2')");
  firm_.line({.fetr = "va", .fldo = "FA", .nrdo = 1, .no = 1});
  firm_.line({.fetr = "va", .fldo = "FA", .nrdo = 2, .no = 2, .artnr = 101});
  firm_.line({.fetr = "va", .fldo = "FA", .nrdo = 2, .no = 3, .artnr = 102});
  firm_.line({.fetr = "va", .fldo = "AV", .nrdo = 3, .no = 4});
  firm_.line({.fetr = "re", .fldo = "NR", .nrdo = 4, .no = 5});

  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  TrRegistry registry;
  const tr* o = registry.mktrobject("va", {.issqs = true, .ulevel = 1}, &views, &messages_);
  ASSERT_NE(o, nullptr) << (messages_.shown().empty() ? "" : messages_.shown()[0].text);
  EXPECT_EQ(views.written(), (std::vector<std::string>{"va", "va_", "FISDOC2"}));
  EXPECT_TRUE(messages_.shown().empty());

  auto container = rt::dbc::read(dbc_);
  ASSERT_TRUE(container) << container.error().message;
  const rt::dbc::ViewEntry* va = container->view("va");
  ASSERT_NE(va, nullptr);
  EXPECT_TRUE(va->remote);
  EXPECT_EQ(va->connection, "cn1");
  auto field = [&](const rt::dbc::ViewEntry& v, std::string_view name) {
    for (const auto& f : v.fields) {
      if (f.name == name) return f;
    }
    ADD_FAILURE() << v.name << " has no field " << name;
    return rt::dbc::ViewField{};
  };
  for (const char* key : {"fetr", "fldo", "nrdo", "no"}) EXPECT_TRUE(field(*va, key).key) << key;
  EXPECT_FALSE(field(*va, "cant").key);
  EXPECT_EQ(field(*va, "vali").data_type, "L");
  EXPECT_EQ(field(*va, "listat").data_type, "L");
  EXPECT_NE(field(*va, "cant").data_type, "L");
  const rt::dbc::ViewEntry* doc = container->view("va_");
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(field(*doc, "no").key);
  const rt::dbc::ViewEntry* fisdoc2 = container->view("FISDOC2");
  ASSERT_NE(fisdoc2, nullptr);
  EXPECT_EQ(field(*fisdoc2, "tampon").data_type, "L");
  EXPECT_TRUE(field(*fisdoc2, "nrdo").key);

  // The kind's lines from the date on, by form and number, with the client's name.
  const auto r = rows(va->sql, {{"frmgt_dat1", date(2026, 12, 1)}});
  const auto& got = r.rows;
  ASSERT_EQ(got.size(), 3u);
  const size_t fldo = column(r.columns, "fldo"), nrdo = column(r.columns, "nrdo"),
               denu = column(r.columns, "denu"), artnr = column(r.columns, "artnr");
  EXPECT_EQ(lib_text(got[0][fldo]), "AV");
  EXPECT_EQ(lib_text(got[0][denu]), "Client Doi");
  EXPECT_EQ(got[1][nrdo].number(), rt::Decimal(2));
  EXPECT_EQ(lib_text(got[1][denu]), "Client Unu");
  // The kind's view orders by form and number only: within a document the rows come in any
  // order.
  EXPECT_EQ(got[1][artnr].number() + got[2][artnr].number(), rt::Decimal(203));
  EXPECT_EQ(got[2][nrdo].number(), rt::Decimal(2));

  // The twin: the current document only, by line number.
  const auto lines = rows(doc->sql, {{"m.fldo", rt::Value::character("FA")},
                                     {"m.nrdo", rt::Value::numeric(rt::Decimal(2))}})
                         .rows;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][artnr].number(), rt::Decimal(101));
  EXPECT_EQ(lines[1][artnr].number(), rt::Decimal(102));

  // A second start of the kind, and a new run of the window, ask the server nothing: the
  // views are there (the header table may even be gone).
  const std::string before = bytes_of(dbc_);
  firm_.exec("drop table fisdoc");
  EXPECT_EQ(registry.mktrobject("va", {.issqs = true}, &views, &messages_), o);
  registry.release();
  EXPECT_NE(registry.mktrobject("va", {.issqs = true}, &views, &messages_), nullptr);
  EXPECT_TRUE(views.written().empty());
  EXPECT_EQ(bytes_of(dbc_), before);
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MariaDbTrViews, AClientOrderForStockReadsPentruStoc) {
  firm_.header("cc", "CC", 7, "2026-12-15", 0, "s");
  firm_.header("cc", "CC", 8, "2026-12-15", 11, "");
  firm_.exec("insert into cli (codi, denu, trase) values (11, 'Client Unu', 'T1')");
  firm_.order_line("ctran", "cc", "CC", 7, 1);
  firm_.order_line("ctran", "cc", "CC", 8, 2);
  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  tr o;
  ASSERT_TRUE(o.Init("cc", {.issqs = true, .ulevel = 1}, &views))
      << (messages_.shown().empty() ? "" : messages_.shown()[0].text);
  const auto container = rt::dbc::read(dbc_);
  ASSERT_TRUE(container);
  const std::string sql = container->view("cc")->sql;
  const auto r = rows(sql, {{"frmgt_dat1", date(2026, 12, 1)}});
  const auto& got = r.rows;
  const auto* cols = &r.columns;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(lib_text(got[0][column(*cols, "denu")]), "PENTRU STOC");
  EXPECT_EQ(lib_text(got[1][column(*cols, "denu")]), "Client Unu");
  EXPECT_EQ(lib_text(got[1][column(*cols, "trase")]), "T1");
}

TEST_F(MariaDbTrViews, ATransferNamesItsDealerOrStoragePlace) {
  firm_.header("ts", "TR", 5, "2026-12-15", 40, "c");
  firm_.header("ts", "TR", 6, "2026-12-15", 40, "");
  // The dealer's location code is the destination; a client numbered 40 is not meant.
  firm_.exec(
      "insert into cli (codi, denu, dcod, deal) values (40, 'Nu acesta', 0, 0), "
      "(41, 'Dealer SRL', 40, 1), (42, 'Fost dealer', 40, 0)");
  firm_.exec("insert into lopa (lp, lopa) values (40, 'Magazin 40')");
  firm_.line({.fetr = "ts", .fldo = "TR", .nrdo = 5, .no = 1});
  firm_.line({.fetr = "ts", .fldo = "TR", .nrdo = 6, .no = 2});
  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  tr o;
  ASSERT_TRUE(o.Init("ts", {.issqs = true, .ulevel = 1}, &views))
      << (messages_.shown().empty() ? "" : messages_.shown()[0].text);
  const std::string sql = rt::dbc::read(dbc_)->view("ts")->sql;
  const auto r = rows(sql, {{"frmgt_dat1", date(2026, 12, 1)}});
  const auto& got = r.rows;
  const auto* cols = &r.columns;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(lib_text(got[0][column(*cols, "la")]), "Dealer SRL");
  EXPECT_EQ(lib_text(got[1][column(*cols, "la")]), "Magazin 40");
}

TEST_F(MariaDbTrViews, ASaleWithPickingReadsTheTerminalsStateAndPickingOrder) {
  firm_.header("va", "FA", 9, "2026-12-15", 11);
  firm_.exec("insert into cli (codi, denu) values (11, 'Client Unu')");
  for (int no : {1, 2, 3})
    firm_.line({.fetr = "va", .fldo = "FA", .nrdo = 9, .no = no, .artnr = 100 + no});
  // The terminal picks line 3 first, then 1, then 2.
  firm_.exec(
      "insert into mg1tr (nrdo, no_, pnr, ok) values (9, 3, 1, 1), (9, 1, 2, 0), "
      "(9, 2, 3, 1)");
  firm_.exec("insert into mg1fd (nrdo, magok, faok, status) values (9, 1, 0, 'P')");
  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  tr o;
  ASSERT_TRUE(o.Init("va", {.issqs = true, .ulevel = 1, .mag1 = true}, &views))
      << (messages_.shown().empty() ? "" : messages_.shown()[0].text);
  const auto container = rt::dbc::read(dbc_);
  ASSERT_TRUE(container);
  const rt::dbc::ViewEntry* doc = container->view("va_");
  ASSERT_NE(doc, nullptr);
  for (const char* logical : {"magok", "faok", "ok"}) {
    bool typed = false;
    for (const auto& f : doc->fields) typed = typed || (f.name == logical && f.data_type == "L");
    EXPECT_TRUE(typed) << logical;
  }
  const auto r = rows(doc->sql, {{"m.fldo", rt::Value::character("FA")},
                                 {"m.nrdo", rt::Value::numeric(rt::Decimal(9))}});
  ASSERT_EQ(r.rows.size(), 3u);
  const size_t artnr = column(r.columns, "artnr"), status = column(r.columns, "status");
  EXPECT_EQ(r.rows[0][artnr].number(), rt::Decimal(103));
  EXPECT_EQ(r.rows[1][artnr].number(), rt::Decimal(101));
  EXPECT_EQ(r.rows[2][artnr].number(), rt::Decimal(102));
  EXPECT_EQ(lib_text(r.rows[0][status]), "P");
}

TEST_F(MariaDbTrViews, AViewTheServerRefusesLeavesNoViewBehind) {
  // The header view needs the link columns; the kind's two views alone would be made.
  firm_.exec("alter table fisdoc drop column nd");
  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  TrRegistry registry;
  EXPECT_EQ(registry.mktrobject("va", {.issqs = true, .ulevel = 1}, &views, &messages_), nullptr);
  EXPECT_TRUE(views.written().empty());
  EXPECT_FALSE(std::filesystem::exists(dbc_));
  const auto boxes = messages_.shown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "FISDOC2");
  EXPECT_NE(boxes[0].text.find("nd"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[1].text, "Eroare la initializarea tranzactiei");

  // With a container already there, nothing is added to it either.
  firm_.exec("alter table fisdoc add column nd decimal(7,0) not null default 0");
  ASSERT_NE(registry.mktrobject("re", {.issqs = true}, &views, &messages_), nullptr);
  const std::string before = bytes_of(dbc_);
  firm_.exec("alter table tran drop column tvai");
  EXPECT_EQ(registry.mktrobject("va", {.issqs = true, .ulevel = 1}, &views, &messages_), nullptr);
  EXPECT_EQ(bytes_of(dbc_), before);
  EXPECT_EQ(rt::dbc::read(dbc_)->view("va"), nullptr);
}

TEST_F(MariaDbTrViews, NothingIsMadeForLocalTables) {
  TrViews views(catalogue_, firm_.connection(), dbc_, &messages_);
  tr o;
  ASSERT_TRUE(o.Init("va", {.ulevel = 1}, &views));
  EXPECT_TRUE(views.trchkdbc(o));
  EXPECT_TRUE(views.written().empty());
  EXPECT_FALSE(std::filesystem::exists(dbc_));
  EXPECT_EQ(o.cflds(), "");
}

}  // namespace
}  // namespace trans
