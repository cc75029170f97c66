// For the tests of the document-changing print services on local tables: the engine's
// document tables in a temporary data folder (with the delegates table), the session, the
// document in entry and the engine's numbering over them, documents written as rows, and
// readers of what the tables hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_status.h"
#include "lib/messages/scripted_messages.h"
#include "printing/document_changes/doc_env.h"
#include "testing/temp_dir.h"
#include "transactions/document_writer/numbering.h"
#include "transactions/document_writer/test_documents.h"

namespace printing::test {

using trans::test::kind_row;

// A value as text, so that whole rows compare.
inline std::string text_of(const rt::Value& v) {
  // The dotted marks keep a null (.NULL.) and a logical (.T. or .F.) apart from ordinary field
  // text.
  if (v.is_null()) return ".NULL.";
  if (v.is_text()) return v.text();
  if (v.is_number()) return v.number().to_string();
  if (v.type() == rt::Type::Logical) return v.logical() ? ".T." : ".F.";
  if (v.type() == rt::Type::Date) return v.date().dtos();
  // Any other type is shown by its type character alone, not by its content.
  return std::string(1, static_cast<char>(v.type()));
}

// Strips blanks at the end only, the padding of fixed-width character fields. Blanks in front
// stay, and a text of blanks alone becomes empty.
inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Another station with the line table open, holding a line's record lock.
class OtherStation {
 public:
  // A session of its own makes this a second user of the table, so that its record lock can stand
  // in the way of the fixture's session. The open is shared because both hold the table at once.
  explicit OtherStation(const std::string& dpath) {
    rt::UseOptions o;
    o.alias = "tran";
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = session_.use(trans::test::table_path(dpath, "tran"), o);
    // A constructor cannot use the ASSERT macros, so a failed open is only recorded here.
    EXPECT_TRUE(w) << (w ? "" : w.error().message);
  }
  // Locks the first row with the given key and answers true only when that row was found and its
  // lock was granted. Nothing here releases the lock, so it outlasts the call.
  bool lock_line(const char* fetr, const char* fldo, int nrdo, int no) {
    rt::WorkArea* a = session_.area("tran");
    if (!a) return false;
    // The count is refreshed because the rows were added through another session. If that fails,
    // the loop does not run and the answer is false.
    auto count = a->table().refresh_count();
    for (uint32_t r = 1; count && r <= *count; ++r) {
      if (!a->go(static_cast<int32_t>(r))) return false;
      auto f = a->value("fetr"), d = a->value("fldo"), n = a->value("nrdo"), l = a->value("no");
      if (!f || !d || !n || !l) return false;
      // Only `fetr` is trimmed. `fldo` is compared as stored, so it must be given at its full
      // width and in its own case: "fa" does not match "FA".
      if (trimmed(f->text()) == fetr && d->text() == fldo && n->number() == rt::Decimal(nrdo) &&
          l->number() == rt::Decimal(no)) {
        auto got = a->rlock(static_cast<int32_t>(r));
        return got && *got;
      }
    }
    return false;
  }

 private:
  rt::Session session_;
};

class PrintFirm : public ::testing::Test {
 protected:
  // The tables must exist in the folder before the session opens them. Article 10 is the one that
  // the lines of add_document refer to. Derived fixtures call this first.
  void SetUp() override {
    dpath = dir.path().string() + "/";
    ASSERT_NO_FATAL_FAILURE(trans::test::make_document_tables(dpath));
    ASSERT_NO_FATAL_FAILURE(trans::test::open_document_tables(session, dpath));
    trans::test::add_article(session, 10);
  }

  // A header and `lines` lines of article 10 (2 each at place 1, price 2).
  void add_document(const char* fetr, const char* fldo, int nrdo, int lines) {
    // The rows go straight into the tables, not through the engine's line writer. A failed ASSERT
    // leaves only this helper, so a caller that must stop has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(session.insert_into("fisdoc", {{"fetr", rt::Value::character(fetr)},
                                               {"fldo", rt::Value::character(fldo)},
                                               {"nrdo", rt::Value::numeric(nrdo)},
                                               {"dest", rt::Value::numeric(7)},
                                               {"td", rt::Value::character("c ")},
                                               {"nota", rt::Value::character("NOTA VECHE")}}));
    // Lines are numbered from 1: a count of 2 writes `no` 1 and 2, and a count of 0 leaves a
    // header without lines.
    for (int no = 1; no <= lines; ++no) {
      ASSERT_TRUE(session.insert_into("tran", {{"fetr", rt::Value::character(fetr)},
                                               {"fldo", rt::Value::character(fldo)},
                                               {"nrdo", rt::Value::numeric(nrdo)},
                                               {"no", rt::Value::numeric(no)},
                                               {"artnr", rt::Value::numeric(10)},
                                               {"cant", rt::Value::numeric(2)},
                                               {"prun", rt::Value::numeric(2)},
                                               {"lp", rt::Value::numeric(1)}}));
    }
  }
  void open_document(const char* fetr, const char* fldo, int nrdo) {
    // Starting from a blank document lets nothing of the previous one remain. Only the key is
    // filled in, so the other header fields are not taken over from the table.
    state.doc = trans::Document{};
    state.doc.fetr = fetr;
    state.doc.fldo = fldo;
    state.doc.nrdo = nrdo;
    state.doc.first = false;
    state.setfex(fetr);
  }

  // Every row of `alias` with its deletion mark, each as its fields' texts.
  std::vector<std::map<std::string, std::string>> all_rows(const char* alias) {
    std::vector<std::map<std::string, std::string>> out;
    for (auto& r : trans::test::rows(session, alias)) {
      std::map<std::string, std::string> row;
      for (const auto& [k, v] : r) row[k] = text_of(v);
      out.push_back(std::move(row));
    }
    return out;
  }
  // The live headers as "fetr fldo nrdo", sorted.
  std::vector<std::string> live_headers() {
    // Sorting makes the result independent of the record order. It sorts as text, so "va FA 10"
    // comes before "va FA 6".
    std::vector<std::string> out;
    for (auto& r : trans::test::rows(session, "fisdoc")) {
      if (r["*deleted"].logical()) continue;
      out.push_back(trimmed(r["fetr"].text()) + " " + r["fldo"].text() + " " +
                    r["nrdo"].number().to_string(0));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The live lines as "fetr fldo nrdo/no", sorted.
  std::vector<std::string> live_lines() {
    // The second line of va FA 7 reads "va FA 7/2".
    std::vector<std::string> out;
    for (auto& r : trans::test::rows(session, "tran")) {
      if (r["*deleted"].logical()) continue;
      out.push_back(trimmed(r["fetr"].text()) + " " + r["fldo"].text() + " " +
                    r["nrdo"].number().to_string(0) + "/" + r["no"].number().to_string(0));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string trmx(const char* kind, const char* form) {
    auto rs = numbering.rows(kind);
    EXPECT_TRUE(rs) << rs.error().message;
    if (!rs) return {};
    for (const auto& r : *rs) {
      if (r.cdotr == form) return r.trmx.to_string(0);
    }
    return "<none>";
  }
  // A header field as stored.
  std::string header_field(const char* fetr, const char* fldo, int nrdo, const char* field) {
    for (auto& r : trans::test::rows(session, "fisdoc")) {
      if (r["*deleted"].logical()) continue;
      if (trimmed(r["fetr"].text()) == fetr && r["fldo"].text() == fldo &&
          r["nrdo"].number() == rt::Decimal(nrdo))
        return text_of(r[field]);
    }
    return "<none>";
  }

  // Members are destroyed in reverse order, so the session and its open tables go before the
  // object that owns their folder. Keep `dir` first.
  tst::TempDir dir;
  std::string dpath;
  rt::Session session;
  lib::ScriptedMessages messages;
  trans::State state;
  trans::Numbering numbering{session, messages, state};
  // The null server link keeps the services on the local tables. The path is taken from `dir`
  // because `dpath` is still empty until SetUp runs.
  DocEnv env{session, messages, state, nullptr, dir.path().string() + "/"};
};

}  // namespace printing::test
