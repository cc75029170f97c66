/*
 * Checks proposed transfer lines, lets the user correct their quantities and writes the accepted
 * ones as a transfer linked to its source. Each action word selects one path: the browse followed
 * by a check, the linking alone, or a check followed by the writing. The check leaves its summary
 * in the shared memory, and the next opening of the browse reads it to decide whether to mark rows
 * and where to stand. Flags and deletion marks in the work table carry the user's corrections from
 * the browse to the writing.
 */
#include "flows/traut_programs/tsts.h"

#include <fmt/format.h>

#include <functional>

#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {

namespace {

// Longer text is cut to the width, and an odd spare space goes to the right: "art.nedef[12]" has
// 13 characters, so a width of 42 leaves 29 spaces, 14 before and 15 after.
std::string centred(const std::string& s, size_t width) {
  if (s.size() >= width) return s.substr(0, width);
  const size_t left = (width - s.size()) / 2;
  return std::string(left, ' ') + s + std::string(width - s.size() - left, ' ');
}

// Calls `body` on every record of the area by number; the area stands where it stood after.
rt::Status each_record(rt::WorkArea& a, const std::function<rt::Status(int32_t)>& body) {
  // The position is saved before the loop because both the loop and the body may move the pointer.
  // The record count is also taken once, so rows added by the body are not visited. An error
  // returns at once, without restoring the position.
  const bool eof = a.eof();
  const int32_t at = a.recno();
  const uint32_t n = a.reccount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (auto st = a.go(static_cast<int32_t>(r)); !st) return st;
    if (auto st = body(static_cast<int32_t>(r)); !st) return st;
  }
  // A saved position that is no longer a valid record number is treated like end of file.
  if (eof || at <= 0 || static_cast<uint32_t>(at) > n) return a.go_eof();
  return a.go(at);
}

// A flag of traut written in the field's own type (logical, or 1 / 0).
rt::Status set_flag(rt::WorkArea& a, std::string_view field, bool on) {
  // A query may leave the flag column out; the flag is then simply not kept and the caller carries
  // on.
  if (!a.field_index(field)) return {};
  auto v = a.value(field);
  if (!v) return v.error();
  const rt::Value flag =
      v->type() == rt::Type::Logical ? rt::Value::logical(on) : rt::Value::numeric(on ? 1 : 0);
  return a.replace({{std::string(field), flag}});
}

std::string error_msg(const rt::Error& e) { return e.message; }

}  // namespace

std::string cerr_item(std::string_view text, std::string_view name, long long count) {
  // Five digits are the limit: 99999 is printed as it is, 100000 becomes "*****".
  std::string n = std::to_string(count);
  if (n.size() > 5) n = "*****";
  // Only the existing text is trimmed, so an item added to an empty summary starts with a space,
  // which detaliiok trims at the end.
  return lib::trimmed(text) + " " + std::string(name) + "=" + n;
}

// --- the check browse ---

TstsBrowse::TstsBrowse(rt::Session& session, TstsMemory& memory, std::string traut)
    : s_(session), m_(memory), traut_(std::move(traut)) {}

const std::vector<TrautColumn>& TstsBrowse::columns() {
  static const std::vector<TrautColumn> c = {
      {"err", "err", false, 1, ""},          {"dema", "Denumire", false, 10, ""},
      {"cath", "Caract", false, 10, ""},     {"cant", "Cantitate", true, 10, "CANTV"},
      {"stoc", "Stoc", false, 10, ""},       {"prun", "PretGest", false, 10, ""},
      {"prun_", "PretVechi", false, 10, ""}, {"schpret", "schpret", false, 1, ""},
      {"prva", "PretVa", false, 10, ""},     {"lopa", "LocPas", false, 10, ""},
  };
  return c;
}

// An uneventful check stores 42 spaces, not an empty string, hence the trim. Deleted rows or
// changed prices alone also count as something found, even though they do not block the writing.
bool TstsBrowse::checked_something() const { return !lib::trimmed(m_.deterr).empty(); }

// Moves the table to the given record and leaves it there.
rt::Result<bool> TstsBrowse::in_error_or_changed(int32_t recno) const {
  auto a = traut_area(s_, traut_);
  if (!a) return a.error();
  if (auto st = (*a)->go(recno); !st) return st.error();
  return traut_logical(**a, "err") || traut_logical(**a, "chnged");
}

rt::Status TstsBrowse::open() {
  auto a = traut_area(s_, traut_);
  if (!a) return a.error();
  ctrl_k_ = false;
  // Record numbers start at 1, so 0 can mean that no row is current; if the search below finds
  // none, the test at the end falls back to the first row.
  current_ = 0;
  if (!checked_something()) {
    title_ = std::string(kTstsIesire) + std::string(kTstsTitleEnd);
  } else {
    if (auto st = each_record(**a,
                              [&](int32_t r) -> rt::Status {
                                if (!traut_logical(**a, "err")) return {};
                                return (*a)->delete_records(rt::Scope::record(r));
                              });
        !st)
      return st;
    ctrl_k_ = true;
    title_ = std::string(kTstsEroriTitle) + std::string(kTstsTitleEnd);
    auto shown = rows();
    if (!shown) return shown.error();
    for (int32_t r : *shown) {
      auto hit = in_error_or_changed(r);
      if (!hit) return hit.error();
      if (*hit) {
        current_ = r;
        break;
      }
    }
  }
  if (current_ == 0) return first();
  return {};
}

rt::Result<std::vector<int32_t>> TstsBrowse::rows() const {
  auto a = traut_area(s_, traut_);
  if (!a) return a.error();
  std::vector<int32_t> out;
  if (auto st = each_record(**a,
                            [&](int32_t r) -> rt::Status {
                              // The flags are read from the row each_record has just moved to, so
                              // this must stay inside the callback.
                              if (!m_.erronly || traut_logical(**a, "err") ||
                                  traut_logical(**a, "chnged"))
                                out.push_back(r);
                              return {};
                            });
      !st)
    return st.error();
  return out;
}

rt::Status TstsBrowse::next_error() {
  auto shown = rows();
  if (!shown) return shown.error();
  for (int32_t r : *shown) {
    // Rows come in ascending record number, so this comparison is enough to look only forward, and
    // a current row of 0 starts the search at the beginning.
    if (r <= current_) continue;
    auto hit = in_error_or_changed(r);
    if (!hit) return hit.error();
    if (*hit) {
      current_ = r;
      return {};
    }
  }
  return {};
}

rt::Status TstsBrowse::first() {
  auto shown = rows();
  if (!shown) return shown.error();
  current_ = shown->empty() ? 0 : shown->front();
  return {};
}

rt::Status TstsBrowse::last() {
  auto shown = rows();
  if (!shown) return shown.error();
  current_ = shown->empty() ? 0 : shown->back();
  return {};
}

rt::Status TstsBrowse::toggle() {
  m_.erronly = !m_.erronly;
  // The filter has just changed and the old current row may no longer be shown, so the position is
  // taken again from the new row list.
  if (auto st = first(); !st) return st;
  if (m_.erronly || !checked_something() || current_ == 0) return {};
  auto hit = in_error_or_changed(current_);
  if (!hit) return hit.error();
  // The first row is kept when it is itself a hit, because next_error looks only past the current
  // row.
  return *hit ? rt::Status{} : next_error();
}

rt::Status TstsBrowse::cantv(int32_t recno, const rt::Decimal& cant) {
  auto a = traut_area(s_, traut_);
  if (!a) return a.error();
  if (auto st = (*a)->go(recno); !st) return st;
  if (auto st = (*a)->replace({{"cant", rt::Value::numeric(cant)}}); !st) return st;
  // A quantity equal to the stock is accepted: with a stock of 10, typing 12 sets err and deletes
  // the row, and typing 10 afterwards clears err and recalls it. A table without a stock column
  // reads as 0, so any positive quantity is then an error.
  const bool err = traut_number(**a, "stoc") < cant;
  if (auto st = set_flag(**a, "err", err); !st) return st;
  // Set for good quantities too, so that a corrected row stays visible while only rows in error or
  // changed are shown.
  if (auto st = set_flag(**a, "chnged", true); !st) return st;
  return err ? (*a)->delete_records(rt::Scope::record(recno))
             : (*a)->recall(rt::Scope::record(recno));
}

// --- the program ---

TstsProgram::TstsProgram(TstsDeps deps)
    : d_(std::move(deps)), memory_(d_.memory ? d_.memory : std::make_shared<TstsMemory>()) {}

rt::Result<bool> TstsProgram::detaliiok(trans::AutoDocContext& ctx, bool check) {
  rt::KeepSelected keep(ctx.session());
  TstsWindows& w = d_.windows ? *d_.windows : none_;
  lib::Messages& m = ctx.messages();
  auto a = traut_area(ctx.session(), d_.traut);
  if (!a) return a.error();
  std::vector<int32_t> nedef, stneg;
  long long sterse = 0, pret1 = 0;
  if (auto st = each_record(**a,
                            [&](int32_t r) -> rt::Status {
                              const bool gone = (*a)->deleted();
                              if (gone) ++sterse;
                              // Deleted rows are left out of the two lists because they will not
                              // be written, but they still count towards the changed prices below.
                              if (!gone && traut_number(**a, "artnr").is_zero()) nedef.push_back(r);
                              if (!gone && traut_number(**a, "stoc") < traut_number(**a, "cant"))
                                stneg.push_back(r);
                              if (traut_logical(**a, "schpret")) ++pret1;
                              return {};
                            });
      !st)
    return st.error();
  std::string deterr;
  if (!nedef.empty()) {
    if (!check) w.list(kTstsArtNedef, kTstsArtNedefRows, nedef);
    deterr += fmt::format(" art.nedef[{}]", nedef.size());
  }
  if (!stneg.empty()) {
    if (!check) w.list(kTstsStocNegativ, kTstsStocNegativRows, stneg);
    deterr = cerr_item(deterr, "stneg", static_cast<long long>(stneg.size()));
  }
  if (sterse > 0) {
    m.ww(1, fmt::format("Exista {} pozitii sterse", sterse));
    deterr = cerr_item(deterr, "sterse", sterse);
  }
  if (pret1 > 0) {
    m.ww(1, fmt::format("Exista {} preturi schimbate", pret1));
    deterr = cerr_item(deterr, "pret1", pret1);
  }
  if (!check && !nedef.empty()) m.ww(-1, kTstsExistaErori);
  // Two rows without an article, one above its stock and three deleted give "art.nedef[2] stneg=1
  // sterse=3", 29 characters before centring.
  memory_->deterr = centred(lib::trimmed(deterr), kDeterrWidth);
  w.refresh(memory_->deterr);
  // Rows without an article are the only finding that blocks; the others are reported and let
  // through.
  return nedef.empty();
}

rt::Result<Link> TstsProgram::first_source(trans::AutoDocContext& ctx) {
  auto a = traut_area(ctx.session(), d_.traut);
  if (!a) return a.error();
  if (auto st = (*a)->go_top(); !st) return st.error();
  // An empty table gives a blank link, for which link_chain skips the source and links only the
  // document to itself.
  if ((*a)->eof()) return Link{};
  return Link{lib::trimmed(traut_text(**a, "ft1")), lib::trimmed(traut_text(**a, "fd1")),
              traut_number(**a, "nd1").round(0).to_int64()};
}

// Without a chain source, or when the transfer has no header yet, this succeeds and leaves the
// note alone.
rt::Status TstsProgram::updfsd(trans::AutoDocContext& ctx, const Link& source) {
  if (!d_.chain) return {};
  auto found = link_chain(*d_.chain, source, ctx.state());
  if (!found) return found.error();
  if (!*found) return {};
  trans::State& st = ctx.state();
  std::string note = lib::trimmed(st.doc.nota);
  // Source AA number 1 on an empty note gives " cf.AA-1"; a cumulated batch then adding number 2
  // gives "cf.AA-1, 2".
  note += ctx.cumuldoc ? std::string(", ") : " cf." + source.fd + "-";
  note += std::to_string(source.nd);
  if (auto s = d_.chain->set_note(entry_link(st), note); !s) return s;
  // The entry's note changes only once the stored header has accepted it, so a failure leaves the
  // two as they were.
  st.doc.nota = note;
  memory_->generaltnota = true;
  return {};
}

rt::Result<RowsWritten> TstsProgram::urm(trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(ctx.session());
  trans::State& st = ctx.state();
  // Only a cumulated batch links here; otherwise the link comes from the "addfsd2" action.
  if (ctx.cumuldoc) {
    auto source = first_source(ctx);
    if (!source) return source.error();
    if (auto s = updfsd(ctx, *source); !s) return s.error();
  }
  auto a = traut_area(ctx.session(), d_.traut);
  if (!a) return a.error();
  const bool tsc = st.doc.tsc2;
  auto take = [tsc](const rt::WorkArea& t, trans::State& s) -> rt::Result<bool> {
    const rt::Decimal cant = traut_number(t, "cant");
    // Returning before the line is touched keeps a zero quantity out of the totals as well as out
    // of the document.
    if (cant.is_zero()) return false;
    trans::Line& l = s.line;
    // The entry line is reused for every row, so it is reset first to keep values of the previous
    // row out of fields not set below.
    l = trans::Line{};
    l.artnr = traut_number(t, "artnr");
    // Padding before the cut makes the place type exactly two characters: "c" becomes "c " and an
    // absent one two spaces.
    l.tl = (traut_text(t, "tl") + "  ").substr(0, 2);
    l.lp = traut_number(t, "lp");
    l.prun = traut_number(t, "prun");
    l.lot = traut_text(t, "lot");
    l.cant = cant;
    l.prva = traut_number(t, "prva");
    l.tva = traut_number(t, "tva");
    // The document's source place follows each row, since rows may leave from different places.
    s.doc.surs = l.lp;
    s.doc.td = tsc ? "c " : "  ";
    return true;
  };
  lib::Messages& m = ctx.messages();
  auto written = write_rows(ctx, **a, take, {}, [&m](int32_t recno, uint32_t count) {
    m.ww(1, fmt::format("{}/{}", recno, count));
  });
  // Comes before the result is tested so that it also runs when the walk failed.
  m.ww(0);
  if (!written) return written.error();
  // Refused lines do not prevent this; only an error that stopped the walk does.
  ctx.ok = true;
  return written;
}

trans::AutoResult TstsProgram::action(std::string_view action, trans::AutoDocContext& ctx) {
  rt::KeepSelected keep(ctx.session());
  std::string act = rt::ascii_lower(lib::trimmed(action));
  if (act.empty()) act = "urm";
  TstsWindows& w = d_.windows ? *d_.windows : none_;
  if (act == "detalii") {
    TstsBrowse b(ctx.session(), *memory_, d_.traut);
    if (auto st = b.open(); !st) return {false, error_msg(st.error())};
    w.browse(b);
    // Checked again after the browse, because typed quantities and deletion marks have made the
    // earlier summary out of date.
    auto ok = detaliiok(ctx, true);
    if (!ok) return {false, error_msg(ok.error())};
    return {};
  }
  if (act == "addfsd2") {
    auto source = first_source(ctx);
    if (!source) return {false, error_msg(source.error())};
    if (auto st = updfsd(ctx, *source); !st) return {false, error_msg(st.error())};
    return {};
  }
  if (act == "urm") {
    auto ok = detaliiok(ctx, false);
    if (!ok) return {false, error_msg(ok.error())};
    if (*ok) {
      auto written = urm(ctx);
      if (!written) return {false, error_msg(written.error())};
    }
    // These two window calls follow a blocked check as well as a completed writing; only an error
    // returns before them.
    w.total_line(trans::wtrana_cleartotal());
    w.number_check(kTstsName);
    return {*ok, {}};
  }
  // "sel", "addfsd1" and any other word: nothing to do.
  return {};
}

}  // namespace flows
