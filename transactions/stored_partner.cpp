/*
 * Fills in the partner's name, and for clients the client code, on the header held in the state.
 * The marks are set first from the partner type; the document kind and those marks then choose one
 * nomenclature, which is searched by the stored code. Three small lambdas do the search for
 * clients, suppliers and places, sharing the document and the fiscal code that is returned. A
 * partner that is not found is no error, while a failing table operation is.
 */
#include "transactions/stored_partner.h"

#include <optional>

#include "lib/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "transactions/header_fields.h"
#include "transactions/kind_set.h"
#include "transactions/prices.h"
#include "transactions/table_locks.h"

namespace trans {
namespace {

// Blank for a field the table does not have, a null, a failed read or a value that is not text, so
// callers need no checks of their own.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return {};
  auto v = a.value(field);
  if (!v || v->is_null() || !v->is_text()) return {};
  return lib::trimmed(v->text());
}

// The numeric twin of text_of: 0 wherever there is no number to read.
rt::Decimal number_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return 0;
  auto v = a.value(field);
  if (!v || v->is_null() || !v->is_number()) return 0;
  return v->number();
}

// The row of `alias` whose `field` is `code`: sought by the tag of that field, or walked in
// record order where the table has no such tag (a view's result set). Null when the table is
// not open or has no such row (its pointer then goes back where it was).
rt::Result<rt::WorkArea*> row_of(rt::Session& session, const std::string& alias, const char* tag,
                                 const char* field, const rt::Decimal& code) {
  rt::WorkArea* a = session.area(alias);
  if (!a || !a->field_index(field)) return static_cast<rt::WorkArea*>(nullptr);
  // Remembered before the search moves the pointer, for the way back when nothing is found.
  const int32_t recno = a->recno();
  bool found = false;
  {
    // Scoped to this block, so the search order is given up before the pointer is put back below.
    KeepOrder keep(*a);
    if (a->set_order(tag).is_ok()) {
      auto hit = a->seek(rt::Value::numeric(code));
      if (!hit) return hit.error();
      found = *hit;
    } else {
      // No such tag: the order is switched off and the rows are compared one by one from the top,
      // passing over deleted ones.
      if (auto st = a->set_order(""); !st.is_ok()) return st.error();
      if (auto st = a->go_top(); !st.is_ok()) return st.error();
      while (!found && !a->eof()) {
        found = !a->deleted() && number_of(*a, field) == code;
        if (!found) {
          if (auto st = a->skip(); !st.is_ok()) return st.error();
        }
      }
    }
  }
  if (found) return a;
  // With no earlier record there is nowhere to return to. A failed return is ignored, since the
  // answer is "not found" either way.
  if (recno > 0) (void)a->go(recno);
  return static_cast<rt::WorkArea*>(nullptr);
}

}  // namespace

rt::Result<std::string> stored_partner(rt::Session& session, State& state,
                                       const PickerAliases& al) {
  rt::KeepSelected keep(session);
  // Has to come before the branches below, which read the marks `ptstoc`, `tsc1`, `tsc2` and
  // `tsf`.
  scatm(state);
  Document& d = state.doc;
  std::string codf;
  // A client (by its code, or a dealer by its location code) into `name`, with its code.
  const auto client = [&](const std::string& alias, const char* tag, const char* field,
                          const rt::Decimal& code, std::string& name) -> rt::Status {
    // Name and code are emptied before the search, so a missing client cannot leave those of an
    // earlier document behind.
    name.clear();
    d.ccod = 0;
    auto row = row_of(session, alias, tag, field, code);
    if (!row) return row.error();
    if (!*row) return {};
    name = text_of(**row, "denu");
    d.ccod = number_of(**row, "codi");
    codf = text_of(**row, "codf");
    return {};
  };
  const auto supplier = [&](const rt::Decimal& code, std::string& name) -> rt::Status {
    name.clear();
    auto row = row_of(session, al.fur, "codi", "codi", code);
    if (!row) return row.error();
    if (!*row) return {};
    name = text_of(**row, "denu");
    codf = text_of(**row, "codf");
    return {};
  };
  const auto place = [&](const std::string& alias, const char* tag, const char* field,
                         const char* name_field, const rt::Decimal& code,
                         std::string& name) -> rt::Status {
    name.clear();
    auto row = row_of(session, alias, tag, field, code);
    if (!row) return row.error();
    if (*row) name = text_of(**row, name_field);
    return {};
  };

  rt::Status st;
  const std::string& ft = d.fetr;
  if (is_kind(ft, {"va", "vr", "cc"})) {
    // A document for stock has no client to look up: the name is a fixed text and the code 0.
    if (d.ptstoc) {
      d.bene = std::string(kPentruStoc);
      d.ccod = 0;
    } else {
      st = client(al.cli, "codi", "codi", d.dest, d.bene);
    }
  } else if (is_kind(ft, {"re", "rp", "cf", "fc", "rx"})) {
    st = supplier(d.surs, d.furn);
  } else if (is_kind(ft, {"to"})) {
    if (d.tsc1) {
      st = client(al.cli, "codi", "codi", d.dest, d.lopae);
    } else {
      // The place search does not touch `ccod`, so it is zeroed here; the client search sets it
      // itself.
      d.ccod = 0;
      st = place(al.lopae, "lp", "lp", "lopa", d.dest, d.lopae);
    }
  } else if (is_kind(ft, {"ts", "tr"})) {
    if (d.tsc2) {
      st = client(al.dcli, "dcod", "dcod", d.dest, d.lopad);
    } else {
      d.ccod = 0;
      st = place(al.lopa, "lp", "lp", "lopa", d.dest, d.lopad);
    }
  } else if (is_kind(ft, {"ti"})) {
    // The partner is looked up by `surs` here, unlike "to", "ts" and "tr", which use `dest`.
    st = d.tsf ? supplier(d.surs, d.lopae) : place(al.lopae, "lp", "lp", "lopa", d.surs, d.lopae);
  } else if (is_kind(ft, {"co"})) {
    st = place(al.scoco, "codi", "codi", "denu", d.dest, d.cdenu);
  }
  if (!st) return st.error();
  return codf;
}

}  // namespace trans
