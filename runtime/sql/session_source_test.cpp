#include "runtime/sql/session_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "runtime/expr/test_resolver.h"
#include "runtime/session/test_tables.h"
#include "runtime/sql/memory_source.h"
#include "runtime/sql/value_codec.h"
#include "runtime/value/array.h"
#include "testing/temp_dir.h"

namespace rt::sql {
namespace {

using test::as;
using test::num;
using test::txt;

class SqlOnSession : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::make_stock(file("stock.dbf"),
                     {{1, "apa", 5}, {2, "bere", 7}, {3, "cafea", 0, true}, {4, "bere", 2}});
    session.set_outer(&vars);
    auto a = session.use(file("stock.dbf"), as("stock"));
    ASSERT_TRUE(a) << a.error().message;
    stock = *a;
    cdx::TagSpec tag;
    tag.expression = "name";
    tag.tag = "name";
    ASSERT_TRUE(stock->index_on(tag));
    ASSERT_TRUE(stock->set_order(""));
    ASSERT_TRUE(stock->go(2));
  }

  std::vector<std::string> column(const QueryResult& r, size_t c) {
    std::vector<std::string> out;
    for (const auto& row : r.rows) out.push_back(row[c].display(session.settings()));
    return out;
  }

  test::MapResolver vars;
  Session session;
  WorkArea* stock = nullptr;
};

TEST_F(SqlOnSession, SelectsFromAnOpenAreaWithoutMovingIt) {
  auto r = execute(session, "sele name, sum(qty) from stock grou by name orde by name");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"apa       ", "bere      ", "cafea     "}));
  EXPECT_EQ(column(*r, 1), (std::vector<std::string>{"5.00", "9.00", "0.00"}));
  EXPECT_EQ(stock->recno(), 2);
  EXPECT_EQ(stock->order(), "");
  EXPECT_EQ(session.alias(), "STOCK");

  session.settings().deleted = true;
  auto shown = execute(session, "sele cnt(*) from stock");
  ASSERT_TRUE(shown) << shown.error().message;
  EXPECT_EQ(column(*shown, 0), std::vector<std::string>{"3"});
}

TEST_F(SqlOnSession, JoinsThroughTheNameTagAndFillsACursor) {
  ASSERT_TRUE(session.create_cursor("pick", {{"name", 'C', 10, 0}, {"want", 'N', 6, 1}}));
  ASSERT_TRUE(session.insert_into("pick", {{"name", txt("bere")}, {"want", num(3)}}));
  ASSERT_TRUE(session.select("stock"));
  auto r = execute(session,
                   "sele s.id, s.name, p.want, s.qty - p.want as rest from pick p "
                   "join stock s on s.name = p.name orde by 1 into cursor res");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->tally, 2);
  WorkArea* res = session.area("res");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(session.alias(), "RES");
  const auto fields = res->afields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[1].type, 'C');
  EXPECT_EQ(fields[1].width, 10);
  EXPECT_EQ(fields[3].type, 'N');
  EXPECT_EQ(fields[3].decimals, 2);
  EXPECT_EQ(res->reccount(), 2u);
  EXPECT_EQ(res->value("rest")->display(session.settings()), "4.00");
}

// A text range over the name tag gives the rows the comparison rule admits, as a scan would.
TEST_F(SqlOnSession, TextRangesOverATagKeepTheRowsTheRuleAdmits) {
  struct Case {
    bool ansi;
    const char* where;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {false, "name <= 'bere'", {"1", "2", "4"}},   {false, "name > 'bere'", {"3"}},
      {false, "name betw 'b' and 'b'", {"2", "4"}}, {true, "name <= 'bere'", {"1", "2", "4"}},
      {true, "name > 'b'", {"2", "3", "4"}},
  };
  for (const Case& c : cases) {
    session.settings().ansi = c.ansi;
    auto r = execute(session, std::string("sele id from stock wher ") + c.where + " orde by 1");
    ASSERT_TRUE(r) << c.where << ": " << r.error().message;
    EXPECT_EQ(column(*r, 0), c.ids) << c.where << " ansi " << c.ansi;
  }
}

// A text column's bytes handed over in place are those of its value; a null or a column of
// another type is no text in place.
TEST_F(SqlOnSession, TextInPlaceIsTheValuesText) {
  auto src = WorkAreaSource::open(session, *stock);
  ASSERT_TRUE(src) << src.error().message;
  MemorySource memory({{"name", ColumnType::of('C', 6)}, {"qty", ColumnType::of('N', 8, 2)}});
  memory.add_row({txt("apa"), num(5)});
  memory.add_row({Value::null(Type::Character), num(7)});
  const std::pair<const RowSource*, int> text_columns[] = {{src->get(), 1}, {&memory, 0}};
  for (const auto& [source, column] : text_columns) {
    for (int64_t row = 1; row <= source->row_count(); ++row) {
      std::string_view in_place;
      const Value v = source->value(row, column);
      ASSERT_EQ(source->text_at(row, column, in_place), !v.is_null()) << row;
      if (!v.is_null()) {
        EXPECT_EQ(in_place, v.text()) << row;
      }
      EXPECT_FALSE(source->text_at(row, column + 1, in_place)) << "a number is no text";
    }
  }
}

// A number handed over from the record's text is its canonical text, however the record
// writes it; a text written otherwise goes through the number.
TEST_F(SqlOnSession, NumbersFromTheRecordTextAreCanonical) {
  const std::pair<const char*, bool> written[] = {
      {"     7.000", true},  {"    -0.500", true},  {"    -0.000", true},  {"    12.345", true},
      {"    10.000", true},  {"         0", true},  {"   1.23456", true},  {"      -5.0", true},
      {"   120    ", true},  {"      .500", false}, {"   007.000", false}, {"  1234567.", false},
      {"          ", false}, {"     +1.00", false}, {"  - 1.000 ", false},
  };
  {
    auto t = dbf::Table::create(file("n.dbf"), {{"n", 'N', 10, 3}});
    ASSERT_TRUE(t) << t.error().message;
    for (const auto& [text, plain] : written) {
      dbf::Record r = (*t)->blank();
      r.bytes.replace((*t)->field(0).offset, 10, text);
      ASSERT_TRUE((*t)->append(r));
    }
  }
  auto a = session.use(file("n.dbf"), as("n"));
  ASSERT_TRUE(a) << a.error().message;
  auto src = WorkAreaSource::open(session, **a);
  ASSERT_TRUE(src) << src.error().message;
  for (size_t i = 0; i < std::size(written); ++i) {
    const auto row = static_cast<int64_t>(i + 1);
    std::string_view text;
    ASSERT_EQ((*src)->number_text_at(row, 0, text), written[i].second) << written[i].first;
    if (written[i].second) {
      EXPECT_EQ(text, canonical_decimal((*src)->value(row, 0).number())) << written[i].first;
    }
  }
}

TEST_F(SqlOnSession, ParametersComeFromVariables) {
  vars.vars["who"] = txt("bere");
  vars.vars["lim"] = num(3);
  auto r = execute(session, "sele id from stock wher name = ?who and qty > m.lim into array ids");
  ASSERT_TRUE(r) << r.error().message;
  Array* ids = vars.array("ids");
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->rows(), 1u);
  EXPECT_EQ(ids->at(1, 1).display(session.settings()), "2");

  auto none = execute(session, "sele id from stock wher name = 'zzz' into array empty");
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(vars.array("empty"), nullptr);

  auto missing = execute(session, "sele id from stock wher name = ?nobody");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, err::kVariableNotFound);
}

TEST_F(SqlOnSession, ApplicationFunctionsAreCalledByName) {
  vars.functions["rudoc"] = [](const ExternalCall& c) -> Result<Value> {
    return Value::character("doc-" + c.args[0].display(c.settings));
  };
  auto r = execute(session, "sele rudoc(id) as d from stock wher id < 3 orde by 1");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"doc-1", "doc-2"}));
  EXPECT_EQ(r->columns[0].type, ColumnType::of('C', 5));
  auto missing = execute(session, "sele nosuch(id) from stock");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, err::kFunctionNotFound);
  EXPECT_NE(missing.error().message.find("NOSUCH"), std::string::npos) << missing.error().message;
}

// Each call site keeps what its name means for the rows after the first: sites of different
// functions side by side, the built-in under an abbreviated or mixed-case name ahead of an
// application function of the same name, and an application function the application learns
// while the statement runs.
TEST_F(SqlOnSession, EveryCallSiteKeepsItsOwnFunctionOverTheRows) {
  vars.functions["upper"] = [](const ExternalCall&) -> Result<Value> {
    return Value::character("not the built-in");
  };
  vars.functions["rudoc"] = [this](const ExternalCall& c) -> Result<Value> {
    vars.functions["later"] = [](const ExternalCall& l) -> Result<Value> {
      return Value::character("l" + l.args[0].display(l.settings));
    };
    return Value::character("doc-" + c.args[0].display(c.settings));
  };
  auto r = execute(session,
                   "sele rtri(Uppe(name)) as u, rtrim(lower(upper(name))) as w, LEN(name) as n, "
                   "rudoc(id) as d, "
                   "later(id) as l from stock orde by id");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"APA  ", "BERE ", "CAFEA", "BERE "}));
  EXPECT_EQ(column(*r, 1), (std::vector<std::string>{"apa  ", "bere ", "cafea", "bere "}));
  EXPECT_EQ(column(*r, 2), (std::vector<std::string>{"10", "10", "10", "10"}));
  EXPECT_EQ(column(*r, 3), (std::vector<std::string>{"doc-1", "doc-2", "doc-3", "doc-4"}));
  EXPECT_EQ(column(*r, 4), (std::vector<std::string>{"l1", "l2", "l3", "l4"}));
}

TEST_F(SqlOnSession, WritesGoThroughTheArea) {
  auto up = execute(session, "update stock set qty = qty + 1 wher name = 'bere'");
  ASSERT_TRUE(up) << up.error().message;
  EXPECT_EQ(up->tally, 2);
  auto del = execute(session, "delete from stock wher id = 1");
  ASSERT_TRUE(del) << del.error().message;
  auto ins = execute(session, "insert into stock (id, name, qty) values (9, 'nou', 1.5)");
  ASSERT_TRUE(ins) << ins.error().message;
  EXPECT_EQ(stock->recno(), 5);

  Session other;
  auto again = other.use(file("stock.dbf"), as("s2"));
  ASSERT_TRUE(again) << again.error().message;
  auto rows = execute(other, "sele id, qty, deleted() from s2 orde by id");
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(column(*rows, 1), (std::vector<std::string>{"5.00", "8.00", "0.00", "3.00", "1.50"}));
  EXPECT_EQ(column(*rows, 2), (std::vector<std::string>{".T.", ".F.", ".T.", ".F.", ".F."}));
  other.settings().deleted = true;
  auto live = execute(other, "sele id from s2 orde by id");
  ASSERT_TRUE(live);
  EXPECT_EQ(column(*live, 0), (std::vector<std::string>{"2", "4", "9"}));
}

TEST_F(SqlOnSession, TablesByPathAndUnknownNames) {
  vars.vars["dir"] = txt(dir().string() + "/");
  auto r =
      execute(session, "sele cnt(*) as n from (m.dir + 'stock.dbf') st into table (m.dir + 'out')");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(column(*r, 0), std::vector<std::string>{"4"});
  EXPECT_TRUE(std::filesystem::exists(file("out.dbf")));
  // A table named by its path without the extension is its .dbf file.
  Session other;
  other.set_outer(&vars);
  auto bare = execute(other, "sele cnt(*) as n from (m.dir + 'stock') st");
  ASSERT_TRUE(bare) << bare.error().message;
  EXPECT_EQ(column(*bare, 0), std::vector<std::string>{"4"});

  auto bad = execute(session, "sele * from nosuchtable");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().number, err::kAliasNotFound);
  EXPECT_NE(bad.error().message.find("nosuchtable"), std::string::npos);

  // A name longer than the file system takes is no table either, not a thrown error.
  auto long_name = execute(session, "sele * from " + std::string(300, 'x'));
  ASSERT_FALSE(long_name);
  EXPECT_EQ(long_name.error().number, err::kAliasNotFound);
}

// An append that fails (the table is open read-only) leaves the rows read before it readable.
TEST_F(SqlOnSession, AFailedAppendLeavesTheLoadedRowReadable) {
  Session reader;
  UseOptions ro = as("ro");
  ro.mode = dbf::OpenMode::ReadOnly;
  auto area = reader.use(file("stock.dbf"), ro);
  ASSERT_TRUE(area) << area.error().message;
  auto src = WorkAreaSource::open(reader, **area);
  ASSERT_TRUE(src) << src.error().message;
  const std::vector<int64_t> found = (*src)->find_equal(1, txt("bere"));
  ASSERT_EQ(found, (std::vector<int64_t>{2, 4}));
  ASSERT_EQ((*src)->value(4, 1).text(), "bere      ");
  EXPECT_FALSE((*src)->append({num(9), txt("nou"), num(1)}));
  EXPECT_EQ((*src)->value(4, 1).text(), "bere      ");
  EXPECT_FALSE((*src)->deleted(4));
  EXPECT_EQ((*src)->value(2, 2).number(), Decimal(7));
}

// A table file cut short under a running statement (another program damaged it): the rows
// it no longer holds read as nothing, the loaded one among them, and the rest still read.
TEST_F(SqlOnSession, ARowCutFromTheFileIsNotReadFromAnOldBlock) {
  std::vector<test::StockRow> rows;
  for (int i = 1; i <= 40; ++i) rows.push_back({i, "r" + std::to_string(i), i});
  test::make_stock(file("cut.dbf"), rows);
  auto area = session.use(file("cut.dbf"), as("cut"));
  ASSERT_TRUE(area) << area.error().message;
  auto src = WorkAreaSource::open(session, **area);
  ASSERT_TRUE(src) << src.error().message;
  ASSERT_EQ((*src)->value(36, 0).number(), Decimal(36));  // read ahead from 36 to the end
  const dbf::Structure& st = (*area)->table().structure();
  std::filesystem::resize_file(file("cut.dbf"),
                               st.header_size + 19 * st.record_size + st.record_size / 2);
  EXPECT_TRUE((*src)->value(20, 0).is_null());  // cut in the middle
  EXPECT_TRUE((*src)->value(36, 0).is_null());
  EXPECT_EQ((*src)->value(5, 0).number(), Decimal(5));
}

// A UNIQUE tag keeps one row of each key: looking rows up through it would lose the others.
TEST_F(SqlOnSession, UniqueTagsAreNoLookups) {
  test::make_stock(file("dup.dbf"), {{1, "bere", 7}, {2, "apa", 1}, {3, "bere", 7}});
  auto a = session.use(file("dup.dbf"), as("dup"));
  ASSERT_TRUE(a) << a.error().message;
  for (const char* key : {"name", "name+str(qty,8,2)"}) {
    cdx::TagSpec tag;
    tag.expression = key;
    tag.tag = std::string(key).size() > 4 ? "nq" : "name";
    tag.unique = true;
    ASSERT_TRUE((*a)->index_on(tag)) << key;
  }
  for (const char* where : {"name = 'bere'", "name == 'bere      '", "name = 'bere' and qty = 7"}) {
    auto r = execute(session, std::string("sele id from dup wher ") + where + " orde by 1");
    ASSERT_TRUE(r) << where << ": " << r.error().message;
    EXPECT_EQ(column(*r, 0), (std::vector<std::string>{"1", "3"})) << where;
  }
}

// Reads of a source counted by record, for telling a lookup from a scan.
class CountingSource : public RowSource {
 public:
  explicit CountingSource(std::shared_ptr<RowSource> inner) : inner_(std::move(inner)) {}
  const std::vector<Column>& columns() const override { return inner_->columns(); }
  int64_t row_count() const override { return inner_->row_count(); }
  bool deleted(int64_t row) const override {
    read.insert(row);
    return inner_->deleted(row);
  }
  Value value(int64_t row, int column) const override {
    read.insert(row);
    return inner_->value(row, column);
  }
  bool indexed(int column) const override { return inner_->indexed(column); }
  std::vector<int64_t> find_equal(int column, const Value& key) const override {
    return inner_->find_equal(column, key);
  }
  std::vector<int64_t> find_range(int column, const Value* low, const Value* high) const override {
    return inner_->find_range(column, low, high);
  }
  std::vector<int64_t> find_prefix(int column, const std::string& prefix) const override {
    return inner_->find_prefix(column, prefix);
  }
  const std::vector<CompoundKey>& compound_keys() const override { return inner_->compound_keys(); }
  std::optional<std::vector<int64_t>> find_key(
      size_t key, const std::vector<KeyMatch>& leading) const override {
    ++key_lookups;
    return inner_->find_key(key, leading);
  }

  mutable std::set<int64_t> read;
  mutable int key_lookups = 0;

 private:
  std::shared_ptr<RowSource> inner_;
};

class CountingSources : public SourceProvider {
 public:
  explicit CountingSources(Session& session) : inner_(session) {}
  Result<std::shared_ptr<RowSource>> find(const TableRef& table) override {
    auto src = inner_.find(table);
    if (!src) return src;
    auto counted = std::make_shared<CountingSource>(*src);
    made[table.name] = counted;
    return std::shared_ptr<RowSource>(counted);
  }
  std::map<std::string, std::shared_ptr<CountingSource>> made;

 private:
  SessionSources inner_;
};

// Lines, headers and stock rows with the compound tags of the firm's tables, and the same rows
// in copies without an index: every statement must give the same rows through the lookups as
// the scans give.
class SqlOverCompoundTags : public tst::TempDirTest {
 protected:
  using Row = std::vector<Value>;

  void SetUp() override {
    std::filesystem::create_directory(dir() / "plain");
    const Value jan4 = Value::date(*Date::from_dtos("20270104"));
    const Value jan5 = Value::date(*Date::from_dtos("20270105"));
    // Lines: kind, form, number, line, article, quantity; not in key order.
    make("tr",
         {{"fetr", 'C', 2, 0},
          {"fldo", 'C', 2, 0},
          {"nrdo", 'N', 7, 0},
          {"no", 'I', 0, 0},
          {"artnr", 'N', 8, 0},
          {"cant", 'N', 11, 3}},
         {{txt("va"), txt("FA"), num(2), Value::integer(1), num(10), num(5)},
          {txt("va"), txt("FA"), num(1), Value::integer(1), num(10), num(1)},
          {txt("v "), txt("FA"), num(1), Value::integer(2), num(30), num(11)},
          {txt("va"), txt("FA"), num(1), Value::integer(2), num(20), num(2)},
          {txt("va"), txt("FB"), num(1), Value::integer(1), num(10), num(7)},
          {txt("va"), txt("FA"), num(1), Value::integer(3), num(10), num(3)},
          {txt("va"), txt("FA"), num(2), Value::integer(2), num(20), num(6)},
          {txt("vb"), txt("FA"), num(1), Value::integer(1), num(10), num(9)},
          {txt("va"), txt("FA"), num(1), Value::integer(4), num(30), num(4)},
          {txt("va"), txt("FB"), num(1), Value::integer(2), num(20), num(8)},
          {txt("v "), txt("FA"), num(1), Value::integer(1), num(30), num(10)}},
         {6}, {{"ffn", "fetr+fldo+str(nrdo,7)+str(No,4)"}, {"fetr", "fetr"}});
    // The same lines with the kind one character wider than the headers', as the firm keeps them.
    make("t3",
         {{"fetr", 'C', 3, 0},
          {"fldo", 'C', 2, 0},
          {"nrdo", 'N', 7, 0},
          {"no", 'I', 0, 0},
          {"artnr", 'N', 8, 0},
          {"cant", 'N', 11, 3}},
         {{txt("va"), txt("FA"), num(2), Value::integer(1), num(10), num(5)},
          {txt("va"), txt("FA"), num(1), Value::integer(1), num(10), num(1)},
          {txt("v "), txt("FA"), num(1), Value::integer(2), num(30), num(11)},
          {txt("va"), txt("FA"), num(1), Value::integer(2), num(20), num(2)},
          {txt("va"), txt("FB"), num(1), Value::integer(1), num(10), num(7)},
          {txt("va"), txt("FA"), num(1), Value::integer(3), num(10), num(3)},
          {txt("va"), txt("FA"), num(2), Value::integer(2), num(20), num(6)},
          {txt("vb"), txt("FA"), num(1), Value::integer(1), num(10), num(9)},
          {txt("va"), txt("FA"), num(1), Value::integer(4), num(30), num(4)},
          {txt("va"), txt("FB"), num(1), Value::integer(2), num(20), num(8)},
          {txt("v "), txt("FA"), num(1), Value::integer(1), num(30), num(10)}},
         {6}, {{"ffn", "fetr+fldo+str(nrdo,7)+str(No,4)"}});
    // Headers: kind, form, number, date, partner, note.
    make("fd",
         {{"fetr", 'C', 2, 0},
          {"fldo", 'C', 2, 0},
          {"nrdo", 'N', 7, 0},
          {"data", 'D', 0, 0},
          {"codi", 'N', 5, 0},
          {"nota", 'C', 10, 0}},
         {{txt("va"), txt("FA"), num(2), jan5, num(7), txt("bere rece")},
          {txt("vb"), txt("FA"), num(1), jan4, num(7), txt("apa")},
          {txt("va"), txt("FA"), num(1), jan4, num(7), txt("Bere")},
          {txt("v "), txt("FA"), num(1), Value::date(Date()), num(9), txt("")},
          {txt("va"), txt("FB"), num(1), jan4, num(8), txt("APA")}},
         {2},
         {{"ffn", "fetr+fldo+str(nrdo,7)"},
          {"cd", "str(codi,5)+dtos(data)"},
          {"nota", "uppe(nota)"}});
    // Stock rows: article, place type, place, unit price, quantity.
    make("st",
         {{"artnr", 'N', 8, 0},
          {"tl", 'C', 2, 0},
          {"lp", 'N', 5, 0},
          {"prun", 'N', 14, 4},
          {"cant", 'N', 11, 3}},
         {{num(10), txt("s "), num(1), dec("12.3457"), num(2)},
          {num(10), txt("s "), num(1), dec("12.3456"), num(1)},
          {num(100), txt("s "), num(1), dec("12.3456"), num(6)},
          {num(10), txt("s "), num(2), dec("12.3456"), num(3)},
          {num(20), txt("s "), num(1), dec("0.5"), num(5)},
          {num(10), txt("f "), num(1), dec("12.3456"), num(4)}},
         {}, {{"stk", "str(artnr,8)+tl+str(lp,5)+str(prun,14,4)"}});
    for (Session* s : {&indexed, &plain}) s->set_outer(&vars);
    vars.vars["k"] = txt("va");
    vars.vars["short"] = txt("v");
    vars.vars["f"] = txt("FA");
    vars.vars["n"] = num(1);
    vars.vars["d"] = jan4;
    vars.vars["d2"] = jan5;
    vars.vars["nodate"] = Value::date(Date());
  }

  static Value dec(std::string_view s) { return Value::numeric(*Decimal::parse(s)); }

  // The table in both folders, the rows at `deleted` (1-based) marked; the tags on the first.
  void make(const std::string& name, const std::vector<dbf::FieldSpec>& fields,
            const std::vector<Row>& rows, const std::vector<int32_t>& deleted,
            const std::vector<std::pair<std::string, std::string>>& tags) {
    {
      Session s;
      auto a = s.create_table(file(name + ".dbf"), fields, name);
      ASSERT_TRUE(a) << a.error().message;
      for (const Row& r : rows) {
        NameValues nv;
        for (size_t c = 0; c < r.size(); ++c) nv.emplace_back(fields[c].name, r[c]);
        ASSERT_TRUE(s.insert_into(name, nv));
      }
      for (int32_t d : deleted) {
        ASSERT_TRUE((*a)->go(d));
        ASSERT_TRUE((*a)->delete_records());
      }
      s.close_all();
    }
    std::filesystem::copy_file(file(name + ".dbf"), dir() / "plain" / (name + ".dbf"));
    auto a = indexed.use(file(name + ".dbf"), as(name));
    ASSERT_TRUE(a) << a.error().message;
    for (const auto& [tag, key] : tags) {
      cdx::TagSpec spec;
      spec.tag = tag;
      spec.expression = key;
      ASSERT_TRUE((*a)->index_on(spec)) << key;
    }
    auto p = plain.use((dir() / "plain" / (name + ".dbf")).string(), as(name));
    ASSERT_TRUE(p) << p.error().message;
    ASSERT_TRUE((*p)->tags().empty());
  }

  std::vector<std::vector<std::string>> rows(Session& s, const std::string& statement) {
    auto r = execute(s, statement);
    EXPECT_TRUE(r) << statement << ": " << r.error().message;
    std::vector<std::vector<std::string>> out;
    if (!r) return out;
    for (const auto& row : r->rows) {
      out.emplace_back();
      for (const Value& v : row) out.back().push_back(v.display(s.settings()));
    }
    return out;
  }

  test::MapResolver vars;
  Session indexed, plain;
};

TEST_F(SqlOverCompoundTags, StatementsGiveTheRowsAScanGives) {
  struct Case {
    const char* statement;
    size_t rows;  // with deleted rows shown and SET ANSI off
  };
  const Case cases[] = {
      {"sele no, cant from tr wher fetr = 'va' and fldo = 'FA' and nrdo = 1 orde by 1", 4},
      {"sele nrdo, no from tr wher fetr = 'va' and fldo = 'FA' orde by 1, 2", 6},
      {"sele fetr, nrdo, no from tr wher fetr = 'v' and fldo = 'FA' orde by 1, 2, 3", 9},
      {"sele fetr, no from tr wher fetr = 'v ' and fldo = 'FA' and nrdo = 1 orde by 1, 2", 2},
      {"sele fldo, no from tr wher fetr = 'va' and fldo = 'F' and nrdo = 1 orde by 1, 2", 6},
      {"sele no from tr wher fetr = 'va' and fldo = 'FA' and nrdo = 1 and no = 2", 1},
      {"sele no from tr wher fetr = 'va' and fldo = 'FA' and nrdo = 1 and cant > 1 and "
       "artnr <> 20 orde by 1",
       2},
      {"sele no from tr wher nrdo = 1 and fldo = 'FA' and fetr = 'va' orde by 1", 4},
      {"sele no from tr wher fetr = 'va' and fldo = 'FA' and nrdo = 1.5", 0},
      {"sele fetr, nrdo, no from tr wher fetr = '' and fldo = 'FA' and nrdo = 1 orde by 1, 2, 3",
       7},
      // Under NOT or OR a key equality implies nothing about its parts.
      {"sele fd.nrdo, tr.no from fd, tr wher not (fd.fetr+fd.fldo+str(fd.nrdo,7) = "
       "tr.fetr+tr.fldo+str(tr.nrdo,7)) orde by 1, 2",
       44},
      {"sele fd.nrdo, tr.no from fd, tr wher fd.fetr+fd.fldo+str(fd.nrdo,7) = "
       "tr.fetr+tr.fldo+str(tr.nrdo,7) or tr.no = 4 orde by 1, 2",
       15},
      {"sele no from tr wher fetr = 'zz' and fldo = 'FA' and nrdo = 1", 0},
      {"sele no from tr wher fetr = ?k and fldo = ?f and nrdo = ?n orde by 1", 4},
      {"sele fetr, no from tr wher fetr = ?short and fldo = ?f and nrdo = ?n orde by 1, 2", 7},
      {"sele tr.no, fd.data, fd.codi from tr join fd on fd.fetr = tr.fetr and fd.fldo = tr.fldo "
       "and fd.nrdo = tr.nrdo wher tr.fetr = 'va' and tr.fldo = 'FA' and tr.nrdo = 1 orde by 1",
       4},
      {"sele fd.nrdo, tr.no from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo and "
       "tr.nrdo = fd.nrdo wher fd.codi = 7 orde by 1, 2",
       7},
      {"sele fd.fetr, fd.fldo, fd.nrdo, tr.no from fd left join tr on tr.fetr = fd.fetr and "
       "tr.fldo = fd.fldo and tr.nrdo = fd.nrdo orde by 1, 2, 3, 4",
       11},
      // Headers joined to lines whose kind is wider: each header its own lines.
      {"sele fd.fldo, fd.nrdo, t3.no from fd join t3 on t3.fetr = fd.fetr and t3.fldo = fd.fldo "
       "and t3.nrdo = fd.nrdo orde by 1, 2, 3",
       11},
      {"sele fd.nrdo, t3.no from fd join t3 on t3.fetr = fd.fetr and t3.fldo = fd.fldo and "
       "t3.nrdo = fd.nrdo wher fd.fetr = 'va' and fd.fldo = 'FA' orde by 1, 2",
       6},
      // A kind that begins several of the wider kinds, and one that begins none.
      {"sele fetr, no from t3 wher fetr = 'v' and fldo = 'FA' and nrdo = 1 orde by 1, 2", 7},
      {"sele no from t3 wher fetr = 'vz' and fldo = 'FA' and nrdo = 1", 0},
      // A condition on a part of the header's key beside the join on the whole key.
      {"sele fd.nrdo, tr.no from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo and "
       "tr.nrdo = fd.nrdo wher fd.fetr = 'va' orde by 1, 2",
       8},
      {"sele fd.nrdo, tr.no from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo and "
       "tr.nrdo = fd.nrdo wher tr.fetr = ?k and fd.data between ?d and ?d2 and tr.fldo = ?f "
       "orde by 1, 2",
       6},
      {"sele tr.nrdo, tr.no, st.cant from tr join st on st.artnr = tr.artnr and st.tl = 's ' "
       "and st.lp = 1 wher tr.fetr = 'va' and tr.fldo = 'FA' orde by 1, 2, 3",
       8},
      // Joins on the key expressions themselves.
      {"sele tr.no, fd.codi from tr join fd on left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7) = "
       "left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7) wher tr.fetr = 'va' and tr.fldo = 'FA' and "
       "tr.nrdo = 1 orde by 1",
       4},
      {"sele fd.fetr, fd.nrdo, tr.no from fd left join tr on fd.fetr+fd.fldo+str(fd.nrdo,7) = "
       "tr.fetr+tr.fldo+str(tr.nrdo,7) orde by 1, 2, 3",
       11},
      {"sele fd.nrdo, tr.no from fd join tr on fd.fetr+fd.fldo+str(fd.nrdo,7) == "
       "tr.fetr+tr.fldo+str(tr.nrdo,7) and tr.no > 1 wher fd.codi = 7 orde by 1, 2",
       4},
      {"sele fd.nrdo, tr.no from fd join tr on fd.fldo+fd.fetr = tr.fldo+tr.fetr orde by 1, 2", 17},
      // Parts that do not convert their columns whole still join, by the whole key.
      {"sele a.cant, b.cant from st a join st b on str(a.artnr,8)+str(a.prun,14,2) = "
       "str(b.artnr,8)+str(b.prun,14,2) wher a.artnr = 10 orde by 1, 2",
       16},
      {"sele fd.nrdo, tr.no from fd join tr on left(fd.fetr,1)+fd.fldo+str(fd.nrdo,3) = "
       "left(tr.fetr,1)+tr.fldo+str(tr.nrdo,3) orde by 1, 2",
       25},
      {"sele fd.nrdo, tr.no from fd join tr on fd.fldo+dtos(fd.data) = tr.fldo+dtos(fd.data) "
       "wher fd.nrdo = 2 orde by 1, 2",
       9},
      // A scalar subquery correlated with each header, as a document list sums its lines.
      {"sele fd.fetr, fd.fldo, fd.nrdo, roun((sele nvl(sum(t.cant), 0) from tr t wher "
       "t.fetr = fd.fetr and t.fldo = fd.fldo and t.nrdo = fd.nrdo), 2) from fd orde by 1, 2, 3",
       5},
      {"sele nrdo from fd wher codi = 7 and data = ?d orde by 1", 2},
      {"sele fetr from fd wher codi = 9 and data = ?nodate", 1},
      {"sele nota from fd wher nota = 'Bere'", 1},
      {"sele nota from fd wher nota = 'bere'", 1},
      {"sele nota from fd wher nota = 'BERE'", 0},
      {"sele cant from st wher artnr = 10 and tl = 's ' and lp = 1 and prun = 12.3456", 1},
      {"sele cant from st wher artnr = 10 and tl = 's' and lp = 1 orde by 1", 2},
      {"sele cant from st wher artnr = 10 and tl = 's ' and lp = 1 and prun = 12.34565", 0},
      {"sele cant from st wher artnr = 10 orde by 1", 4},
  };
  struct Mode {
    bool deleted, ansi;
  };
  for (const Mode mode : {Mode{false, false}, Mode{true, false}, Mode{false, true}}) {
    for (Session* s : {&indexed, &plain}) {
      s->settings().deleted = mode.deleted;
      s->settings().ansi = mode.ansi;
    }
    for (const Case& c : cases) {
      const auto got = rows(indexed, c.statement);
      EXPECT_EQ(got, rows(plain, c.statement))
          << c.statement << " deleted " << mode.deleted << " ansi " << mode.ansi;
      if (!mode.deleted && !mode.ansi) {
        EXPECT_EQ(got.size(), c.rows) << c.statement;
      }
    }
  }
}

// A statement whose lookups keep more record images than one chunk of their memory holds:
// every row read through the kept images is the row a scan reads.
TEST_F(SqlOverCompoundTags, ManyWideImagesReadAsTheRows) {
  std::vector<Row> groups, wide;
  for (int g = 1; g <= 6; ++g) groups.push_back({num(g)});
  for (int i = 0; i < 3000; ++i)
    wide.push_back(
        {num(i % 6 + 1), num(i + 1), txt(std::string(200, 'a' + i % 26) + std::to_string(i))});
  make("grp", {{"g", 'N', 3, 0}}, groups, {}, {});
  make("wide", {{"g", 'N', 3, 0}, {"id", 'N', 6, 0}, {"pad", 'C', 240, 0}}, wide, {}, {{"g", "g"}});
  const std::string statement = "sele w.id, w.pad from grp join wide w on w.g = grp.g orde by 1";
  SessionSources looked_up(indexed), scanned(plain);
  auto got = run(statement, looked_up, {}, indexed.settings(), &indexed);
  ASSERT_TRUE(got) << got.error().message;
  auto want = run(statement, scanned, {}, plain.settings(), &plain);
  ASSERT_TRUE(want) << want.error().message;
  ASSERT_EQ(got->rows.size(), 3000u);
  for (size_t r = 0; r < got->rows.size(); ++r) {
    ASSERT_EQ(got->rows[r][0].number(), want->rows[r][0].number()) << r;
    ASSERT_EQ(got->rows[r][1].text(), want->rows[r][1].text()) << r;
  }
}

TEST_F(SqlOverCompoundTags, ADocumentAndItsHeaderAreLookedUpNotScanned) {
  CountingSources sources(indexed);
  auto r =
      run("sele tr.no, fd.data from tr join fd on fd.fetr = tr.fetr and fd.fldo = tr.fldo and "
          "fd.nrdo = tr.nrdo wher tr.fetr = ?k and tr.fldo = ?f and tr.nrdo = ?n",
          sources, session_params(indexed), indexed.settings(), &indexed);
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(r->rows.size(), 4u);
  const CountingSource& tr = *sources.made.at("tr");
  const CountingSource& fd = *sources.made.at("fd");
  EXPECT_GE(tr.key_lookups, 1);
  EXPECT_LE(tr.read.size(), 4u);  // the document's lines, not the table's eleven
  EXPECT_GE(fd.key_lookups, 1);
  EXPECT_EQ(fd.read.size(), 1u);  // its header, not the five

  // Joined by the key expressions, as the lines grid joins them, the header is looked up too.
  CountingSources keyed(indexed);
  auto k =
      run("sele tr.no, fd.data from tr left join fd on left(tr.fetr,2)+tr.fldo+str(tr.nrdo,7) = "
          "left(fd.fetr,2)+fd.fldo+str(fd.nrdo,7) wher tr.fetr = ?k and tr.fldo = ?f and "
          "tr.nrdo = ?n",
          keyed, session_params(indexed), indexed.settings(), &indexed);
  ASSERT_TRUE(k) << k.error().message;
  EXPECT_EQ(k->rows.size(), 4u);
  EXPECT_LE(keyed.made.at("tr")->read.size(), 4u);
  EXPECT_GE(keyed.made.at("fd")->key_lookups, 1);
  EXPECT_EQ(keyed.made.at("fd")->read.size(), 1u);

  // A kind given by its beginning still lets the form and number narrow the walk.
  CountingSources begun(indexed);
  auto b = run("sele no from tr wher fetr = ?short and fldo = 'FB' and nrdo = 1", begun,
               session_params(indexed), indexed.settings(), &indexed);
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_EQ(b->rows.size(), 2u);
  EXPECT_EQ(begun.made.at("tr")->read.size(), 2u);

  // A leading part alone is looked up too, where no tag of its own is at hand.
  CountingSources stock(indexed);
  auto s = run("sele cant from st wher artnr = 10", stock, session_params(indexed),
               indexed.settings(), &indexed);
  ASSERT_TRUE(s) << s.error().message;
  EXPECT_EQ(s->rows.size(), 4u);
  EXPECT_EQ(stock.made.at("st")->read.size(), 4u);

  // The statement's own settings say which rows with the delete mark it sees, whatever the
  // session's SET DELETED.
  indexed.settings().deleted = true;
  Settings shown = indexed.settings();
  shown.deleted = false;
  CountingSources all(indexed);
  auto marked = run("sele no from tr wher fetr = 'va' and fldo = 'FA' and nrdo = 1", all,
                    session_params(indexed), shown, &indexed);
  ASSERT_TRUE(marked) << marked.error().message;
  EXPECT_EQ(marked->rows.size(), 4u);
  EXPECT_GE(all.made.at("tr")->key_lookups, 1);
}

// Two hundred headers over twenty days and their two thousand lines (ten each, in document
// order), with the firm's tags on them, and the same rows without an index: enough rows for
// the planner to look at what the columns hold. The tables are made as the compound tags' are.
class SqlOverManyRows : public SqlOverCompoundTags {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir() / "plain");
    const Date first = *Date::from_dtos("20270101");
    std::vector<std::vector<Value>> headers, lines;
    for (int d = 0; d < 200; ++d)
      headers.push_back({txt("va"), txt("FA"), num(d + 1), Value::date(first.plus_days(d % 20))});
    for (int i = 0; i < 2000; ++i)
      lines.push_back(
          {txt("va"), txt("FA"), num(i / 10 + 1), Value::integer(i % 10 + 1), num(i % 7 + 1)});
    make("fd", {{"fetr", 'C', 2, 0}, {"fldo", 'C', 2, 0}, {"nrdo", 'N', 7, 0}, {"data", 'D', 0, 0}},
         headers, {}, {{"ffn", "fetr+fldo+str(nrdo,7)"}, {"data", "data"}});
    make("tr",
         {{"fetr", 'C', 2, 0},
          {"fldo", 'C', 2, 0},
          {"nrdo", 'N', 7, 0},
          {"no", 'I', 0, 0},
          {"cant", 'N', 11, 3}},
         lines, {}, {{"ffn", "fetr+fldo+str(nrdo,7)+str(No,4)"}, {"fetr", "fetr"}});
    for (Session* s : {&indexed, &plain}) s->set_outer(&vars);
    vars.vars["k"] = txt("va");
    vars.vars["d1"] = Value::date(first.plus_days(2));
    vars.vars["d2"] = Value::date(first.plus_days(3));
  }

  std::vector<std::string> read(Session& s, SourceProvider& sources, const std::string& text) {
    auto r = run(text, sources, session_params(s), s.settings(), &s);
    EXPECT_TRUE(r) << text << ": " << r.error().message;
    std::vector<std::string> out;
    if (!r) return out;
    for (const auto& row : r->rows) {
      std::string line;
      for (const Value& v : row) line += v.display(s.settings()) + "|";
      out.push_back(line);
    }
    return out;
  }
};

// The lines of the headers of two days: the headers are taken by their date and each one's
// lines by the document key, not every line of the kind (a column all rows share) with the
// headers of the days searched for each.
TEST_F(SqlOverManyRows, AJoinStartsFromTheNarrowLookup) {
  const std::string statement =
      "sele fd.nrdo, tr.no, tr.cant from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo "
      "and tr.nrdo = fd.nrdo wher tr.fetr = ?k and fd.data between ?d1 and ?d2 orde by 1, 2";
  CountingSources counted(indexed);
  SessionSources scanned(plain);
  const auto got = read(indexed, counted, statement);
  EXPECT_EQ(got.size(), 200u);
  EXPECT_EQ(got, read(plain, scanned, statement));
  // The two hundred lines and the rows read to plan, not the two thousand.
  EXPECT_LE(counted.made.at("tr")->read.size(), 300u);
  EXPECT_LE(counted.made.at("fd")->read.size(), 100u);
}

// What a statement read of a table serves the next one only while nobody wrote: a value
// another opening of the table writes after a read (the blocks read kept for the next
// statement) shows in the next statement, through the lookups as through a scan.
TEST_F(SqlOverManyRows, AValueWrittenByAnotherOpeningIsSeen) {
  const std::string looked_up =
      "sele tr.cant from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo and tr.nrdo = "
      "fd.nrdo wher tr.fetr = ?k and fd.data between ?d1 and ?d2 and tr.nrdo = 3 and tr.no = 4";
  const std::string scanned = "sele sum(cant) from tr";
  SessionSources sources(indexed);
  EXPECT_EQ(read(indexed, sources, looked_up), std::vector<std::string>{"3.000|"});
  EXPECT_EQ(read(indexed, sources, scanned), std::vector<std::string>{"7995.000|"});
  Session other;
  UseOptions shared = as("tr");
  shared.mode = dbf::OpenMode::Shared;
  auto a = other.use(file("tr.dbf"), shared);
  ASSERT_TRUE(a) << a.error().message;
  ASSERT_TRUE((*a)->go(24));
  ASSERT_TRUE((*a)->replace({{"cant", num(100)}}));
  EXPECT_EQ(read(indexed, sources, looked_up), std::vector<std::string>{"100.000|"});
  EXPECT_EQ(read(indexed, sources, scanned), std::vector<std::string>{"8092.000|"});
}

// A document's lines all come through its key, however many it has: lines another opening
// appends show in the next statement, and a document of more lines than a lookup reads at once
// is walked to its end.
TEST_F(SqlOverManyRows, EveryLineOfADocumentComesThroughItsKey) {
  const std::string statement =
      "sele fd.nrdo, count(*), sum(tr.cant) from fd join tr on tr.fetr = fd.fetr and tr.fldo = "
      "fd.fldo and tr.nrdo = fd.nrdo wher tr.fetr = ?k and fd.data between ?d1 and ?d2 grou by 1 "
      "orde by 1";
  SessionSources looked_up(indexed), scanned(plain);
  EXPECT_EQ(read(indexed, looked_up, statement), read(plain, scanned, statement));
  // Document 3, of the first day asked for, gets 600 lines more.
  Session other;
  UseOptions shared = as("tr");
  shared.mode = dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(file("tr.dbf"), shared));
  for (int no = 11; no <= 610; ++no) {
    const NameValues line = {{"fetr", txt("va")},
                             {"fldo", txt("FA")},
                             {"nrdo", num(3)},
                             {"no", Value::integer(no)},
                             {"cant", num(2)}};
    ASSERT_TRUE(other.insert_into("tr", line));
    ASSERT_TRUE(plain.insert_into("tr", line));
  }
  const auto got = read(indexed, looked_up, statement);
  EXPECT_EQ(got, read(plain, scanned, statement));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front().substr(0, got.front().find('|', got.front().find('|') + 1)), "3|610");
}

// Ranges and equalities through the single-field tags, with rows marked deleted among them,
// give the rows the scans give, whichever rows with the mark the statement shows.
TEST_F(SqlOverManyRows, RangesThroughTheTagsGiveTheRowsAScanGives) {
  for (Session* s : {&indexed, &plain}) {
    for (const auto& [alias, recno] :
         {std::pair<const char*, int32_t>{"fd", 43}, {"fd", 44}, {"tr", 3}, {"tr", 1500}}) {
      WorkArea* a = s->area(alias);
      ASSERT_TRUE(a);
      ASSERT_TRUE(a->go(recno));
      ASSERT_TRUE(a->delete_records());
    }
  }
  const char* statements[] = {
      "sele nrdo from fd wher data between ?d1 and ?d2 orde by 1",
      "sele nrdo from fd wher data = ?d1 orde by 1",
      "sele nrdo from fd wher data >= ?d2 and data <= ?d2 orde by 1",
      "sele count(*) from fd wher data > ?d1",
      "sele nrdo, no from tr wher fetr = 'v' and nrdo = 3 orde by 1, 2",
      "sele count(*) from tr wher fetr = 'va'",
      "sele count(*) from tr wher fetr = 'vb'",
      "sele count(*) from tr wher fetr between 'v' and 'vz'",
      "sele fd.nrdo, count(*) from fd join tr on tr.fetr = fd.fetr and tr.fldo = fd.fldo and "
      "tr.nrdo = fd.nrdo wher fd.data between ?d1 and ?d2 grou by 1 orde by 1",
  };
  for (bool deleted : {false, true}) {
    for (Session* s : {&indexed, &plain}) s->settings().deleted = deleted;
    SessionSources looked_up(indexed), scanned(plain);
    for (const char* statement : statements) {
      const auto got = read(indexed, looked_up, statement);
      EXPECT_FALSE(got.empty()) << statement;
      EXPECT_EQ(got, read(plain, scanned, statement)) << statement << " deleted " << deleted;
    }
  }
}

}  // namespace
}  // namespace rt::sql
