/*
 * Looks up a row of the print configuration by form and type, and derives the report name and
 * options from it. `rdrepopp` and `SETREPOF` both go through `row`, which walks the open table and
 * then puts its position back. `SETREPOF` passes the row's report through `REPOF1` as the last
 * step.
 */
#include "transactions/form/print_config.h"

#include <fmt/format.h>

#include "lib/values/text_helpers.h"
#include "transactions/document_writer/area_place.h"

namespace trans {
namespace {

using lib::trimmed;

// Digits and signs are passed over, but at least one capital is required: "F1" gives true, while
// "12" and an empty text give false.
bool all_capitals(std::string_view s) {
  bool any = false;
  for (char c : s) {
    if (c >= 'a' && c <= 'z') return false;
    if (c >= 'A' && c <= 'Z') any = true;
  }
  return any;
}

}  // namespace

rt::Result<std::optional<PrintConfig::Row>> PrintConfig::row(std::string_view form,
                                                             std::string_view type) {
  rt::WorkArea* a = session_.area(alias_);
  if (!a)
    return rt::Error(rt::err::kNoTableInUse,
                     fmt::format("The print configuration {} is not open", alias_));
  // The walk below moves the record pointer of an area that other code may be using, so its place
  // is kept first.
  const int32_t here = place_of(*a);
  const std::string f = trimmed(form), t = trimmed(type);
  std::optional<Row> found;
  // The walk is a lambda so that its early error returns still lead to `go_back` below.
  rt::Status walked = [&]() -> rt::Status {
    const uint32_t n = a->reccount();
    // Stops at the first match in record number order; a later duplicate of the same form and type
    // is not reached.
    for (uint32_t r = 1; r <= n && !found; ++r) {
      if (auto st = a->go(static_cast<int32_t>(r)); !st) return st;
      if (a->deleted()) continue;
      auto fl = a->value("fldo");
      auto tp = a->value("tipd");
      if (!fl) return fl.error();
      if (!tp) return tp.error();
      if (!fl->is_text() || !tp->is_text()) continue;
      if (trimmed(fl->text()) != f || trimmed(tp->text()) != t) continue;
      Row out;
      auto rf = a->value("rfile");
      auto pp = a->value("pp");
      auto fm = a->value("format");
      auto co = a->value("contract");
      auto du = a->value("duplex");
      // Each result is checked before the lines below dereference it.
      for (const auto* v : {&rf, &pp, &fm, &co, &du}) {
        if (!*v) return v->error();
      }
      if (rf->is_text()) out.rfile = trimmed(rf->text());
      if (pp->is_text()) out.pp = trimmed(pp->text());
      // A null or non-numeric `format` leaves the default 0, which is a valid row without the "_1"
      // ending.
      if (fm->is_number() && !fm->is_null()) out.format = static_cast<int>(fm->number().to_int64());
      out.contract = co->type() == rt::Type::Logical && !co->is_null() && co->logical();
      out.duplex = du->type() == rt::Type::Logical && !du->is_null() && du->logical();
      found = out;
    }
    return {};
  }();
  go_back(*a, here);
  if (!walked) return walked.error();
  return found;
}

rt::Result<std::string> PrintConfig::rdrepopp(std::string_view form, std::string_view type) {
  auto r = row(form, type);
  if (!r) return r.error();
  return *r ? (*r)->pp : std::string();
}

std::string PrintConfig::REPOF1(std::string_view report, std::string_view form, int format) const {
  std::string out = trimmed(report);
  if (!windowed_ || !all_capitals(trimmed(form))) return out;
  // The old ending goes first, so "lisav_1" with format 1 stays "lisav_1" and does not grow to
  // "lisav_1_1".
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "_1") == 0) out.resize(out.size() - 2);
  if (format == 1) out += "_1";
  return out;
}

rt::Result<ReportForm> PrintConfig::SETREPOF(std::string_view form, std::string_view type, bool raw,
                                             ReportForm current) {
  auto r = row(form, type);
  if (!r) return r.error();
  if (!*r) {
    current.repof.clear();
    return current;
  }
  const Row& x = **r;
  ReportForm out;
  out.format = x.format;
  out.contract = x.contract;
  out.duplex = x.duplex;
  std::string report = x.rfile;
  const std::string f = trimmed(form);
  // Runs before `REPOF1`: for "FA" with format 1, "lisfvx" becomes "lisfv" and then "lisfv_1".
  if (!raw && (f == "FA" || f == "fa")) report = report == "lisfvm" ? "lisfvm" : "lisfv";
  out.repof = REPOF1(report, form, x.format);
  return out;
}

}  // namespace trans
