#include "flows/duplicate.h"

#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_mark.h"
#include "flows/doc_records.h"
#include "flows/written_records.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {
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

    WrittenRecords written(session_);
    auto step = [&](std::string_view what) { return fault ? fault(what) : rt::Status::ok(); };
    rt::NameValues header = headers->front();
    // An offer outside any chain becomes its chain's key, and the copy joins that chain.
    bool unlinked = true;
    for (const auto& [name, v] : header) {
      if (rt::ascii_iequal(name, "ft") && v.is_text() && !lib::trimmed(v.text()).empty())
        unlinked = false;
    }
    set_field(header, "nrdo", rt::Value::numeric(copy));
    set_field(header, "surs", rt::Value::numeric(surs));
    if (unlinked) {
      set_field(header, "ft", rt::Value::character(source.ft));
      set_field(header, "fd", rt::Value::character(source.fd));
      set_field(header, "nd", rt::Value::numeric(source.nd));
    }
    rt::Status st = written.insert(tables_.header_alias, header);
    if (st.is_ok()) st = step("header");
    for (rt::NameValues& line : *lines) {
      if (!st.is_ok()) break;
      set_field(line, "nrdo", rt::Value::numeric(copy));
      st = written.insert(tables_.lines_alias, line);
      if (st.is_ok()) st = step("line");
    }
    if (st.is_ok() && unlinked) st = key.source().set_link(source, source);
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
