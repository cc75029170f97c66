/*
 * Reads and writes the records of a document in the session's open work areas. Each method that
 * changes or removes existing records scans the document's key range under the shared tag, then
 * puts the table's place back. Removal takes two passes, record numbers first and changes second,
 * because the change alters the key the scan follows. New records are inserted without a scan, and
 * a whole document goes through a holder that keeps its records only at the end. Errors come back
 * as statuses, and the first one stops the work.
 */
#include "flows/fccompar/comparison_store.h"

#include <algorithm>

#include "data/documents/keys.h"
#include "flows/doc_records.h"
#include "flows/keep_place.h"
#include "flows/written_records.h"
#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows::fccompar {

// The pointer looks into `rec`, so it holds only while `rec` lives unchanged. With a repeated name
// the first field wins.
const rt::Value* record_field(const rt::NameValues& rec, std::string_view name) {
  for (const auto& [n, v] : rec)
    if (rt::ascii_iequal(n, name)) return &v;
  return nullptr;
}
std::string record_text(const rt::NameValues& rec, std::string_view name) {
  const rt::Value* v = record_field(rec, name);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}
// Integers are taken through as_int() before the general number test; text and other types count
// as 0, like null.
rt::Decimal record_number(const rt::NameValues& rec, std::string_view name) {
  const rt::Value* v = record_field(rec, name);
  if (v == nullptr || v->is_null()) return rt::Decimal(0);
  if (v->type() == rt::Type::Integer) return rt::Decimal(v->as_int());
  return v->is_number() ? v->number() : rt::Decimal(0);
}
int64_t record_int(const rt::NameValues& rec, std::string_view name) {
  long long n = 0;
  (void)record_number(rec, name).try_int64(n);
  return n;
}

namespace {

bool has_field(rt::WorkArea& w, std::string_view name) {
  for (const rt::FieldInfo& f : w.afields())
    if (rt::ascii_iequal(f.name, name)) return true;
  return false;
}

// A value that can't be read, or isn't a number, gives article 0.
int64_t article_of(rt::WorkArea& w) {
  auto a = w.value("artnr");
  long long art = 0;
  if (a && a->is_number()) (void)a->number().try_int64(art);
  return art;
}

// A record marked deleted as the system does: its kind in capitals, then the deletion mark.
rt::Status remove_record(rt::WorkArea& w) {
  // The kind is rewritten before the deletion mark: "fc" becomes "FC". If that write fails, the
  // record stays unmarked.
  auto ft = w.value("fetr");
  if (!ft) return ft.error();
  if (ft->is_text()) {
    if (auto st = w.replace({{"fetr", rt::Value::character(rt::ascii_upper(ft->text()))}});
        !st.is_ok()) {
      return st;
    }
  }
  return w.delete_records();
}

class LocalStore : public ComparisonStore {
 public:
  LocalStore(rt::Session& session, const ComparisonTables& tables)
      : session_(session), tables_(tables) {}

  // Also false when the lines' table isn't open.
  bool line_currency() override {
    rt::WorkArea* w = session_.area(tables_.lines);
    return w != nullptr && has_field(*w, "valuta");
  }

  rt::Result<std::optional<rt::NameValues>> header(const Link& doc) override {
    // The headers' key is built with a kind 2 wide, while the lines' key uses the width of their
    // own `fetr` field. If several headers match, the first is taken.
    auto heads = records_of(session_, tables_.headers, tables_.tag, doc, 2);
    if (!heads) return heads.error();
    if (heads->empty()) return std::optional<rt::NameValues>();
    return std::optional<rt::NameValues>(std::move(heads->front()));
  }

  rt::Result<std::vector<rt::NameValues>> lines(const Link& doc) override {
    if (session_.area(tables_.lines) == nullptr)
      return rt::Error(rt::err::kFunctionArgument, "Liniile nu sunt deschise");
    return records_of(session_, tables_.lines, tables_.tag, doc, kind_width());
  }

  // Two lines of the same article both get its values and both count: articles 1, 1, 2 with values
  // for 1 alone answer 2. Lines changed before an error stay changed.
  rt::Result<int> update_lines(const Link& doc,
                               const std::map<int64_t, rt::NameValues>& values) override {
    int n = 0;
    rt::Status st = each_record(tables_.lines, doc, kind_width(), [&](rt::WorkArea& w) {
      auto it = values.find(article_of(w));
      if (it == values.end()) return rt::Status::ok();
      ++n;
      return w.replace(it->second);
    });
    if (!st.is_ok()) return st.error();
    return n;
  }

  rt::Status update_header(const Link& doc, const rt::NameValues& values) override {
    return each_record(tables_.headers, doc, 2, [&](rt::WorkArea& w) {
      // Values for fields the table lacks are dropped; if none is left, the record isn't touched.
      rt::NameValues known;
      for (const auto& [name, v] : values)
        if (has_field(w, name)) known.emplace_back(name, v);
      return known.empty() ? rt::Status::ok() : w.replace(known);
    });
  }

  rt::Status insert_document(const rt::NameValues& header, const std::vector<rt::NameValues>& lines,
                             const RecordStep& after_record,
                             const std::function<rt::Status()>& before_keep) override {
    WrittenRecords written(session_);
    auto step = [&](std::string_view what) {
      // The callback may be empty, and calling an empty std::function would throw.
      return after_record ? after_record(what) : rt::Status::ok();
    };
    rt::Status st = written.insert(tables_.headers, header);
    if (st.is_ok()) st = step("header");
    for (const rt::NameValues& line : lines) {
      // Tested at the top of the loop so that a failed header also stops the lines.
      if (!st.is_ok()) break;
      st = written.insert(tables_.lines, line);
      if (st.is_ok()) st = step("line");
    }
    if (st.is_ok() && before_keep) st = before_keep();
    if (!st.is_ok()) return st;
    // Every error has returned by now; keeping any earlier would leave records that `before_keep`
    // could still refuse.
    written.keep();
    return rt::Status::ok();
  }

  // Unlike a whole new document, lines written before a failure stay.
  rt::Result<int> insert_lines(const std::vector<rt::NameValues>& lines) override {
    int n = 0;
    for (const rt::NameValues& line : lines) {
      if (auto st = session_.insert_into(tables_.lines, line); !st.is_ok()) return st.error();
      ++n;
    }
    return n;
  }

  rt::Result<int> remove_lines(const Link& doc, const std::vector<int64_t>& articles) override {
    // The records are found first: a removed record leaves the tag's key range.
    std::vector<int32_t> recnos;
    rt::Status st = each_record(tables_.lines, doc, kind_width(), [&](rt::WorkArea& w) {
      if (std::find(articles.begin(), articles.end(), article_of(w)) != articles.end())
        recnos.push_back(w.recno());
      return rt::Status::ok();
    });
    if (!st.is_ok()) return st.error();
    int n = 0;
    if (rt::WorkArea* w = session_.area(tables_.lines)) {
      // This pass goes by record number, so the kind rewritten on one record can't make it miss
      // the next.
      KeepPlace place(*w);
      for (int32_t r : recnos) {
        if (st = w->go(r); st.is_ok()) st = remove_record(*w);
        if (!st.is_ok()) return st.error();
        ++n;
      }
    }
    return n;
  }

  // The lines aren't looked at here: the caller must know that no live one is left. A document
  // without a header is no error.
  rt::Status remove_header(const Link& doc) override {
    std::vector<int32_t> heads;
    rt::Status st = each_record(tables_.headers, doc, 2, [&](rt::WorkArea& w) {
      heads.push_back(w.recno());
      return rt::Status::ok();
    });
    if (!st.is_ok()) return st;
    if (rt::WorkArea* w = session_.area(tables_.headers)) {
      KeepPlace place(*w);
      for (int32_t r : heads) {
        if (st = w->go(r); st.is_ok()) st = remove_record(*w);
        if (!st.is_ok()) return st;
      }
    }
    return rt::Status::ok();
  }

 private:
  // The width is read from the table on each call; 3 stands in when the table isn't open or has no
  // such field.
  int kind_width() {
    if (rt::WorkArea* w = session_.area(tables_.lines)) {
      for (const rt::FieldInfo& f : w->afields())
        if (rt::ascii_iequal(f.name, "fetr")) return f.width;
    }
    return 3;
  }

  // Runs `body` on every live record of a document in a table (its tag key begins with the
  // document key); the table's place is put back.
  rt::Status each_record(const std::string& alias, const Link& doc, int kind_width,
                         const std::function<rt::Status(rt::WorkArea&)>& body) {
    auto key = data::doc_key(doc.ft, doc.fd, rt::Decimal(doc.nd), kind_width);
    if (!key) return key.error();
    auto found = session_.find(alias);
    if (!found) return found.error();
    rt::WorkArea& w = **found;
    KeepPlace place(w);
    // The tag comes first because the key range applies to the current order, and go_top() then
    // lands on the range's first record. `body` must not change fields of the tag's key, or the
    // record would move under the scan.
    rt::Status st = w.set_order(tables_.tag);
    if (st.is_ok()) st = w.set_key(rt::Value::character(*key));
    if (st.is_ok()) st = w.go_top();
    // The skip sits in the loop header so that `continue` on a deleted record still advances. With
    // three records, the second deleted, `body` runs twice.
    for (; st.is_ok() && !w.eof(); st = w.skip()) {
      if (w.deleted()) continue;
      st = body(w);
      if (!st.is_ok()) return st;
    }
    return st;
  }

  // Held by reference: the session must outlive the store. The table names are a copy.
  rt::Session& session_;
  ComparisonTables tables_;
};

}  // namespace

std::unique_ptr<ComparisonStore> local_comparison_store(rt::Session& session,
                                                        const ComparisonTables& tables) {
  return std::make_unique<LocalStore>(session, tables);
}

}  // namespace flows::fccompar
