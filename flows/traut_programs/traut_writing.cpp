/*
 * Reads typed values from the current row of a work table, turns its rows into saved document
 * lines and links documents into chains. The readers go through one lookup that treats absent and
 * null alike, so callers need no checks of their own. The row walk hands the shared entry state to
 * a callback, saves through the context and tallies the outcome, while linking and positioning
 * identify the document by the kind, form and number in that same state.
 */
#include "flows/traut_programs/traut_writing.h"

#include <fmt/format.h>

#include "data/documents/keys.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/document/kinds.h"

namespace flows {

namespace {

// The field lookup comes first so that an absent column gives nothing instead of reaching the
// read; a failed read and a null also end as nothing.
std::optional<rt::Value> cell(const rt::WorkArea& traut, std::string_view field) {
  if (!traut.field_index(field)) return std::nullopt;
  auto v = traut.value(field);
  if (!v || v->is_null()) return std::nullopt;
  return *v;
}

}  // namespace

rt::Decimal traut_number(const rt::WorkArea& traut, std::string_view field) {
  auto v = cell(traut, field);
  return v && v->is_number() ? v->number() : rt::Decimal();
}

std::string traut_text(const rt::WorkArea& traut, std::string_view field) {
  auto v = cell(traut, field);
  return v && v->is_text() ? v->text() : std::string();
}

bool traut_logical(const rt::WorkArea& traut, std::string_view field) {
  auto v = cell(traut, field);
  if (!v) return false;
  if (v->type() == rt::Type::Logical) return v->logical();
  // A query may give a flag as a number.
  return v->is_number() && !v->number().is_zero();
}

rt::Result<rt::WorkArea*> traut_area(rt::Session& session, std::string_view alias) {
  rt::WorkArea* w = session.area(alias);
  if (!w)
    return rt::Error(rt::err::kNoTableInUse, fmt::format("Tabela {} nu este deschisa", alias));
  return w;
}

rt::Result<RowsWritten> write_rows(trans::AutoDocContext& ctx, rt::WorkArea& traut,
                                   const TakeRow& take, const AfterLine& written,
                                   const RowProgress& progress) {
  RowsWritten out;
  trans::State& state = ctx.state();
  if (auto st = traut.go_top(); !st) return st.error();
  while (!traut.eof()) {
    if (!traut.deleted()) {
      auto taken = take(traut, state);
      if (!taken) return taken.error();
      if (*taken) {
        ++out.total;
        if (progress) progress(traut.recno(), traut.reccount());
        const int32_t at = traut.recno();
        // A refusal is an ordinary result here and the walk goes on, whereas an error from take,
        // from written or from moving the pointer ends it at once, with earlier lines already
        // saved and no counts returned.
        const trans::LineResult r = ctx.save();
        // The writer may have moved other tables' pointers, never traut's row: stand on it.
        if (auto st = traut.go(at); !st) return st.error();
        if (r.written) {
          ++out.written;
          if (written) {
            if (auto st = written(traut); !st) return st.error();
          }
        } else {
          ++out.refused;
          // Later refusals fill this only while it is still empty, so the message quotes one
          // reason however many lines were refused.
          if (out.first_reason.empty()) out.first_reason = r.message;
        }
      }
    }
    if (auto st = traut.skip(1); !st) return st.error();
  }
  if (out.refused > 0) {
    ctx.messages().ww(-1,
                      fmt::format("{}{} din {}{}", kPozitiiNeinregistrate, out.refused, out.total,
                                  out.first_reason.empty() ? "" : " (" + out.first_reason + ")"));
  }
  return out;
}

Link entry_link(const trans::State& state) {
  return Link{lib::trimmed(state.doc.fetr), lib::trimmed(state.doc.fldo),
              state.doc.nrdo.round(0).to_int64()};
}

// The answer concerns the entry document's header alone: the source may already have been linked
// when false is returned.
rt::Result<bool> link_chain(ChainSource& chain, const Link& source, trans::State& state) {
  const Link doc = entry_link(state);
  if (!source.blank()) {
    auto has = chain.link_of(source);
    if (!has) return has.error();
    if (*has) {
      if (auto st = chain.set_link(source, doc); !st) return st.error();
    }
  }
  auto own = chain.link_of(doc);
  if (!own) return own.error();
  if (!*own) return false;
  if (auto st = chain.set_link(doc, doc); !st) return st.error();
  state.doc.ft = doc.ft;
  state.doc.fd = doc.fd;
  state.doc.nd = rt::Decimal(doc.nd);
  return true;
}

rt::Status position_lines(rt::Session& session, const trans::State& state,
                          const std::string& line_alias, const std::string& line_tag) {
  rt::WorkArea* tran = session.area(line_alias);
  // Without an open line table there is nothing to position, and that counts as success.
  if (!tran) return {};
  const std::string kind = rt::ascii_lower(lib::trimmed(state.doc.fetr));
  auto halves = trans::transfer_halves(kind, state.doc.tspret);
  // A transfer is looked up under the kind of its issuing half, any other document under its own
  // kind.
  auto key = data::doc_key(halves ? halves->issuing : kind, state.doc.fldo, state.doc.nrdo, 3);
  if (!key) return key.error();
  if (auto st = tran->set_order(line_tag); !st) return st;
  // Only a failing seek is an error; a document without lines still gives success.
  auto found = tran->seek(rt::Value::character(*key));
  if (!found) return found.error();
  return {};
}

}  // namespace flows
