/*
 * Packs a table that has relations on both sides and checks what the caller gets back: records,
 * order, filter, relations and messages. The fixture opens grp, art and doc shared in session_,
 * and a second session plays the other station that blocks exclusive use. ScriptedMessages records
 * the texts, and EndAfter supplies the key that ends a wait. The last two tests take nwait and the
 * config helpers on their own.
 */
#include "data/network/exclusive_pack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

// Binary mode keeps the bytes as they are on disk, so that two readings can be compared exactly.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A key poll that presses End after a few polls.
class EndAfter : public lib::ScriptedMessages {
 public:
  explicit EndAfter(int n) : n_(n) {}
  int inkey(std::optional<double> w) override {
    // The zero wait after the first message is not counted, but the 0.001 polls of the retry loop
    // are. With n_ = 3 the first three give 0 and the fourth gives End.
    if (!w || *w > 0.0001) ++polls;
    return polls > n_ ? lib::kKeyEnd : 0;
  }
  int polls = 0;

 private:
  int n_;
};

// doc (parent) relates by its code into art, art by its group into grp. art has a tag on its
// name, a filter, and two of its six rows are marked deleted.
class NpackTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    make(file("grp.dbf"), {{"grup", 'N', 3}, {"den", 'C', 10}}, {{1, "g1"}, {2, "g2"}});
    // Rows e and b get deleted, which leaves f, d, c and a. The filter grup < 9 hides a, so the
    // first visible row by den is c, with group 2.
    make(file("art.dbf"), {{"grup", 'N', 3}, {"den", 'C', 10}},
         {{1, "f"}, {2, "e"}, {1, "d"}, {2, "c"}, {1, "b"}, {9, "a"}});
    make(file("doc.dbf"), {{"grup", 'N', 3}, {"den", 'C', 10}}, {{2, "x"}});
    open("grp", "grup");
    open("art", "den");
    ASSERT_TRUE(session_.current()->delete_records(rt::Scope::where("den = 'e' or den = 'b'")));
    ASSERT_TRUE(session_.current()->set_filter("grup < 9"));
    ASSERT_TRUE(session_.current()->set_relation("grup", "grp"));
    // Standing on record 3, the row d, makes the move to the first row visible after the pack.
    ASSERT_TRUE(session_.current()->go(3));
    open("doc", "");
    ASSERT_TRUE(session_.current()->set_relation("den", "art"));
    // npack works on the selected table, so art must be selected last.
    ASSERT_TRUE(session_.select("art"));
  }

  void make(const std::string& path, std::vector<rt::dbf::FieldSpec> f,
            std::vector<std::pair<int, std::string>> rows) {
    // The tables are made in a session local to this function, apart from session_, which opens
    // them shared afterwards.
    rt::Session s;
    auto a = s.create_table(path, f);
    ASSERT_TRUE(a);
    for (const auto& [n, t] : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"grup", Value::numeric(n)}, {"den", Value::character(t)}}));
    }
    // Both fields get a tag, since grp is opened in the order grup and art in the order den.
    for (const char* t : {"grup", "den"}) {
      rt::cdx::TagSpec tag;
      tag.tag = t;
      tag.expression = t;
      ASSERT_TRUE((*a)->index_on(tag));
    }
  }

  void open(const std::string& name, const std::string& order) {
    rt::UseOptions o;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    o.order = order;
    ASSERT_TRUE(session_.use(file(name + ".dbf"), o));
  }

  std::vector<std::string> relations(const std::string& alias) {
    std::vector<std::string> out;
    for (const rt::Relation& r : session_.area(alias)->relations())
      out.push_back(r.expression + " into " + r.target);
    return out;
  }

  rt::Session session_;
};

TEST_F(NpackTest, ANetworkPackGivesTheTableBackWithItsRelationsOrderAndFilter) {
  lib::ScriptedMessages m;
  NetWait w{m};
  auto packed = npack(session_, w, true);
  ASSERT_TRUE(packed) << packed.error().message;
  EXPECT_TRUE(*packed);
  rt::WorkArea* art = session_.current();
  ASSERT_EQ(art->alias(), "ART");
  // Six rows less the two deleted ones. The row with group 9 is counted although the filter hides
  // it.
  EXPECT_EQ(art->reccount(), 4u);
  EXPECT_EQ(art->order(), "DEN");
  EXPECT_EQ(art->filter(), "grup < 9");
  EXPECT_EQ(relations("art"), std::vector<std::string>{"grup into grp"});
  EXPECT_EQ(relations("doc"), std::vector<std::string>{"den into art"});
  // On the first row of the restored order and filter, its group found through the relation.
  EXPECT_EQ(art->value("den")->text().substr(0, 1), "c");
  // The first row of art has group 2, so grp must have followed the relation to g2.
  EXPECT_EQ(session_.area("grp")->value("den")->text().substr(0, 2), "g2");
  // Exclusive use came at the first attempt, so no waiting text appears, only the one for the pack
  // itself.
  EXPECT_EQ(m.texts("ww"), std::vector<std::string>{"Stergere fizica..."});
  EXPECT_EQ(m.status_line(), "");
}

TEST_F(NpackTest, AStandAlonePackAsksNothing) {
  // Stand-alone, tables are open exclusively.
  ASSERT_TRUE(session_.close("art"));
  rt::UseOptions o;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Exclusive;
  ASSERT_TRUE(session_.use(file("art.dbf"), o));
  lib::ScriptedMessages m;
  NetWait w{m};
  auto packed = npack(session_, w, false);
  ASSERT_TRUE(packed) << packed.error().message;
  EXPECT_TRUE(*packed);
  EXPECT_EQ(session_.current()->reccount(), 4u);
  EXPECT_TRUE(m.shown().empty());
}

TEST_F(NpackTest, AnotherHolderAndEndLeaveEveryRecordAndReopenTheTableShared) {
  // The second session keeps art open shared, which makes each exclusive attempt in session_ fail.
  rt::Session other;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(file("art.dbf"), o));
  const std::string before = bytes_of(file("art.dbf"));
  EndAfter m(3);
  bool window = false;
  NetWait w{m, [&] { window = true; }};
  auto packed = npack(session_, w, true);
  ASSERT_TRUE(packed) << packed.error().message;
  EXPECT_FALSE(*packed);
  EXPECT_FALSE(window);
  // Equal bytes show that giving up wrote nothing to the table, and the six records below still
  // include the two marked as deleted.
  EXPECT_EQ(bytes_of(file("art.dbf")), before);
  rt::WorkArea* art = session_.area("art");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->reccount(), 6u);
  EXPECT_EQ(art->order(), "DEN");
  EXPECT_EQ(art->filter(), "grup < 9");
  const auto ww = m.texts("ww");
  // At least three texts are shown: the notice, the waiting line and the closing refusal.
  ASSERT_GE(ww.size(), 3u);
  EXPECT_EQ(ww[0], "Se va trimite mesaj in retea. Apasati o tasta...");
  EXPECT_EQ(ww[1], "Asteptati deblocarea retelei...");
  EXPECT_EQ(ww.back(),
            "Operatia nu s-a efectuat. Incercati mai tarziu..." + std::string(lib::kPressAKey));
  // The other station leaves: the next pack gets through.
  other.close_all();
  lib::ScriptedMessages m2;
  NetWait w2{m2};
  // art is selected explicitly because npack takes whatever table is current.
  ASSERT_TRUE(session_.select("art"));
  auto again = npack(session_, w2, true);
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again);
  EXPECT_EQ(session_.area("art")->reccount(), 4u);
}

TEST_F(NpackTest, NwaitOpensWithoutAMissingIndexAtOnce) {
  lib::ScriptedMessages m;
  NetWait w{m};
  std::vector<bool> calls;
  const int r = nwait(
      w,
      [&](bool no_index) {
        calls.push_back(no_index);
        return rt::Status::ok();
      },
      rt::err::kStructuralCdxMissing, "x");
  EXPECT_EQ(r, 0);
  // A single call with true shows that the index was not tried again and the retry loop was not
  // entered.
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(m.shown().empty());
}

TEST(NetworkHelpers, SendmsgAndRecipients) {
  EXPECT_EQ(sendmsg("  iesiti va rog  ", "*"), "net send * \"iesiti va rog\"");
  tst::TempDir d;
  rt::Session s;
  auto cfg = s.create_table(d.file("config.dbf"), {{"usern", 'C', 15}});
  ASSERT_TRUE(cfg);
  for (const char* u : {"POST1#ion", "common"}) {
    ASSERT_TRUE((*cfg)->append_blank());
    ASSERT_TRUE((*cfg)->replace({{"usern", Value::character(u)}}));
  }
  // Everything is closed so that the openers find config.dbf through the ppath folder themselves.
  s.close_all();
  FolderRoles folders;
  folders.set(FolderRole::ppath, d.path().string());
  lib::ScriptedMessages m;
  TableOpeners openers(s, folders, m);
  // Only this machine and the common row: "*" alone, besides common.
  auto r = nw_recipients(s, openers, "POST1#ion");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(*r, (std::vector<std::string>{"*", "common"}));
  ASSERT_TRUE(chucfg(s, openers, 1, "POST1#ion"));
  EXPECT_EQ(*s.area("config")->count(), 1u);
  // The table is already open from the call before; the new filter replaces the old one, and the
  // current row moves to one that passes it.
  ASSERT_TRUE(chucfg(s, openers, 0, "POST1#ion"));
  EXPECT_EQ(s.area("config")->value("usern")->text().substr(0, 6), "common");
  // A name holding quotes cannot change the filter.
  r = nw_recipients(s, openers, "a\" or .t. or \"");
  ASSERT_TRUE(r) << r.error().message;
  // The name equals no usern, so both rows pass the negated filter and stand after "*", which
  // makes 3.
  EXPECT_EQ(r->size(), 3u);
}

}  // namespace
}  // namespace data
