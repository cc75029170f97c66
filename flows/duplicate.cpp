#include "flows/duplicate.h"

#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_mark.h"
#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// The live records of a table whose tag key begins with the document key, each as its fields.
rt::Result<std::vector<rt::NameValues>> records_of(rt::Session& session, const std::string& alias,
                                                   const std::string& tag, const Link& doc,
                                                   int kind_width) {
  auto key = data::doc_key(doc.ft, doc.fd, rt::Decimal(doc.nd), kind_width);
  if (!key) return key.error();
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  KeepPlace place(w);
  std::vector<rt::NameValues> out;
  rt::Status st = w.set_order(tag);
  if (st.is_ok()) st = w.set_key(rt::Value::character(*key));
  if (st.is_ok()) st = w.go_top();
  for (; st.is_ok() && !w.eof(); st = w.skip()) {
    if (w.deleted()) continue;
    auto rec = w.scatter();
    if (!rec) {
      st = rec.error();
      break;
    }
    out.push_back(std::move(*rec));
  }
  if (!st.is_ok()) return st.error();
  return out;
}

void set_field(rt::NameValues& rec, std::string_view name, rt::Value v) {
  for (auto& [n, value] : rec)
    if (rt::ascii_iequal(n, name)) value = std::move(v);
}

// The records a copy wrote, deleted again unless the copy is kept.
class Written {
 public:
  explicit Written(rt::Session& session) : session_(session) {}
  ~Written() {
    if (kept_) return;
    for (const auto& [alias, recno] : records_) {
      rt::WorkArea* w = session_.area(alias);
      if (w && w->go(recno).is_ok()) (void)w->delete_records();
    }
  }
  Written(const Written&) = delete;
  Written& operator=(const Written&) = delete;
  rt::Status insert(const std::string& alias, const rt::NameValues& rec) {
    if (rt::Status st = session_.insert_into(alias, rec); !st.is_ok()) return st;
    records_.emplace_back(alias, session_.area(alias)->recno());
    return rt::Status::ok();
  }
  void keep() { kept_ = true; }

 private:
  rt::Session& session_;
  std::vector<std::pair<std::string, int32_t>> records_;
  bool kept_ = false;
};

}  // namespace

Duplicate::Duplicate(rt::Session& session, lib::Messages& messages, trans::State& state,
                     trans::Numbering& numbering, data::NetworkStatus* status, std::string dpath,
                     DuplicateTables tables)
    : session_(session),
      messages_(messages),
      state_(state),
      numbering_(numbering),
      status_(status),
      dpath_(std::move(dpath)),
      tables_(std::move(tables)) {}

std::optional<int64_t> Duplicate::refuse() {
  messages_.ww(0.5, kNothing);
  return std::nullopt;
}

rt::Result<std::optional<int64_t>> Duplicate::run(Dflow& key, int64_t surs, FlowFormHost& host) {
  if (surs <= 0) return refuse();
  auto in_chain = key.found_surs(surs, false, messages_);
  if (!in_chain) return in_chain.error();
  if (*in_chain) return refuse();
  rt::KeepSelected keep(session_);
  const trans::Document& doc = state_.doc;
  long long number = 0;
  if (!doc.nrdo.try_int64(number)) return refuse();
  const Link source{lib::trimmed(doc.fetr), lib::trimmed(doc.fldo), number};
  int64_t copy = 0;
  {
    data::NetworkMark mark(status_, dpath_);
    if (!mark.take(kMark)) return refuse();
    auto lines =
        records_of(session_, tables_.lines_alias, tables_.tag, source, tables_.line_kind_width);
    if (!lines) return lines.error();
    if (lines->empty()) return refuse();
    auto headers = records_of(session_, tables_.header_alias, tables_.tag, source, 2);
    if (!headers) return headers.error();
    if (headers->empty()) return refuse();

    const rt::Decimal entered = doc.nrdo;
    auto next = numbering_.next_free();
    state_.doc.nrdo = entered;
    if (!next) return next.error();
    long long n = 0;
    if (!next->try_int64(n)) return refuse();
    copy = n;

    Written written(session_);
    auto step = [&](std::string_view what) { return fault ? fault(what) : rt::Status::ok(); };
    rt::NameValues header = headers->front();
    set_field(header, "nrdo", rt::Value::numeric(copy));
    set_field(header, "surs", rt::Value::numeric(surs));
    rt::Status st = written.insert(tables_.header_alias, header);
    if (st.is_ok()) st = step("header");
    for (rt::NameValues& line : *lines) {
      if (!st.is_ok()) break;
      set_field(line, "nrdo", rt::Value::numeric(copy));
      st = written.insert(tables_.lines_alias, line);
      if (st.is_ok()) st = step("line");
    }
    if (!st.is_ok()) return refuse();
    state_.doc.nrdo = rt::Decimal(copy);
    st = numbering_.actnrmx();
    state_.doc.nrdo = entered;
    if (!st.is_ok()) return refuse();
    written.keep();
    host.open_document(source.fd, copy);
  }
  messages_.ww(0.5, kDone);
  return std::optional<int64_t>(copy);
}

}  // namespace flows
