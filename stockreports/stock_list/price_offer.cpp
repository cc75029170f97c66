/*
 * Stores the options of a price offer, computes the prices shown for a row, and maintains the
 * offer text and the number format of the printed layout. Options pass between OfferOptions and a
 * variable file by variable name. The price functions build on each other: oppct starts from the
 * result of oppft, and opvta makes the same price choice as oppft. The text is written to the
 * server in a manual transaction or to the local table under a record lock. The layout is changed
 * through a temporary file and a rename.
 */
#include "stockreports/stock_list/price_offer.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "lib/values/text_helpers.h"
#include "lib/values/value_helpers.h"
#include "output/report_layout.h"
#include "runtime/dbf/table.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "shell/settings/option_memory.h"
#include "stockreports/shared_writes/shared_writes.h"

namespace stock {

namespace {

namespace fs = std::filesystem;

// The first variable that matches wins, whatever the case of its letters; an array of that name is
// passed over. The pointer leads into vars and is good only while that vector lives unchanged.
const rt::Value* find_var(const std::vector<rt::mem::Variable>& vars, std::string_view name) {
  for (const rt::mem::Variable& v : vars)
    if (!v.is_array() && rt::ascii_iequal(v.name, name)) return &v.value();
  return nullptr;
}

// Leaves out untouched when the variable is missing or of another type, which is how the defaults
// survive loading. A fraction is cut off, so 2.9 gives 2, and a logical value gives 1 or 0.
void take_int(const std::vector<rt::mem::Variable>& vars, std::string_view name, int& out) {
  const rt::Value* v = find_var(vars, name);
  if (!v) return;
  if (v->is_number()) {
    out = static_cast<int>(v->number().trunc().to_int64());
  } else if (v->type() == rt::Type::Logical) {
    out = v->logical() ? 1 : 0;
  }
}

void take_number(const std::vector<rt::mem::Variable>& vars, std::string_view name,
                 rt::Decimal& out) {
  if (const rt::Value* v = find_var(vars, name); v && v->is_number()) out = v->number();
}

// The file is named after the layout (wofp.mem); its variables begin with "op_".
const rt::mem::Selection kOfferVariables = rt::mem::Selection::like("op_*");

rt::mem::Variable var(std::string name, rt::Value v) { return {std::move(name), std::move(v)}; }

std::string text_of(const rt::Value& v) { return v.is_text() ? v.text() : std::string(); }

// Without its trailing blanks: the field's padding.
std::string right_trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Counts bytes: a text of 130 keeps its first 100.
std::string cut(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), kOfferTextWidth)));
}

// Answers for p0 alone, the one parameter of the update below. The value is moved into the
// function object, so it does not depend on the caller's variable.
rt::odbc::ParameterLookup one(rt::Value a) {
  return [a = std::move(a)](std::string_view name) -> std::optional<rt::Value> {
    if (name == "p0") return a;
    return std::nullopt;
  };
}

rt::Error no_firm_header() {
  return rt::Error(rt::err::kEndOfFile, "lipseste inregistrarea firmei (intrfac)");
}

// intrfac.dbf of the data folder, shared, with the index of ofptxt; its first record is the
// firm's.
struct FirmHeader {
  // open holds the table that the pointer below refers to, so a FirmHeader must stay alive as long
  // as its table is in use.
  rt::cdx::IndexedTable open;
  rt::dbf::Table* table = nullptr;
  size_t field = 0;
};
rt::Result<FirmHeader> open_firm_header(const std::string& dpath) {
  auto t = open_for_shared_write(dpath + "intrfac.dbf");
  if (!t) return t.error();
  FirmHeader h{std::move(*t)};
  h.table = h.open.table.get();
  const auto field = h.table->field_index("ofptxt");
  if (!field) return rt::Error(rt::err::kFieldNotFound, "intrfac: ofptxt");
  h.field = *field;
  // The table is shared, so the count is refreshed before the test for an empty file. Callers rely
  // on that test when they read or lock record 1.
  if (auto n = h.table->refresh_count(); !n) return n.error();
  if (h.table->record_count() == 0) return no_firm_header();
  return h;
}

}  // namespace

// Each name must be the one offer_options looks for, otherwise the option silently falls back to
// its default on loading. It must also begin with "op_", the pattern used for both saving and
// restoring.
std::vector<rt::mem::Variable> offer_variables(const OfferOptions& o) {
  auto n = [](int v) { return rt::Value::numeric(rt::Decimal(v)); };
  return {var("op_tip", n(o.tip)),
          var("op_pv", n(o.pv)),
          var("op_npret", n(o.npret)),
          var("op_gpr", n(o.gpr)),
          var("op_nvar", n(o.nvar)),
          var("op_pg", n(o.pg)),
          var("op_svar", n(o.svar)),
          var("op_sroun", rt::Value::numeric(o.sroun)),
          var("op_proc", rt::Value::numeric(o.proc)),
          var("op_txt", n(o.txt)),
          var("op_roun1", n(o.roun1)),
          var("op_brw", n(o.brw)),
          var("op_fmat", rt::Value::character(o.fmat))};
}

// Starts from the defaults and overwrites only what vars holds in a usable type.
OfferOptions offer_options(const std::vector<rt::mem::Variable>& vars) {
  OfferOptions o;
  take_int(vars, "op_tip", o.tip);
  take_int(vars, "op_pv", o.pv);
  take_int(vars, "op_npret", o.npret);
  take_int(vars, "op_gpr", o.gpr);
  take_int(vars, "op_nvar", o.nvar);
  take_int(vars, "op_pg", o.pg);
  take_int(vars, "op_svar", o.svar);
  take_number(vars, "op_sroun", o.sroun);
  take_number(vars, "op_proc", o.proc);
  take_int(vars, "op_txt", o.txt);
  take_int(vars, "op_roun1", o.roun1);
  take_int(vars, "op_brw", o.brw);
  if (const rt::Value* v = find_var(vars, "op_fmat"); v && v->is_text())
    o.fmat = right_trimmed(v->text());
  return o;
}

// The path join supplies the separator, so ppath may come with or without a trailing slash.
std::string offer_option_path(const std::string& ppath) {
  return (fs::path(ppath) / shell::option_file_name(offer_text::kLayout, true)).string();
}

// With the error code overload, a failing look-up counts as a missing file instead of throwing.
bool offer_options_exist(const std::string& ppath) {
  std::error_code ec;
  return fs::exists(offer_option_path(ppath), ec);
}

rt::Result<OfferOptions> load_offer_options(const std::string& ppath) {
  if (!offer_options_exist(ppath)) return OfferOptions{};
  auto vars = rt::mem::restore(offer_option_path(ppath), kOfferVariables);
  if (!vars) return vars.error();
  return offer_options(*vars);
}

rt::Status save_offer_options(const std::string& ppath, const OfferOptions& o) {
  return rt::mem::save(offer_option_path(ppath), offer_variables(o), kOfferVariables);
}

// Afterwards exactly one of pv and pg is non-zero. For type 2 a valid pair stays as it is; when
// both are on or both off, pv decides: 1 and 1 become 1 and 0, while 0 and 0 become 0 and 1.
void apply_list_type(OfferOptions& o) {
  if (o.tip != 2) {
    o.pg = 0;
    o.pv = 1;
  } else if ((o.pv != 0) == (o.pg != 0)) {
    o.pg = o.pv ? 0 : 1;
  }
}

void set_pv(OfferOptions& o, bool on) {
  o.pv = on ? 1 : 0;
  o.pg = on ? 0 : 1;
}

// Goes through set_pv so that the pair is written in one place and cannot end up with both on or
// both off.
void set_pg(OfferOptions& o, bool on) { set_pv(o, !on); }

OfferEnabled offer_enabled(const OfferOptions& o) {
  OfferEnabled e;
  e.text = o.txt != 0;
  // For a type other than 2 the sale prices apply whatever pv holds. With type 1 and npret 2, for
  // example, npret, nvar and gpr are enabled while sroun, proc and svar are not.
  const bool sale = o.tip != 2 || o.pv != 0;
  e.pv = e.pg = o.tip == 2;
  e.npret = e.nvar = sale;
  e.gpr = sale && o.npret == 2;
  e.sroun = e.proc = e.svar = !sale;
  return e;
}

std::optional<std::string> price_group_refusal(const rt::Decimal& group) {
  if (group < rt::Decimal(0) || rt::Decimal(1) < group) return std::string(offer_text::kGroupRange);
  return std::nullopt;
}

std::optional<std::string> number_format_refusal(std::string_view format) {
  // Collects what remains once the permitted characters are taken out. Blanks are trimmed from
  // that remainder, so "9 9" and an empty format are accepted, while "999.9a" leaves "a" and is
  // refused.
  std::string rest;
  for (char c : format)
    if (c != '9' && c != '.' && c != ',') rest += c;
  if (lib::trimmed(rest).empty()) return std::nullopt;
  return std::string(offer_text::kFormatChars);
}

rt::Decimal offer_round(const rt::Decimal& value, const rt::Decimal& step) {
  const rt::Decimal v = value.round(4);
  // The zero step must leave here, before eroun is asked for a multiple of it. Absolute values are
  // compared, so -12.5 at step 5 is rounded, while 3.3 at step 5 keeps its value.
  if (step.is_zero() || v.abs() < step.abs()) return v;
  return lib::eroun(v, step);
}

namespace {

// Price and currency travel together so that they are taken from the same pair of columns.
struct Chosen {
  rt::Decimal price;
  std::string currency;
};

// npret 1 takes precedence and gpr is then ignored; a gpr other than 1 means group 0. The code is
// trimmed, so a field of blanks counts as having no currency.
Chosen chosen_sale_price(const OfferOptions& o, const OfferRow& r) {
  if (o.npret == 1) return {r.pcua, lib::trimmed(r.avta)};
  if (o.gpr == 1) return {r.prv1, lib::trimmed(r.v1vta)};
  return {r.prva, lib::trimmed(r.vvta)};
}

// A tva of 21 gives 1.21.
rt::Decimal vat_factor(const rt::Decimal& tva) { return rt::Decimal(1) + tva.divide(100, 6); }

}  // namespace

// Looks at pv and not at tip, so the options should have passed apply_list_type first; that is
// what puts type 1 on the sale prices.
rt::Decimal oppft(const OfferOptions& o, const OfferRow& r, const CurrencyLookup& currency) {
  if (o.pv != 0) {
    const Chosen c = chosen_sale_price(o, r);
    rt::Decimal price = c.price;
    // Without a lookup function the code is treated like an unknown one. For 10 EUR at rate 4.9738
    // and step 0.01, the product 49.738 becomes 49.74.
    if (o.nvar == 1 && !c.currency.empty()) {
      // A code the currency table lacks keeps the price as it is.
      if (const std::optional<OfferCurrency> cur = currency ? currency(c.currency) : std::nullopt)
        price = offer_round(price * cur->curs, cur->roun);
    }
    // VAT is taken out after conversion and rounding, so the currency's step applies to the price
    // with VAT. The quotient has 4 decimals and need not be a multiple of the step: 121 at 21%
    // gives 100.
    if (o.npret == 1) price = price.divide(vat_factor(r.tva), 4);
    return price;
  }
  // Neither currency nor nvar plays a part here. With prun 10 and proc 15 the price is 11.5, which
  // a step of 5 turns into 10.
  return offer_round(r.prun * (rt::Decimal(1) + o.proc.divide(100, 6)), o.sroun);
}

rt::Decimal oppct(const OfferOptions& o, const OfferRow& r, const CurrencyLookup& currency) {
  return (oppft(o, r, currency) * vat_factor(r.tva)).round(0);
}

std::string opvta(const OfferOptions& o, const OfferRow& r) {
  if (o.pv == 0 || o.nvar != 2) return "lei";
  // Uses the same choice as oppft, so the code belongs to the amount printed beside it.
  const std::string code = chosen_sale_price(o, r).currency;
  return code.empty() ? "lei" : code;
}

std::string optxt(const OfferOptions& o, std::string_view ofptxt) {
  return o.txt ? right_trimmed(std::string(ofptxt)) : std::string();
}

rt::Result<std::string> read_offer_text(const std::string& dpath, rt::odbc::Connection* server) {
  if (server) {
    if (rt::Status s = server->ensure_connected(); !s) return s.error();
    auto r = rt::odbc::sqlexec(*server, "select ofptxt from intrfac");
    if (!r) return r.error();
    // An empty intrfac gives the same error as an empty local table, so callers see one message
    // for both.
    if (r->result_sets.empty() || r->result_sets[0].rows.empty()) return no_firm_header();
    return right_trimmed(text_of(r->result_sets[0].rows[0][0]));
  }
  auto header = open_firm_header(dpath);
  if (!header) return header.error();
  rt::dbf::Table& ifc = *header->table;
  const size_t field = header->field;
  rt::dbf::Record rec;
  if (rt::Status s = ifc.read(1, rec); !s) return s.error();
  auto v = ifc.value(rec, field);
  if (!v) return v.error();
  return right_trimmed(text_of(*v));
}

rt::Status write_offer_text(const std::string& dpath, rt::odbc::Connection* server,
                            std::string_view text) {
  // Cut before the branch, so server and local table receive the same text.
  const std::string value = cut(text);
  if (server) {
    rt::odbc::Connection& c = *server;
    if (auto s = c.ensure_connected(); !s) return s;
    if (auto s = c.set_transactions(rt::odbc::TransactionMode::Manual); !s) return s;
    // Cleans up on each return from here on. The rollback must come before the switch to automatic
    // mode, because in ODBC that switch commits a transaction still open.
    struct Automatic {
      rt::odbc::Connection& c;
      bool done = false;
      ~Automatic() {
        if (!done) (void)c.rollback();
        (void)c.set_transactions(rt::odbc::TransactionMode::Automatic);
      }
    } guard{c};
    // An update of an empty table succeeds without changing anything, so the row is looked for
    // first.
    auto rows = rt::odbc::sqlexec(c, "select count(*) from intrfac");
    if (!rows) return rows.error();
    const auto& set = rows->result_sets;
    if (set.empty() || set[0].rows.empty() || !set[0].rows[0][0].is_number() ||
        set[0].rows[0][0].number().is_zero())
      return no_firm_header();
    auto done =
        rt::odbc::sqlexec(c, "update intrfac set ofptxt = ?p0", one(rt::Value::character(value)));
    if (!done) return done.error();
    if (auto s = c.commit(); !s) return s;
    // Set only after the commit has succeeded; a failed commit still leads to the rollback.
    guard.done = true;
    return {};
  }
  auto header = open_firm_header(dpath);
  if (!header) return header.error();
  rt::dbf::Table& ifc = *header->table;
  const size_t field = header->field;
  // The lock waits as the table is set to; another station holding it longer is an error.
  if (auto s = ifc.lock_record(1); !s) return s;
  // Releases the lock on every return below. It is declared after header and therefore destroyed
  // before it, while the table is still open.
  struct Unlock {
    rt::dbf::Table& t;
    ~Unlock() { t.unlock_record(1); }
  } unlock{ifc};
  rt::dbf::Record rec;
  // The read must follow the lock: write puts back the whole record, and a copy read earlier could
  // undo another station's change.
  if (rt::Status s = ifc.read(1, rec); !s) return s;
  if (rt::Status s = ifc.set(rec, field, rt::Value::character(value)); !s) return s;
  if (rt::Status s = ifc.write(rec); !s) return s;
  // The flush runs before the guard is destroyed, so the data is passed on while the record is
  // still locked.
  return ifc.flush();
}

// write_offer_pictures finds the price fields by the expressions "oppft()" and "oppct()", so they
// must keep exactly this spelling. The group band on den needs the rows ordered by group, or a
// heading would repeat.
std::string offer_layout() {
  return R"X(<report platform="WINDOWS">
  <header paper="A4"/>
  <band type="title" height="4200">
    <label x="0" y="0" w="40000" h="2000" size="12" bold="true">Oferta de pret</label>
    <field x="0" y="2100" w="78000" h="1800" expr="optxt()" stretch="true"/>
  </band>
  <band type="pageheader" height="2000">
    <label x="0" y="0" w="30000" h="1800" size="8" bold="true">Denumire</label>
    <label x="42000" y="0" w="10000" h="1800" size="8" bold="true" align="right">Pret fara TVA</label>
    <label x="52500" y="0" w="10000" h="1800" size="8" bold="true" align="right">Pret cu TVA</label>
    <label x="63000" y="0" w="5000" h="1800" size="8" bold="true">Moneda</label>
  </band>
  <band type="groupheader" height="1800" expr="den">
    <field x="0" y="0" w="40000" h="1700" size="8" bold="true" expr="'Grupa: '+alltrim(den)"/>
  </band>
  <band type="detail" height="1600">
    <field x="0" y="0" w="41500" h="1500" size="8" expr="alltrim(dema)+' '+alltrim(cath)"/>
    <field x="42000" y="0" w="10000" h="1500" size="8" expr="oppft()" type="n" picture="" align="right"/>
    <field x="52500" y="0" w="10000" h="1500" size="8" expr="oppct()" type="n" picture="" align="right"/>
    <field x="63000" y="0" w="5000" h="1500" size="8" expr="opvta()"/>
  </band>
</report>
)X";
}

rt::Status install_offer_layout(const std::string& folder) {
  const fs::path file = fs::path(folder) / (std::string(offer_text::kLayout) + ".rlx");
  std::error_code ec;
  if (fs::exists(file, ec)) return {};
  fs::create_directories(folder, ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << offer_layout();
  // Closed before the stream is tested, so an error in writing the last buffered bytes is noticed
  // too. A folder that could not be created also shows up here, as a failed open.
  out.close();
  if (!out)
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Nu se poate scrie fisierul {}", file.string()));
  return {};
}

rt::Status write_offer_pictures(const std::string& folder, std::string_view format) {
  const fs::path file = fs::path(folder) / (std::string(offer_text::kLayout) + ".rlx");
  std::error_code ec;
  fs::create_directories(folder, ec);
  rt::Result<output::ReportLayout> layout =
      fs::exists(file, ec) ? output::ReportLayout::load(file)
                           : output::ReportLayout::parse(offer_layout(), file.string());
  if (!layout) return layout.error();
  // A blank format becomes an empty picture, which clears both fields.
  const std::string picture = lib::trimmed(format);
  layout->set_picture("oppft()", picture);
  layout->set_picture("oppct()", picture);
  // A temporary name of this process and call: two stations confirming at once never write
  // into one temporary file.
  static std::atomic<int> serial{0};
  // The temporary file lies beside the layout, so the rename stays within one file system and can
  // replace the old file in one step. The first call in process 4711 would use ofp.rlx.4711.1.tmp.
  fs::path temp = file;
  temp += fmt::format(".{}.{}.tmp", ::getpid(), ++serial);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << layout->to_xml();
    out.close();
    if (!out) {
      // Only the incomplete temporary file is removed; the existing layout has not been touched
      // yet.
      fs::remove(temp, ec);
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("Raportul {} nu se poate scrie", file.string()));
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    // The clean-up gets its own error code, because ec still holds the reason of the failed rename
    // for the message.
    std::error_code ignored;
    fs::remove(temp, ignored);
    return rt::Error(rt::err::kFileAccessDenied,
                     fmt::format("Raportul {} nu se poate scrie: {}", file.string(), ec.message()));
  }
  return {};
}

}  // namespace stock
