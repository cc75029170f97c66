/*
 * The tests build small data folders on disk, run reindex() or ri() on them and read the result
 * back from the files. Fixture helpers write and inspect tables through short-lived sessions of
 * their own, while the code under test works through session_, so the checks see what reached the
 * disk. Status texts collect in messages_, and choice_ answers which tables are ticked, so a test
 * fills it before the run. The cases cover the full and the short run, tag names and direction, a
 * table held open by another session, and index files damaged on purpose.
 */
#include "data/sql/local_maintenance/reindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "lib/messages/scripted_messages.h"
#include "runtime/expr/expression.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

namespace fs = std::filesystem;
using rt::Value;

// Binary mode keeps the content unchanged, so two snapshots compare byte for byte. A file that
// cannot be opened gives an empty string.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A data folder d/ with tran and stoc (each with a stale tag "old"), a firm folder p/ with
// fetr, and the place definition in t/. Every other table of the run is missing.
class ReindexTest : public tst::TempDirTest {
 protected:
  // An ASSERT that fails here makes GoogleTest skip the test body, so no test runs on half-built
  // folders.
  void SetUp() override {
    for (const char* f : {"d", "p", "t"}) fs::create_directories(dir() / f);
    table("d/tran.dbf",
          {{"fetr", 'C', 3}, {"fldo", 'C', 2}, {"nrdo", 'N', 7}, {"k", 'C', 10}, {"dflag", 'L', 1}},
          {{"ts ", "01", 1, "B", true}, {"iv ", "01", 2, "A", true}, {"tso", "01", 3, "C", false}});
    // The k values stand in the order A, C, B, so record order differs from both the ascending and
    // the descending order that the tests expect from a tag.
    table("d/stoc.dbf",
          {{"fetr", 'C', 3},
           {"fldo", 'C', 2},
           {"nrdo", 'N', 7},
           {"k", 'C', 10},
           {"dflag", 'L', 1},
           {"tl", 'C', 2}},
          {{"", "", 0, "A", false}, {"", "", 0, "C", false}, {"", "", 0, "B", false}});
    // It gets no rows because table() fills the fields fetr, fldo, nrdo, k and dflag, which this
    // table lacks; the tests look at its tags alone.
    table("p/fetr.dbf",
          {{"detr", 'C', 10},
           {"cdetr", 'C', 2},
           {"dotr", 'C', 10},
           {"cdotr", 'C', 2},
           {"tipd", 'C', 1}},
          {});
    rt::Session s;
    auto d = s.create_table(file("t/cslpk.dbf"), {{"level", 'N', 1},
                                                  {"lopa", 'C', 20},
                                                  {"lp", 'C', 20},
                                                  {"tl", 'C', 20},
                                                  {"table", 'C', 20},
                                                  {"wher", 'C', 20}});
    ASSERT_TRUE(d);
    ASSERT_TRUE((*d)->append_blank());
    // The definition fields hold expressions as text, to be worked out over the table stoc: k
    // gives the place and recno() its number. 'ST' carries its own inner quotes because it has to
    // be a string constant inside the expression.
    ASSERT_TRUE((*d)->replace({{"level", Value::numeric(1)},
                               {"lopa", Value::character("k")},
                               {"lp", Value::character("recno()")},
                               {"tl", Value::character("'ST'")},
                               {"table", Value::character("stoc")}}));
  }

  struct Row {
    std::string fetr, fldo;
    int nrdo;
    std::string k;
    bool dflag;
  };

  // Creates the table, fills it row by row and gives it the tag "old" on its first field. A failed
  // ASSERT leaves only this helper, as its return type is void, and not the caller.
  void table(const std::string& name, const std::vector<rt::dbf::FieldSpec>& f,
             const std::vector<Row>& rows) {
    rt::Session s;
    auto a = s.create_table(file(name), f);
    ASSERT_TRUE(a);
    for (const auto& r : rows) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"fetr", Value::character(r.fetr)},
                                 {"fldo", Value::character(r.fldo)},
                                 {"nrdo", Value::numeric(r.nrdo)},
                                 {"k", Value::character(r.k)},
                                 {"dflag", Value::logical(r.dflag)}}));
    }
    // Once a table has been reindexed this tag is gone from its list, so finding OLD, or not,
    // tells whether the index was rebuilt.
    rt::cdx::TagSpec t;
    t.tag = "old";
    t.expression = f[0].name;
    ASSERT_TRUE((*a)->index_on(t));
  }

  // Opens the table in a fresh session, so the names come from the index file and not from
  // anything session_ holds. They come back in upper case, which is why "old" is expected as OLD.
  std::vector<std::string> tags(const std::string& name) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file(name), o);
    EXPECT_TRUE(a);
    return a ? (*a)->tags() : std::vector<std::string>{};
  }

  // The values of `expr` over a table in the order `tag`.
  std::vector<std::string> walk(const std::string& name, const std::string& tag,
                                const std::string& expr) {
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    o.order = tag;
    auto a = s.use(file(name), o);
    EXPECT_TRUE(a);
    std::vector<std::string> out;
    if (!a) return out;
    (void)(*a)->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
      // The expression is evaluated against the record the scan stands on. An error is handed to
      // the scan, whose own result is dropped, so the caller would notice it as entries lacking
      // from the list.
      auto v = rt::evaluate(expr, s, s.settings());
      if (!v) return v.error();
      out.push_back(v->text());
      return true;
    });
    return out;
  }

  // Matches a part of the text, so a test can stop before the varying piece, as with "S-au
  // prelucrat transferurile (" where a figure may follow.
  bool said(std::string_view text) const {
    for (const auto& t : messages_.texts("ww"))
      if (t.find(text) != std::string::npos) return true;
    return false;
  }

  rt::Session session_;
  lib::ScriptedMessages messages_;
  std::map<std::string, int> choice_;
  // It must stay declared after session_, messages_ and choice_: members are initialised in
  // declaration order, this initialiser uses the first two, and its lambda reads the third through
  // this. The three folder paths end in a slash, and the map gives each key macro its expression.
  ReindexEnv env_{session_,
                  messages_,
                  dir().string() + "/d/",
                  dir().string() + "/p/",
                  dir().string() + "/t/",
                  {{"tk", "fetr+fldo+str(nrdo,7)"}, {"k", "k"}, {"ouk", "k"}},
                  [this](std::string_view t) -> std::optional<int> {
                    auto it = choice_.find(std::string(t));
                    // No entry means no answer, which differs from an entry of 0: the latter
                    // unticks the table.
                    if (it == choice_.end()) return std::nullopt;
                    return it->second;
                  }};
};

// Of the tables a full run goes through, just tran, stoc and fetr exist, so the test also shows
// that missing ones are reported without making the run fail.
TEST_F(ReindexTest, AFullRunRecreatesEveryTagAndResetsTheLines) {
  ASSERT_TRUE(reindex(env_, true));
  EXPECT_EQ(tags("d/tran.dbf"), (std::vector<std::string>{"NK", "FETR", "TNK"}));
  EXPECT_EQ(tags("d/stoc.dbf"), (std::vector<std::string>{"NK", "TL", "ONK"}));
  EXPECT_EQ(tags("p/fetr.dbf"), (std::vector<std::string>{"DETR", "CDETR", "DOTR", "CDOTR", "CC"}));
  // The rows went in as ts with dflag set, iv with dflag set and tso with it clear. The run turned
  // ts into tso and cleared the flag, and the tnk order puts iv before the two tso rows.
  EXPECT_EQ(walk("d/tran.dbf", "tnk", "fetr+iif(dflag,'T','F')"),
            (std::vector<std::string>{"iv F", "tsoF", "tsoF"}));
  EXPECT_EQ(walk("d/stoc.dbf", "onk", "trim(k)"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(said("S-au prelucrat transferurile ("));
  EXPECT_TRUE(said("Trebuie pornit compactare tranzactii.."));
  EXPECT_TRUE(said("Eroare la FISDOC.DBF")) << "a missing table is reported";
  // The place number is the record number in stoc: A is record 1, C is 2 and B is 3. Hence the
  // letters do not come out in alphabetical order here.
  EXPECT_EQ(walk("d/lpk.dbf", "ci", "tl+str(lp,5)+trim(lopa)"),
            (std::vector<std::string>{"ST    1A", "ST    2C", "ST    3B"}));
  // The run must leave no work area open in the session it was given.
  EXPECT_TRUE(session_.aused().empty());
}

// The same three rows that a default run lists as A, B, C under onk come out as C, B, A, so dges
// decides the direction of this tag.
TEST_F(ReindexTest, LifoBuildsTheIssueOrderDescending) {
  env_.dges = "LIFO";
  ASSERT_TRUE(reindex(env_, true));
  EXPECT_EQ(walk("d/stoc.dbf", "onk", "trim(k)"), (std::vector<std::string>{"C", "B", "A"}));
  env_.dges = "FIFO";
  // ind() only lists the tag definitions and needs no run. The value of dges also decides their
  // number: three for stoc under FIFO, two under "mediu".
  EXPECT_EQ(ind(env_, "stoc").size(), 3u);
  env_.dges = "mediu";
  EXPECT_EQ(ind(env_, "stoc").size(), 2u);
  EXPECT_EQ(ind(env_, "fetr_").size(), 5u) << "fetr_ takes the tags of fetr";
  EXPECT_TRUE(ind(env_, "nosuch").empty());
}

// The tag names nk, tnk, onk, ... are key macros like the keys: the stock key's tag is "alp"
// in a firm, the one the stock moves order by.
TEST_F(ReindexTest, TagNamesComeFromTheKeyMacros) {
  // These entries must be in place before ind() or reindex() is called, as both take the tag names
  // from env_.keys.
  env_.keys["nk"] = "alp";
  env_.keys["tnk"] = "ffn";
  env_.keys["onk"] = "ad";
  env_.keys["tnk1"] = "ffnl";
  auto names = [&](std::string_view table) {
    std::vector<std::string> out;
    for (const auto& t : ind(env_, table)) out.push_back(t.tag);
    return out;
  };
  // Only names that are macros change: nk, tl, onk becomes alp, tl, ad, while tl stays as it is.
  // ind() gives the names as written in the map, whereas tags() reads them from the file in
  // capitals.
  EXPECT_EQ(names("stoc"), (std::vector<std::string>{"alp", "tl", "ad"}));
  EXPECT_EQ(names("tran"), (std::vector<std::string>{"alp", "fetr", "ffn"}));
  EXPECT_EQ(names("ftco"), (std::vector<std::string>{"ffn", "ffnl"}));
  EXPECT_EQ(names("fisdoc")[1], "tnk_pl") << "a macro the shell did not give keeps its name";
  ASSERT_TRUE(reindex(env_, true));
  EXPECT_EQ(tags("d/stoc.dbf"), (std::vector<std::string>{"ALP", "TL", "AD"}));
  EXPECT_EQ(walk("d/stoc.dbf", "alp", "trim(k)"), (std::vector<std::string>{"A", "B", "C"}));
}

// Both files are compared, since a full run writes to each: the new tags go into the cdx, and the
// reset of ts and dflag goes into the dbf.
TEST_F(ReindexTest, AnUntickedTableKeepsItsIndexAndItsLines) {
  choice_["tran"] = 0;
  const std::string cdx = bytes_of(file("d/tran.cdx"));
  const std::string dbf = bytes_of(file("d/tran.dbf"));
  ASSERT_TRUE(reindex(env_, true));
  EXPECT_EQ(bytes_of(file("d/tran.cdx")), cdx);
  EXPECT_EQ(bytes_of(file("d/tran.dbf")), dbf);
  EXPECT_FALSE(said("S-au prelucrat transferurile"));
}

TEST_F(ReindexTest, ATableInUseKeepsItsOldIndexAndIsReported) {
  rt::Session other;
  rt::UseOptions o;
  o.in = 0;
  // Even a shared opening elsewhere is enough to keep ri() from rebuilding the index.
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(other.use(file("d/tran.dbf"), o));
  const std::string cdx = bytes_of(file("d/tran.cdx"));
  // The result has two layers: the call itself succeeds, and the value false inside it says that
  // the table was not reindexed.
  auto r = ri(env_, 'd', "tran");
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_FALSE(*r);
  EXPECT_TRUE(said("Eroare la TRAN.DBF"));
  other.close_all();
  EXPECT_EQ(bytes_of(file("d/tran.cdx")), cdx);
  EXPECT_EQ(tags("d/tran.dbf"), (std::vector<std::string>{"OLD"}));
}

// With false as the second argument stoc keeps its index byte for byte and no lpk table is made,
// yet fetr in the firm folder goes from one tag to five.
TEST_F(ReindexTest, AShortRunLeavesTheDataTablesAlone) {
  const std::string cdx = bytes_of(file("d/stoc.cdx"));
  ASSERT_TRUE(reindex(env_, false));
  EXPECT_EQ(bytes_of(file("d/stoc.cdx")), cdx);
  EXPECT_FALSE(fs::exists(file("d/lpk.dbf")));
  EXPECT_EQ(tags("p/fetr.dbf").size(), 5u);
}

// The bytes [from, to) of `b` overwritten with a pattern no index writes.
std::string scribbled(std::string b, size_t from, size_t to) {
  // Clamping lets npos stand for the end of the data and, with the min() below, turns a range that
  // starts past the end into an empty one. Each byte depends on its offset: 0x5A plus the offset
  // modulo 7, so the values run from 0x5A to 0x60.
  to = std::min(to, b.size());
  for (auto it = b.begin() + static_cast<std::ptrdiff_t>(std::min(from, to));
       it != b.begin() + static_cast<std::ptrdiff_t>(to); ++it)
    *it = static_cast<char>(0x5A + (it - b.begin()) % 7);
  return b;
}

// An index file cut short or scribbled on: the table opens without it, gets its tags again
// from the table of tags, and keeps its rows.
TEST_F(ReindexTest, ADamagedIndexFileIsRebuiltFromTheTagTable) {
  ASSERT_TRUE(reindex(env_, true));
  const std::string good = bytes_of(file("d/tran.cdx"));
  // The cases cut at 300 and 700 and scribble up to and beyond offset 1024. A shorter file would
  // make some of them do nothing, and the loop would then pass without testing damage.
  ASSERT_GT(good.size(), 1024u);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  const std::vector<Damage> cases = {
      {"cut to nothing", [](std::string) { return std::string(); }},
      {"cut inside its header", [](std::string b) { return b.substr(0, 300); }},
      {"cut inside the tag list", [](std::string b) { return b.substr(0, 700); }},
      {"cut before its last page", [](std::string b) { return b.substr(0, b.size() - 512); }},
      {"header scribbled on", [](std::string b) { return scribbled(std::move(b), 0, 32); }},
      {"tag list scribbled on", [](std::string b) { return scribbled(std::move(b), 512, 1024); }},
      {"every page after the tag list scribbled on",
       [](std::string b) { return scribbled(std::move(b), 1024, std::string::npos); }},
  };
  // Each case starts from the good copy and not from what the case before left behind, so the
  // kinds of damage do not add up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner block closes the stream, and so flushes it, before ri() opens the table.
      std::ofstream out(file("d/tran.cdx"), std::ios::binary | std::ios::trunc);
      const std::string damaged = c.apply(good);
      out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }
    // Without this, an error text from an earlier case would make the said() check below fail for
    // the wrong case.
    messages_.clear();
    auto r = ri(env_, 'd', "tran");
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_TRUE(*r);
    EXPECT_FALSE(said("Eroare la TRAN.DBF"));
    EXPECT_EQ(tags("d/tran.dbf"), (std::vector<std::string>{"NK", "FETR", "TNK"}));
    // The rows must survive with their values: by k they are A with number 2, B with 1 and C with
    // 3. The tnk order below gives 2, 1, 3 instead, as iv sorts before the two tso rows.
    EXPECT_EQ(walk("d/tran.dbf", "nk", "trim(k)+str(nrdo,1)"),
              (std::vector<std::string>{"A2", "B1", "C3"}));
    EXPECT_EQ(walk("d/tran.dbf", "tnk", "str(nrdo,1)"), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_TRUE(session_.aused().empty());
  }
}

// The first run creates lpk and its index, which are then damaged; the second run has to produce a
// complete table and not just a mended index.
TEST_F(ReindexTest, ALocationKeyTableWithADamagedIndexIsBuiltAgain) {
  ASSERT_TRUE(reindex(env_, true));
  {
    const std::string damaged = scribbled(bytes_of(file("d/lpk.cdx")), 0, 1024);
    std::ofstream out(file("d/lpk.cdx"), std::ios::binary | std::ios::trunc);
    out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
  }
  {
    // A new stock row: only a table built again from its definition has its place.
    rt::Session s;
    rt::UseOptions o;
    o.in = 0;
    auto a = s.use(file("d/stoc.dbf"), o);
    ASSERT_TRUE(a);
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"k", Value::character("D")}}));
  }
  messages_.clear();
  ASSERT_TRUE(reindex(env_, true));
  EXPECT_FALSE(said("Eroare la LPK.DBF"));
  // The new row is record 4 of stoc, so its place is number 4 with the letter D.
  EXPECT_EQ(walk("d/lpk.dbf", "ci", "tl+str(lp,5)+trim(lopa)"),
            (std::vector<std::string>{"ST    1A", "ST    2C", "ST    3B", "ST    4D"}));
}

}  // namespace
}  // namespace sql
