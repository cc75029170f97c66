/*
 * Proposes a sale document for the counted stock, lists the rows to count and books each count as
 * a stock change plus one document line. open() opens the tables and lets propose() fill doc_,
 * which the dialog's checks then edit. start() takes the network mark, builds rows_ through calc()
 * and lines_ through merge_lines(), and writes a new document's header. count() depends on both:
 * it takes a row by its index in rows_ and finds the row's line in lines_ by stock key. finish()
 * comes last, releasing the mark and closing the tables.
 */
#include "stockreports/inventory_entry/inventory_entry.h"

#include <algorithm>
#include <map>

#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/value/ascii.h"
#include "runtime/value/format.h"
#include "transactions/document/document_state.h"
#include "transactions/document_writer/header_writer.h"
#include "transactions/document_writer/numbering.h"

namespace stock {

namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// Gives an empty string for a value that is absent or not text, so callers can compare and build
// keys without a test of their own.
std::string text(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->is_text() ? v->text() : std::string();
}
// A null or non-numeric value counts as zero, so a blank quantity adds nothing to a sum.
rt::Decimal number(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->is_number() && !v->is_null() ? v->number() : rt::Decimal(0);
}
rt::Date date(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  return v && v->type() == rt::Type::Date ? v->date() : rt::Date();
}

// Walks every live record of `a` in record order.
rt::Status each(rt::WorkArea& a, const std::function<rt::Status()>& body) {
  // The record count is read once, so records appended by `body` are not visited. Each step goes
  // to its record by number, so `body` may move the record pointer; the first error ends the walk.
  const uint32_t n = a.reccount();
  for (uint32_t r = 1; r <= n; ++r) {
    if (auto s = a.go(static_cast<int32_t>(r)); !s) return s;
    if (a.deleted()) continue;
    if (auto s = body(); !s) return s;
  }
  return {};
}

// Goes through the first of the month, so month lengths need no table: a day in February leads to
// 1 March, and one day back is the 28th or the 29th.
rt::Date last_day_of_month(rt::Date d) {
  const rt::Date first = *rt::Date::from_ymd(d.year(), d.month(), 1);
  return first.plus_months(1).plus_days(-1);
}

std::string dmy4(rt::Date d) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d.%02d.%04d", d.day(), d.month(), d.year());
  return b;
}

}  // namespace

InventoryEntry::InventoryEntry(InventoryDeps deps) : d_(std::move(deps)) {}

InventoryEntry::~InventoryEntry() {
  // Releases the mark when finish() did not run, for instance after start() ended with an error.
  // finish() clears mark_held_, so the mark is not written twice.
  if (mark_held_ && d_.status) (void)d_.status->write(d_.dpath, "");
}

bool InventoryEntry::refused() {
  if (!d_.nwork && !d_.issqs) return false;
  d_.messages->ww(-1, kInventoryNetwork);
  return true;
}

rt::Status InventoryEntry::open_tables() {
  rt::Session& s = *d_.session;
  const std::pair<std::string, std::string> tables[] = {
      {d_.dpath + "fisdoc.dbf", "fisdoc"}, {d_.dpath + "tran.dbf", "tran"},
      {d_.dpath + "stoc.dbf", "stoc"},     {d_.dpath + "fismat.dbf", "fma"},
      {d_.dpath + "cli.dbf", "cli"},       {d_.kinds_path, "fetr"},
      {d_.dpath + "fur.dbf", "sfur"},      {d_.dpath + "lopa.dbf", "lopa"}};
  for (const auto& [path, alias] : tables) {
    // An area already open under this alias is closed first, so that the alias is free for this
    // entry's own table.
    if (s.area(alias)) (void)s.close(s.area(alias)->number());
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto a = s.use(path, o);
    if (!a) return a.error();
  }
  if (auto st = s.area("fisdoc")->set_order("ffn"); !st) return st;
  // The order matters: Numbering is given the state, and HeaderWriter is given both the state and
  // the numbering.
  state_ = std::make_unique<trans::State>();
  numbering_ = std::make_unique<trans::Numbering>(s, *d_.messages, *state_);
  writer_ = std::make_unique<trans::HeaderWriter>(
      s, *d_.messages, *state_, *numbering_,
      trans::HeaderSettings{.docuser = d_.docuser, .today = [t = d_.today] { return t; }});
  return {};
}

rt::Status InventoryEntry::open() {
  if (auto s = open_tables(); !s) return s;
  return propose();
}

// Finds the latest sale and the latest header date in one walk of fisdoc, then fills doc_ anew. It
// also serves etmk(), so whatever the user had typed in doc_ is replaced there too.
rt::Status InventoryEntry::propose() {
  d_.messages->ww(1, "Asteptati va rog..");
  rt::WorkArea& fd = *d_.session->area("fisdoc");
  // Without a single header, today stays as the earliest date that datav() accepts.
  dat2_ = d_.today;
  rt::Date latest, sale_date;
  // Minus one means that no sale has been met yet; the tests for zero or more below rely on it.
  rt::Decimal sale_nrdo(-1);
  std::string sale_fldo;
  std::map<std::string, rt::Decimal> highest;  // per sale form
  rt::Date sale_data;
  std::string sale_nota;
  bool any_header = false;
  if (auto st = each(fd,
                     [&]() -> rt::Status {
                       const std::string kind = trimmed(text(fd, "fetr"));
                       if (kind.empty() || rt::ascii_upper(kind) == kind) return {};  // removed
                       const rt::Date d = date(fd, "data");
                       if (!any_header || latest < d) latest = d;
                       any_header = true;
                       if (kind != "va") return {};
                       const std::string fldo = trimmed(text(fd, "fldo"));
                       const rt::Decimal nrdo = number(fd, "nrdo");
                       // The highest number is kept per form over all dates, because the latest
                       // sale need not bear it. With number 15 on an older sale and 12 on the
                       // latest, the next number is 16.
                       auto& h = highest[fldo];
                       if (h < nrdo) h = nrdo;
                       // The later date wins, and on the same date the higher number.
                       if (sale_nrdo < rt::Decimal(0) || sale_date < d ||
                           (d == sale_date && sale_nrdo < nrdo)) {
                         sale_date = d;
                         sale_nrdo = nrdo;
                         sale_fldo = fldo;
                         sale_nota = trimmed(text(fd, "nota"));
                       }
                       return {};
                     });
      !st)
    return st;
  if (any_header) dat2_ = latest;
  doc_ = InventoryDocument{};
  // The sale is continued only when it bears the latest date of all headers. Any header of another
  // kind with a later date leads to a new document instead.
  if (sale_nrdo >= rt::Decimal(0) && !(sale_date < dat2_)) {
    doc_.fldo = sale_fldo;
    doc_.nrdo = sale_nrdo;
    doc_.data = sale_date;
    doc_.nota = sale_nota;
    doc_.newd = false;
  } else {
    if (sale_nrdo >= rt::Decimal(0)) {
      doc_.fldo = sale_fldo;
      doc_.nrdo = highest[sale_fldo] + rt::Decimal(1);
    } else {
      doc_.fldo = "BO";
      doc_.nrdo = rt::Decimal(1);
    }
    // A new document is dated at the end of the current month, and its note repeats that date.
    doc_.data = last_day_of_month(d_.today);
    doc_.nota = std::string(kInventoryNote) + dmy4(doc_.data);
    // The first client, in name order, whose name begins with "VANZARI".
    rt::WorkArea& cli = *d_.session->area("cli");
    std::string best;
    if (auto st = each(cli,
                       [&]() -> rt::Status {
                         const std::string name = rt::ascii_upper(text(cli, "denu"));
                         if (name.starts_with("VANZARI") && (best.empty() || name < best)) {
                           best = name;
                           doc_.dest = number(cli, "codi");
                         }
                         return {};
                       });
        !st)
      return st;
  }
  // Remembers the proposed document, since etmk() lets an existing document through only when it
  // is this one.
  tku_fldo_ = doc_.fldo;
  tku_nrdo_ = doc_.nrdo;
  tku_exists_ = !doc_.newd;
  d_.messages->ww(0);
  return {};
}

std::vector<std::pair<std::string, std::string>> InventoryEntry::sale_forms() {
  std::vector<std::pair<std::string, std::string>> out;
  // Before the tables are opened, or after finish() closed them, the list is empty.
  rt::WorkArea* k = d_.session->area("fetr");
  if (!k) return out;
  (void)each(*k, [&]() -> rt::Status {
    if (trimmed(text(*k, "cdetr")) != "va") return {};
    const std::string code = trimmed(text(*k, "cdotr"));
    // A code that appears on several rows is listed once, with the name of its first row.
    for (const auto& f : out) {
      if (f.first == code) return {};
    }
    out.emplace_back(code, trimmed(text(*k, "dotr")));
    return {};
  });
  std::sort(out.begin(), out.end());
  return out;
}

// Decides whether the form and number now in doc_ may be used. A free number makes a new document,
// the proposed existing sale may be continued, and any other existing one is refused.
// `number_changed` tells which of the two fields to put back.
bool InventoryEntry::etmk(bool number_changed, const std::string& fldo_before,
                          const rt::Decimal& nrdo_before) {
  auto exists = numbering_->enrdo("va", doc_.fldo, doc_.nrdo);
  const bool found = exists && *exists;
  if (!found) {
    doc_.newd = true;
    return true;
  }
  if (tku_exists_ && doc_.fldo == tku_fldo_ && doc_.nrdo == tku_nrdo_) {
    doc_.newd = false;
    // Its date and note are taken over.
    (void)propose();
    return true;
  }
  d_.messages->ww(-1, kDocumentNotAllowed);
  if (number_changed)
    doc_.nrdo = nrdo_before;
  else
    doc_.fldo = fldo_before;
  return false;
}

bool InventoryEntry::fldov(const std::string& before) {
  // An unchanged value passes without a lookup, so leaving the field untouched neither shows a
  // message nor reloads the document.
  if (doc_.fldo == before) return true;
  return etmk(false, before, doc_.nrdo);
}

bool InventoryEntry::nrdov(const rt::Decimal& before) {
  if (doc_.nrdo == before) return true;
  return etmk(true, doc_.fldo, before);
}

bool InventoryEntry::datav(const rt::Date& before) {
  // Only a date before dat2_ is refused. dat2_ is the latest header date, so the document is not
  // placed before one already entered.
  if (!(doc_.data < dat2_)) return true;
  d_.messages->ww(-1, std::string(kDateAfter) + dat2_.dtoc(d_.session->settings()));
  doc_.data = before;
  return false;
}

// An entry holds the form in its first two characters and the range type after them. Only an entry
// with a blank type counts: for form "BO", the entry "BO" matches and "BOx" does not.
bool InventoryEntry::prices_with_vat() const {
  for (const std::string& f : d_.doctvm) {
    const std::string cod = trimmed(f.substr(0, std::min<size_t>(2, f.size())));
    const std::string t = f.size() > 2 ? trimmed(f.substr(2)) : std::string();
    if (cod == doc_.fldo && t.empty()) return true;
  }
  return false;
}

namespace {

// A stock key compared exactly.
std::string key_of(const rt::Decimal& artnr, const std::string& tl, const rt::Decimal& lp,
                   const rt::Decimal& prun, const std::string& lot, const rt::Decimal& prvp,
                   bool with_prvp) {
  // Texts are trimmed and numbers written with fixed decimals, so a stock row and a line with
  // different field widths still give the same key. calc(), merge_lines() and line_of() all depend
  // on this one format.
  std::string k = artnr.to_string(0) + "|" + trimmed(tl) + "|" + lp.to_string(0) + "|" +
                  prun.to_string(4) + "|" + trimmed(lot);
  if (with_prvp) k += "|" + prvp.to_string(4);
  return k;
}

// The sale price is read only when it belongs to the key. Otherwise rows that differ in nothing
// but that price share one key.
std::string row_key(const rt::WorkArea& a, bool with_prvp) {
  return key_of(number(a, "artnr"), text(a, "tl"), number(a, "lp"), number(a, "prun"),
                text(a, "lot"), with_prvp ? number(a, "prvp") : rt::Decimal(0), with_prvp);
}

// The kind is compared with its case, so a line that merge_lines() has set to "VA" no longer
// belongs to the document.
bool of_document(const rt::WorkArea& tran, const std::string& fldo, const rt::Decimal& nrdo) {
  return trimmed(text(tran, "fetr")) == "va" && trimmed(text(tran, "fldo")) == fldo &&
         number(tran, "nrdo") == nrdo;
}

}  // namespace

rt::Result<bool> InventoryEntry::start() {
  if (d_.status) {
    if (!d_.status->read(d_.dpath))
      return rt::Error(rt::err::kFileNotFound, "status: nu se poate citi");
    const data::StatusRecord& r = d_.status->last();
    // A mark left by this same station and user does not block, so an interrupted count can be
    // started again.
    const bool mine = r.statie == d_.status->me().statie && r.ecran == d_.status->me().usno;
    if (data::NetworkStatus::blocks(r) && !mine) {
      d_.messages->ww(-1, data::NetworkStatus::blocked_text(r));
      return false;
    }
    if (!d_.status->write(d_.dpath, kInventoryMark)) return false;
    mark_held_ = true;
  }
  // Every refusal after the mark was taken goes through here, so that other stations are not kept
  // waiting by a count that did not begin.
  auto refuse = [this](std::string msg) -> rt::Result<bool> {
    d_.messages->ww(-1, msg);
    if (mark_held_ && d_.status) (void)d_.status->write(d_.dpath, "");
    mark_held_ = false;
    return false;
  };
  if (doc_.newd) {
    // The number as the document entry takes it: free, and inside the form's ranges.
    auto taken = numbering_->enrdo("va", doc_.fldo, doc_.nrdo);
    if (!taken) return taken.error();
    if (*taken) return refuse(std::string(kDocumentNotAllowed));
    // A form may have several ranges, and one that holds the number is enough. With 1 to 100 and
    // 500 to 600, number 550 passes, while 300 is refused with a message that names the first
    // range.
    auto ranges = numbering_->rows("va");
    if (!ranges) return ranges.error();
    const trans::KindRange* first = nullptr;
    bool inside = false;
    for (const trans::KindRange& k : *ranges) {
      // Ranges of other forms, those with `aut` set and those without a positive upper end are
      // left out. If none remains, the number is not limited.
      if (k.cdotr != doc_.fldo || k.aut || k.nr2 <= rt::Decimal(0)) continue;
      if (!first) first = &k;
      if (k.nr1 <= doc_.nrdo && doc_.nrdo <= k.nr2) inside = true;
    }
    if (first && !inside)
      return refuse("Numarul documentului intre " + first->nr1.to_string(0) + " si " +
                    first->nr2.to_string(0));
  }
  // calc() adds up the document's lines before merge_lines() joins those with the same key, and
  // the work table is then filled from the finished rows_.
  if (auto s = calc(); !s) return s.error();
  if (auto s = merge_lines(); !s) return s.error();
  if (auto s = make_work_table(); !s) return s.error();
  if (doc_.newd) {
    trans::Document& h = state_->doc;
    h = trans::Document{};
    h.fetr = "va";
    h.fldo = doc_.fldo;
    h.nrdo = doc_.nrdo;
    h.data = doc_.data;
    h.nota = doc_.nota;
    h.dest = doc_.dest;
    h.docuser = d_.docuser;
    state_->setfex("va");
    auto written = writer_->updfsd();
    if (!written) return written.error();
    if (!*written) return refuse("Antetul documentului nu a fost scris.");
    // Set before actnrmx(), so that if recording the number fails, finish() still knows there is a
    // new header to remove.
    header_written_ = true;
    if (auto s = numbering_->actnrmx(); !s) return s.error();
  }
  return true;
}

rt::Result<std::map<std::pair<std::string, rt::Decimal>, std::string>>
InventoryEntry::place_names() {
  // Own places by code, suppliers by code, and the suppliers and clients that hold places by
  // their dealer code.
  std::map<std::pair<std::string, rt::Decimal>, std::string> places;
  // The key is the place type with its code: an empty type for own places, "s" for a supplier's
  // code, "f" for a supplier's dealer code and "c" for a client's. The type keeps equal codes from
  // different tables apart. try_emplace() keeps the first name when a code repeats.
  rt::Session& s = *d_.session;
  rt::WorkArea& lopa = *s.area("lopa");
  rt::WorkArea& fur = *s.area("sfur");
  rt::WorkArea& cli = *s.area("cli");
  auto dealer = [](const rt::WorkArea& a) {
    auto v = a.value("deal");
    return v && v->type() == rt::Type::Logical && v->logical();
  };
  auto own = [&]() -> rt::Status {
    places.try_emplace({"", number(lopa, "lp")}, trimmed(text(lopa, "lopa")));
    return {};
  };
  auto supplier = [&]() -> rt::Status {
    places.try_emplace({"s", number(fur, "codi")}, trimmed(text(fur, "denu")));
    if (dealer(fur)) places.try_emplace({"f", number(fur, "dcod")}, trimmed(text(fur, "denu")));
    return {};
  };
  auto client = [&]() -> rt::Status {
    if (dealer(cli)) places.try_emplace({"c", number(cli, "dcod")}, trimmed(text(cli, "denu")));
    return {};
  };
  if (auto st = each(lopa, own); !st) return st.error();
  if (auto st = each(fur, supplier); !st) return st.error();
  if (auto st = each(cli, client); !st) return st.error();
  return places;
}

// Rebuilds the stock as it was before the document and fills rows_ with it, one row per stock
// record.
rt::Status InventoryEntry::calc() {
  d_.messages->ww(1, "Asteptati va rog..");
  if (d_.panes) d_.panes->open();
  // Closes the panes on every way out, including the early returns on an error.
  struct Close {
    CalcPanes* panes;
    ~Close() {
      if (panes) panes->close();
    }
  } close{d_.panes};
  rt::Session& s = *d_.session;
  rt::WorkArea& tran = *s.area("tran");
  rt::WorkArea& stoc = *s.area("stoc");
  rt::WorkArea& fma = *s.area("fma");
  std::map<std::string, rt::Decimal> booked;              // the document's lines per stock key
  std::map<std::string, std::vector<std::string>> shown;  // and their lines in the pane
  if (auto st = each(tran,
                     [&]() -> rt::Status {
                       if (of_document(tran, doc_.fldo, doc_.nrdo)) {
                         const std::string key = row_key(tran, d_.with_prvp);
                         // Several lines may share a stock key before they are merged, so
                         // quantities are summed and not replaced.
                         booked[key] += number(tran, "cant");
                         shown[key].push_back(trimmed(text(tran, "fetr")) + " " +
                                              rt::str(number(tran, "nrdo"), 7) + " " +
                                              rt::str(number(tran, "cant"), 5));
                       }
                       return {};
                     });
      !st)
    return st;
  std::map<rt::Decimal, std::tuple<std::string, std::string, rt::Decimal>> articles;
  if (auto st = each(fma,
                     [&]() -> rt::Status {
                       articles[number(fma, "artnr")] = {trimmed(text(fma, "dema")),
                                                         trimmed(text(fma, "cath")),
                                                         number(fma, "tva")};
                       return {};
                     });
      !st)
    return st;
  auto places = place_names();
  if (!places) return places.error();
  auto place_name = [&places](const CountRow& r) {
    // The type is trimmed and put in lower case to match the keys of place_names(). A place not
    // found, say type "c" with code 12, is shown as "[C12]".
    const std::string type = rt::ascii_lower(trimmed(r.tl));
    const auto place = places->find({type, r.lp});
    return place != places->end() ? place->second
                                  : "[" + rt::ascii_upper(type) + r.lp.to_string(0) + "]";
  };
  rows_.clear();
  if (auto st = each(stoc,
                     [&]() -> rt::Status {
                       CountRow r;
                       r.artnr = number(stoc, "artnr");
                       r.tl = text(stoc, "tl");
                       r.lp = number(stoc, "lp");
                       r.prun = number(stoc, "prun");
                       r.lot = text(stoc, "lot");
                       if (d_.with_prvp) r.prvp = number(stoc, "prvp");
                       r.stoca = number(stoc, "stoc");
                       const auto b = booked.find(row_key(stoc, d_.with_prvp));
                       // The document's lines have already lowered the stock, so they are added
                       // back. With 7 in stock and a line of 3, the book stock is 10 and the
                       // counted stock starts at 7.
                       r.stoc = r.stoca + (b == booked.end() ? rt::Decimal(0) : b->second);
                       auto dflag = stoc.value("dflag");
                       r.dflag = dflag && dflag->type() == rt::Type::Logical && dflag->logical();
                       r.stoc_recno = stoc.recno();
                       if (auto a = articles.find(r.artnr); a != articles.end())
                         std::tie(r.dema, r.cath, r.tva) = a->second;
                       r.locpas = place_name(r);
                       // The panes are filled before the test for zero stock, so they show hidden
                       // rows too.
                       if (d_.panes) {
                         d_.panes->material(rt::str(r.artnr, 8) + " " + r.dema + "  " + r.cath);
                         if (auto l = shown.find(row_key(stoc, d_.with_prvp)); l != shown.end())
                           for (const std::string& t : l->second) d_.panes->transaction(t);
                       }
                       // The book stock decides, not the current one: a row now at 0 with a line
                       // of 3 has book stock 3 and stays in the list.
                       if (d_.bkstz && r.stoc == rt::Decimal(0)) return {};
                       rows_.push_back(std::move(r));
                       return {};
                     });
      !st)
    return st;
  // The count shows the rows by place type, place and management price.
  std::stable_sort(rows_.begin(), rows_.end(), [](const CountRow& a, const CountRow& b) {
    // The sort is stable, so rows equal in all three keep their stock record order. count() takes
    // indexes in this order.
    if (a.tl != b.tl) return a.tl < b.tl;
    if (a.lp != b.lp) return a.lp < b.lp;
    return a.prun < b.prun;
  });
  d_.messages->ww(0);
  return {};
}

rt::Status InventoryEntry::merge_lines() {
  rt::WorkArea& tran = *d_.session->area("tran");
  // Holds the record number of the line that stays for each key; count() changes that line instead
  // of adding another.
  std::map<std::string, int32_t>& first = lines_;
  first.clear();
  return each(tran, [&]() -> rt::Status {
    if (!of_document(tran, doc_.fldo, doc_.nrdo)) return {};
    const std::string key = row_key(tran, d_.with_prvp);
    const auto f = first.find(key);
    if (f == first.end()) {
      first.emplace(key, tran.recno());
      return tran.replace({{"dflag", rt::Value::logical(false)}});
    }
    // The quantity is read before the pointer leaves this line. With lines of 3 and 2 for one key,
    // the first becomes 5 and the second is retired under kind "VA", so the document's total is
    // unchanged.
    const int32_t here = tran.recno();
    const rt::Decimal cant = number(tran, "cant");
    if (auto s = tran.replace(
            {{"fetr", rt::Value::character("VA")}, {"dflag", rt::Value::logical(true)}});
        !s)
      return s;
    if (auto s = tran.go(f->second); !s) return s;
    if (auto s = tran.replace({{"cant", rt::Value::numeric(number(tran, "cant") + cant)}}); !s)
      return s;
    return tran.go(here);
  });
}

rt::Status InventoryEntry::make_work_table() {
  // The columns are taken from stoc as it stands, so widths and decimals follow the firm's table.
  // One column is added at the end: `stoca`, shaped like `stoc`, for the counted stock.
  rt::WorkArea& stoc = *d_.session->area("stoc");
  std::vector<rt::dbf::FieldSpec> fields;
  rt::dbf::FieldSpec stoca;
  for (const rt::FieldInfo& f : stoc.afields()) {
    rt::dbf::FieldSpec spec{rt::ascii_lower(f.name), f.type, f.width, f.decimals, f.nullable};
    if (spec.name == "stoc") {
      stoca = spec;
      stoca.name = "stoca";
    }
    fields.push_back(spec);
  }
  if (stoca.name.empty()) return rt::Error(rt::err::kFieldNotFound, "stoc: stoc");
  fields.push_back(stoca);
  // The structure description beside it, one row per column.
  auto stii = rt::dbf::Table::create(d_.slot + "_stii.dbf", {{"field_name", 'C', 10},
                                                             {"field_type", 'C', 1},
                                                             {"field_len", 'N', 3},
                                                             {"field_dec", 'N', 3}});
  if (!stii) return stii.error();
  for (const auto& f : fields) {
    rt::dbf::Record rec = (*stii)->blank();
    (void)(*stii)->set(rec, 0, rt::Value::character(f.name));
    (void)(*stii)->set(rec, 1, rt::Value::character(std::string(1, f.type)));
    (void)(*stii)->set(rec, 2, rt::Value::numeric(f.width));
    (void)(*stii)->set(rec, 3, rt::Value::numeric(f.decimals));
    if (auto s = (*stii)->append(rec); !s) return s;
  }
  auto work = rt::dbf::Table::create(d_.slot + "_iinv.dbf", fields);
  if (!work) return work.error();
  rt::dbf::Table& w = **work;
  for (const CountRow& r : rows_) {
    rt::dbf::Record rec = w.blank();
    const std::pair<const char*, rt::Value> values[] = {
        {"artnr", rt::Value::numeric(r.artnr)}, {"tl", rt::Value::character(r.tl)},
        {"lp", rt::Value::numeric(r.lp)},       {"prun", rt::Value::numeric(r.prun)},
        {"lot", rt::Value::character(r.lot)},   {"prvp", rt::Value::numeric(r.prvp)},
        {"stoc", rt::Value::numeric(r.stoc)},   {"stoca", rt::Value::numeric(r.stoca)},
        {"dflag", rt::Value::logical(r.dflag)}};
    for (const auto& [name, v] : values) {
      // A column that this firm's stoc lacks, such as `prvp`, is skipped.
      if (auto i = w.field_index(name)) (void)w.set(rec, *i, v);
    }
    if (auto s = w.append(rec); !s) return s;
  }
  // Lets go of the table before it is opened again below, since indexing needs it exclusively.
  work->reset();
  // The count's order: place type, place and management price.
  rt::Session tags;
  rt::UseOptions o;
  o.mode = rt::dbf::OpenMode::Exclusive;
  auto iinv = tags.use(d_.slot + "_iinv.dbf", o);
  if (!iinv) return iinv.error();
  rt::cdx::TagSpec prun;
  prun.tag = "prun";
  // str() pads numbers on the left to a fixed width, so the text order follows the number order: 9
  // comes before 10.
  prun.expression = "tl+str(lp,5)+str(prun,14,3)";
  return (*iinv)->index_on(prun);
}

// Zero means that the document has no line for this row yet; record numbers start at 1.
rt::Result<int32_t> InventoryEntry::line_of(const CountRow& r) {
  const auto l = lines_.find(key_of(r.artnr, r.tl, r.lp, r.prun, r.lot, r.prvp, d_.with_prvp));
  return l == lines_.end() ? 0 : l->second;
}

rt::Result<bool> InventoryEntry::count(size_t i, const rt::Decimal& counted) {
  if (i >= rows_.size()) return false;
  CountRow& r = rows_[i];
  rt::Session& s = *d_.session;
  rt::WorkArea& stoc = *s.area("stoc");
  rt::WorkArea& tran = *s.area("tran");
  // The difference is taken from the book stock, which a count does not change, so a recount
  // replaces the earlier one. With book stock 10, a count of 8 books 2, and a later count of 9
  // books 1; a count of 12 books minus 2.
  const rt::Decimal cant = r.stoc - counted;
  auto line = line_of(r);
  if (!line) return line.error();

  // The stock step, under the stock row's lock.
  if (auto st = stoc.go(r.stoc_recno); !st) return st.error();
  auto locked = stoc.rlock(r.stoc_recno);
  if (!locked || !*locked) {
    d_.messages->ww(-1, "Randul de stoc este folosit de alta statie.");
    return false;
  }
  // Releases the row on every return below. put_back() has finished by then, so the old stock is
  // restored while the lock is still held.
  struct Unlock {
    rt::WorkArea& a;
    int32_t recno;
    ~Unlock() { a.unlock_record(recno); }
  } unlock{stoc, r.stoc_recno};
  // Read under the lock and not taken from r.stoca, so that put_back() restores what the row
  // really held.
  const rt::Decimal before = number(stoc, "stoc");
  auto put_back = [&](const rt::Error& e) -> rt::Result<bool> {
    (void)stoc.go(r.stoc_recno);
    (void)stoc.replace({{"stoc", rt::Value::numeric(before)}});
    d_.messages->ww(-1, e.message);
    return false;
  };
  if (auto st = stoc.replace({{"stoc", rt::Value::numeric(counted)}}); !st)
    return put_back(st.error());
  // Runs between the two writes, so an error from it goes the same way as a failed line.
  if (d_.after_stock_step) {
    if (auto st = d_.after_stock_step(); !st) return put_back(st.error());
  }
  // The line step.
  if (*line == 0) {
    rt::Decimal prva = r.prun;
    // Takes the VAT out of the price unless the form's prices already hold it: 119 at 19 percent
    // gives 100.
    if (!prices_with_vat()) prva = r.prun / (rt::Decimal(1) + r.tva / rt::Decimal(100));
    rt::NameValues values = {
        {"fetr", rt::Value::character("va")},    {"fldo", rt::Value::character(doc_.fldo)},
        {"nrdo", rt::Value::numeric(doc_.nrdo)}, {"artnr", rt::Value::numeric(r.artnr)},
        {"tl", rt::Value::character(r.tl)},      {"lp", rt::Value::numeric(r.lp)},
        {"prun", rt::Value::numeric(r.prun)},    {"lot", rt::Value::character(r.lot)},
        {"dflag", rt::Value::logical(r.dflag)},  {"cant", rt::Value::numeric(cant)},
        {"prva", rt::Value::numeric(prva)},      {"tva", rt::Value::numeric(r.tva)}};
    if (d_.with_prvp) values.push_back({"prvp", rt::Value::numeric(r.prvp)});
    if (auto st = s.insert_into("tran", values); !st) return put_back(st.error());
    // Remembered at once, so the next count of this row finds its line and replaces the quantity.
    lines_[key_of(r.artnr, r.tl, r.lp, r.prun, r.lot, r.prvp, d_.with_prvp)] = tran.recno();
  } else {
    if (auto st = tran.go(*line); !st) return put_back(st.error());
    if (auto st = tran.replace({{"cant", rt::Value::numeric(cant)}}); !st)
      return put_back(st.error());
  }
  // Changed only after both writes succeeded, so a failed count leaves the row in memory as it
  // was.
  r.stoca = counted;
  wrote_line_ = true;
  return true;
}

rt::Status InventoryEntry::finish() {
  rt::Status out;
  // Only a header written by this entry can be removed, and only when no count succeeded. This
  // runs before the tables are closed, and its error is returned after the rest of the cleanup.
  if (header_written_ && !wrote_line_) out = writer_->remove_new_header();
  header_written_ = false;
  if (mark_held_ && d_.status) (void)d_.status->write(d_.dpath, "");
  mark_held_ = false;
  rt::Session& s = *d_.session;
  // An alias that is not open is skipped, so finish() also works after an opening that stopped
  // halfway.
  for (const char* alias : {"fisdoc", "tran", "stoc", "fma", "cli", "fetr", "sfur", "lopa"}) {
    if (rt::WorkArea* a = s.area(alias)) (void)s.close(a->number());
  }
  return out;
}

}  // namespace stock
