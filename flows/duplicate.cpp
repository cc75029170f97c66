/*
 * Copies the offer in state_.doc, header and lines, through the store in store_. run turns away
 * what it can before taking the network mark; under the mark it reads the offer, takes a number,
 * changes the fields that differ and passes everything to insert_document with a closing step. The
 * numbering works on state_.doc, so the document's number is put back after each use. A refusal
 * gives nullopt, while a failed read or numbering call gives its error.
 */
#include "flows/duplicate.h"

#include <vector>

#include "data/documents/keys.h"
#include "data/network/network_mark.h"
#include "flows/doc_records.h"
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
      tables_(std::move(tables)) {
  set_store(nullptr);
}

// The constructor calls this with null, so run has the local store unless another is set.
void Duplicate::set_store(std::unique_ptr<fccompar::ComparisonStore> store) {
  if (store) {
    store_ = std::move(store);
    return;
  }
  fccompar::ComparisonTables t;
  t.headers = tables_.header_alias;
  t.lines = tables_.lines_alias;
  t.tag = tables_.tag;
  store_ = fccompar::local_comparison_store(session_, t);
}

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
    auto lines = store_->lines(source);
    if (!lines) return lines.error();
    if (lines->empty()) return refuse();
    auto head = store_->header(source);
    if (!head) return head.error();
    if (!*head) return refuse();

    const rt::Decimal entered = doc.nrdo;
    auto next = numbering_.next_free();
    // Put back before the result is looked at, so the error path keeps the entered number too.
    state_.doc.nrdo = entered;
    if (!next) return next.error();
    long long n = 0;
    if (!next->try_int64(n)) return refuse();
    copy = n;

    rt::NameValues header = std::move(**head);
    // An offer outside any chain becomes its chain's key, and the copy joins that chain.
    bool unlinked = true;
    // Must run before ft is set below, or each offer would seem linked.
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
    for (rt::NameValues& line : *lines) set_field(line, "nrdo", rt::Value::numeric(copy));
    // Last, before the copy is kept: the offer's own link, then the kind's last number.
    auto finish = [&]() -> rt::Status {
      if (unlinked) {
        if (rt::Status st = key.source().set_link(source, source); !st.is_ok()) return st;
      }
      // actnrmx gets the copy's number through the document: for offer 1 copied as 2, nrdo is 2
      // during the call and 1 again after it, even on failure.
      state_.doc.nrdo = rt::Decimal(copy);
      rt::Status st = numbering_.actnrmx();
      state_.doc.nrdo = entered;
      return st;
    };
    if (!store_->insert_document(header, *lines, fault, finish).is_ok()) return refuse();
    host.open_document(source.fd, copy);
  }
  // The block above has ended, so the mark is not held while this message shows.
  messages_.ww(0.5, kDone);
  return std::optional<int64_t>(copy);
}

}  // namespace flows
