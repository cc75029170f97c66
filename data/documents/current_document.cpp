/*
 * Finds, numbers and describes the current document, and runs commands given as text on either
 * back end. Locally a question about the document becomes a seek of its fixed-width key; with a
 * server it becomes a count in SQL or a move within the selected rows. The receipt functions go
 * from the receipt number to its line and, for descriptive texts, on to the article, sharing two
 * lookup helpers. Stto gathers text in memory from start until finish, which writes it to disk and
 * reads it back.
 */
#include "data/documents/current_document.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/records/keyed_lookup.h"
#include "data/sql/commands/ocmds.h"
#include "data/sql/statement_text/names.h"
#include "lib/values/local_names.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace data {
namespace {

// Cuts or pads with blanks to exactly n characters, so that each part of the key starts at a fixed
// place.
std::string fixed(std::string_view s, size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// Puts the selected work area back on every way out of the scope, early returns included; a
// failing reselect is ignored.
struct SelectBack {
  rt::Session& s;
  int n;
  explicit SelectBack(rt::Session& session) : s(session), n(session.selected()) {}
  ~SelectBack() { (void)s.select(n); }
};

// The document key to seek; a number the key's seven positions cannot hold is refused, as
// its cut key would find another document.
rt::Result<std::string> seek_value(const CurrentDocument& doc) {
  // A minus sign takes one of the seven positions, hence the shorter negative range. Without the
  // check 10000000 would be cut to 1000000.
  if (doc.nrdo > 9999999 || doc.nrdo < -999999)
    return rt::Error{rt::err::kFunctionArgument,
                     "Numarul documentului " + std::to_string(doc.nrdo) +
                         " nu incape in cheia documentului (7 cifre)"};
  return doc.tmk();
}

rt::Result<bool> seek_key(rt::Session& session, const CurrentDocument& doc) {
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error{rt::err::kNoTableInUse, "No table is open in the current work area"};
  auto key = seek_value(doc);
  if (!key) return key.error();
  return a->seek(rt::Value::character(*key));
}

}  // namespace

// Kind va, form RP and number 42 give vaRP, five blanks and 42: 2 + 2 + 7 characters, with the
// number set to the right.
std::string CurrentDocument::tmk() const {
  char number[16];
  std::snprintf(number, sizeof number, "%7d", static_cast<int>(nrdo));
  return fixed(fetr, 2) + fixed(fldo, 2) + std::string(number).substr(0, 7);
}

rt::Result<bool> s_tmk(rt::Session& session, sql::SqcmdEnv* server, const CurrentDocument& doc,
                       std::string_view ali) {
  if (!server) return seek_key(session, doc);
  auto table = sql::backquoted(rt::ascii_lower(ali));
  if (!table) return table.error();
  SelectBack back(session);
  lib::LocalNames names(session.outer());
  names.set("stmkft", rt::Value::character(doc.fetr));
  names.set("stmkfd", rt::Value::character(doc.fldo));
  rt::Resolver* outer = session.outer();
  session.set_outer(&names);
  const std::string statement =
      "select count(*) as n from " + *table +
      " where fetr = ?stmkft and fldo = ?stmkfd and nrdo = " + std::to_string(doc.nrdo);
  sql::SqcmdResult res = sql::sqcmd(*server, statement, "/noerrors");
  // names lives on this stack frame, so the session must get its former scope back before any
  // return below.
  session.set_outer(outer);
  if (!res.command || !res.command->ok()) return false;
  rt::WorkArea* result = session.area(res.command->cname);
  if (!result || result->eof() || result->fcount() == 0) return false;
  auto n = result->value(size_t{0});
  if (!n) return n.error();
  if (n->is_null()) return false;
  if (n->is_number()) return !(n->number() == rt::Decimal(0));
  // A count delivered as text is parsed; text that is no number gives false.
  auto d = rt::Decimal::parse(rt::trim_blanks(n->text()));
  return d && !(*d == rt::Decimal(0));
}

rt::Status stmk(rt::Session& session, bool sql_back_end, const CurrentDocument& doc,
                std::string_view opt) {
  if (sql_back_end) {
    const size_t open = opt.find('[');
    // [fisdoc]/top gives open 0 and close 7, so fisdoc is selected, and it stays selected
    // afterwards. Without a closing bracket the selection does not change.
    const size_t close = open == std::string_view::npos ? open : opt.find(']', open);
    if (close != std::string_view::npos) {
      if (auto st = session.select(opt.substr(open + 1, close - open - 1)); !st) return st;
    }
  }
  rt::WorkArea* a = session.current();
  if (!a) return rt::Error{rt::err::kNoTableInUse, "No table is open in the current work area"};
  if (sql_back_end && rt::ascii_lower(opt).find("/top") != std::string::npos) return a->go_top();
  if (rt::ascii_lower(a->order()) == "ffn") {
    auto key = seek_value(doc);
    if (!key) return key.error();
    auto found = a->seek(rt::Value::character(*key));
    if (!found) return found.error();
    // A key that is not found is still success; only a failed seek is an error.
    return rt::Status::ok();
  }
  if (sql_back_end) return rt::Status::ok();
  return a->go_top();
}

// ts, AV and 42 give 100000042; va, RP and 1234567 give 311234567. A negative number counts as 0,
// and one above seven digits keeps its last seven, so 12345678 ends in 2345678. The kind is
// compared in any letter case, the form only in capitals.
int64_t nirnr(std::string_view ft, std::string_view fd, int32_t nd) {
  const std::string kind = rt::ascii_lower(rt::trim_blanks(ft));
  const int64_t first = kind.starts_with("ts") ? 1 : kind.starts_with("ti") ? 2 : 3;
  const int64_t second = rt::trim_blanks(fd) == "AV" ? 0 : 1;
  int64_t number = nd < 0 ? 0 : nd % 10000000;
  return first * 100000000 + second * 10000000 + number;
}

}  // namespace data

namespace data {
namespace {

bool is_rp(std::string_view fldo) { return rt::trim_blanks(fldo) == "RP"; }

// empty is returned for another form without any lookup, and for a receipt not found; a failed
// lookup stays an error.
rt::Result<rt::Value> line_field(rt::Session& s, std::string_view fldo, int32_t nrdo,
                                 std::string_view field, rt::Value empty) {
  if (!is_rp(fldo)) return empty;
  auto got =
      fkod(s, {.file = "mtran", .tag = "manrd", .expr = rt::Value::numeric(nrdo), .field = field});
  if (!got) return got.error();
  if (!got->found) return empty;
  return got->value;
}

rt::Result<std::string> article_text(rt::Session& s, std::string_view fldo, int32_t nrdo,
                                     std::string_view field) {
  auto art = line_field(s, fldo, nrdo, "artnr", rt::Value::numeric(0));
  if (!art) return art.error();
  // For another form the article is the empty 0, so this stops before mfma is searched for it.
  if (!is_rp(fldo)) return std::string();
  auto got = fkod(s, {.file = "mfma", .tag = "artnr", .expr = *art, .field = field});
  if (!got) return got.error();
  if (!got->found || !got->value.is_text()) return std::string();
  return std::string(rt::trim_blanks(got->value.text()));
}

std::string number_text(const rt::Value& v, int decimals) {
  if (!v.is_number()) return "0";
  return v.number().to_string(decimals);
}

}  // namespace

bool docm(CommandRunner& r, std::string_view cm, std::string_view ali1, std::string_view msg,
          std::string_view nosqs) {
  std::string text;
  // Nothing replaces a removed line break, so the command needs its own blank where two lines
  // meet.
  for (char ch : cm)
    if (ch != '\r' && ch != '\n') text += ch;
  if (!msg.empty()) r.messages.ww(1, msg);
  bool ok = true;
  if (r.server && nosqs.empty()) {
    const std::string options = ali1.empty() ? std::string() : "[" + std::string(ali1) + "]";
    sql::SqcmdResult res = sql::sqcmd(*r.server, text, options);
    ok = res.command && res.command->ok();
  } else {
    sql::OCMD o(sql::CommandEnv{r.session, r.messages}, {.type = "", .from = text});
    o.talk = true;
    o.run();
  }
  // Both paths pass here, so a message put up before the run is taken down even after a failed
  // command.
  if (!msg.empty()) r.messages.ww(0);
  return ok;
}

bool scmd(CommandRunner& r, std::string_view selcmd, std::string_view alias) {
  // Raw commands need the server's sqs; without it the statement runs locally, where alias has no
  // effect.
  if (r.server && r.server->sqs) {
    sql::SQSCMD c(sql::CommandEnv{r.session, r.messages}, *r.server->sqs, "", std::string(selcmd));
    c.cname = std::string(alias);
    c.showcmd = true;
    return c.run();
  }
  sql::OCMD o(sql::CommandEnv{r.session, r.messages}, {.type = "", .from = std::string(selcmd)});
  return o.run();
}

rt::Status Stto::start(rt::Session& session, std::string txtfile) {
  SelectBack back(session);
  (void)session.close("stto_tmp");
  auto c = session.create_cursor("stto_tmp", "txt M");
  if (!c) return c.error();
  if (auto st = (*c)->append_blank(); !st) return st;
  file_ = txtfile.empty() ? "cm.txt" : std::move(txtfile);
  pending_.clear();
  // Set last, so that after a failed first start write still drops its text.
  active_ = true;
  return rt::Status::ok();
}

void Stto::write(std::string_view text) {
  if (active_) pending_ += text;
}

rt::Result<std::string> Stto::finish(rt::Session& session) {
  if (active_) {
    std::FILE* f = std::fopen(file_.c_str(), "wb");
    if (!f) return rt::Error{rt::err::kFileAccessDenied, file_ + ": the text cannot be written"};
    const bool written = std::fwrite(pending_.data(), 1, pending_.size(), f) == pending_.size();
    std::fclose(f);
    // Cleared before the result is checked, so a failed write is not repeated by the next finish.
    // A file that could not be opened leaves the capture active, with its text kept.
    active_ = false;
    if (!written)
      return rt::Error{rt::err::kFileAccessDenied, file_ + ": the text cannot be written"};
  }
  std::string text;
  if (std::FILE* f = std::fopen(file_.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  } else {
    return rt::Error{rt::err::kFileNotFound, file_ + ": the text cannot be read"};
  }
  if (rt::WorkArea* a = session.area("stto_tmp")) {
    if (a->eof()) (void)a->go_top();
    if (!a->eof()) {
      if (auto st = a->replace({{"txt", rt::Value::memo(text)}}); !st) return st.error();
    }
  }
  return text;
}

void Stto::close(rt::Session& session) {
  SelectBack back(session);
  (void)session.close("stto_tmp");
}

rt::Result<rt::Value> fianr(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  return line_field(s, fldo, nrdo, "artnr", rt::Value::numeric(0));
}
rt::Result<rt::Value> ficant(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  return line_field(s, fldo, nrdo, "cant", rt::Value::numeric(0));
}
rt::Result<rt::Value> fiprun(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  return line_field(s, fldo, nrdo, "prun", rt::Value::numeric(0));
}
rt::Result<std::string> fidema(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  if (!is_rp(fldo)) return std::string();
  auto dema = article_text(s, fldo, nrdo, "dema");
  if (!dema) return dema.error();
  auto cath = article_text(s, fldo, nrdo, "cath");
  if (!cath) return cath.error();
  return "[" + *dema + " " + *cath + "]";
}
rt::Result<std::string> fiunma(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  return article_text(s, fldo, nrdo, "unma");
}
// Description, quantity, unit and price are split by tabs, with 3 decimals asked for the quantity
// and 4 for the price. The first error ends the call, so no partly filled text is returned.
rt::Result<std::string> retinfo(rt::Session& s, std::string_view fldo, int32_t nrdo) {
  if (!is_rp(fldo)) return std::string();
  auto dema = fidema(s, fldo, nrdo);
  if (!dema) return dema.error();
  auto cant = ficant(s, fldo, nrdo);
  if (!cant) return cant.error();
  auto unma = fiunma(s, fldo, nrdo);
  if (!unma) return unma.error();
  auto prun = fiprun(s, fldo, nrdo);
  if (!prun) return prun.error();
  return "> " + *dema + "\t" + number_text(*cant, 3) + "\t" + *unma + "\t/" +
         number_text(*prun, 4) + " lei";
}

}  // namespace data
