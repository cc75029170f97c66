/*
 * Adds or changes an article, or gives an article its stock row, on behalf of a document line.
 * qmatnou chooses the path and returns qmok_, which the save methods set on success; the forms
 * receive the service itself and work through its methods. The record and the line belong to the
 * caller and are changed in place. qmfmstp has to fill read_ before save_change runs, because that
 * snapshot is how a change by another user is noticed. Articles and stock rows are reached by SQL
 * when there is a server and through work areas otherwise.
 */
#include "nomenclatures/articles/article_service.h"

#include <fmt/format.h>

#include <regex>

#include "data/network/network_mark.h"
#include "data/records/record_insert.h"
#include "data/sql/server_rows/ifm_server.h"
#include "lib/window_hooks/form_helpers.h"
#include "nomenclatures/articles/area_scopes.h"
#include "nomenclatures/articles/bar_code_triggers.h"
#include "nomenclatures/articles/server_exec.h"
#include "runtime/expr/expression.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace nom {

namespace {

// A missing place is written as 15 blanks, not as an empty text.
const std::string kBlankPlace(15, ' ');

// The fields a new article does not take over from the article it starts from.
constexpr std::string_view kNotCopied[] = {"prva", "pcua",   "prv1",  "gr1",
                                           "gr2",  "codbar", "dema1", "codart"};

// The key expression with the names of the article's fields read as variables.
std::string as_variables(std::string_view expr) {
  // "upper(dema+cath)" becomes "upper(m.dema+m.cath)". A name after a dot, a ">" or a word
  // character is left alone, so "m.dema" is not prefixed twice, and the closing word boundary
  // keeps "dema1" out.
  static const std::regex field(R"((^|[^.>\w])(dema|cath|cutie)\b)", std::regex::icase);
  return std::regex_replace(std::string(expr), field, "$1m.$2");
}

rt::Value text(std::string_view t) { return rt::Value::character(std::string(t)); }
rt::Value num(const rt::Decimal& d) { return rt::Value::numeric(d); }

// SEEK with SET NEAR: the typed value or, when it is missing, the next one in the order.
void seek_near(rt::Session& session, rt::WorkArea& a, const rt::Value& key) {
  // The setting belongs to the whole session, so it is put back at once; left on, it would change
  // what later searches do on a miss.
  rt::Settings& st = session.settings();
  const bool was = st.near;
  st.near = true;
  (void)a.seek(key);
  st.near = was;
}

}  // namespace

// The record and the line are held by reference and must outlive the service; the environment and
// the document kind are its own.
ArticleService::ArticleService(ArticleEnv env, ArticleRecord& article, trans::Line& line,
                               std::string fetr, ArticleCaller caller)
    : env_(std::move(env)),
      article_(article),
      line_(line),
      fetr_(std::move(fetr)),
      caller_(caller) {}

rt::WorkArea* ArticleService::area(const std::string& alias) { return env_.session.area(alias); }

// Clearing qmok_ first keeps the success of an earlier call out of this one's answer. A mode other
// than 0 and 1 does nothing and returns false.
bool ArticleService::qmatnou(int a, bool updatemode, std::string_view hali) {
  updatemode_ = updatemode;
  hali_ = std::string(hali);
  qmok_ = false;
  if (a == 1) return article_form();
  if (a == 0) return stock_row();
  return false;
}

// Shows the form until closeqms or Esc ends the loop. Esc after a saved article still returns
// true, since qmok_ is not taken back.
bool ArticleService::article_form() {
  KeepSelected keep(env_.session);
  // The line's place is remembered because the form works on line_.lp and line_.lopa as the
  // article's probable place.
  const rt::Decimal saved_lp = line_.lp;
  const std::string saved_lopa = line_.lopa;
  line_.lp = article_.number("fmlp");
  lpprob_ = line_.lp != 0;
  const std::string& pvar = env_.settings.pvar;
  if (pvar != "ib" && pvar != "ig") {
    // True means show the form again. closeqms sets it to false from inside the form; with article
    // codes it is false before the form opens, so there is one pass.
    qmatscx_ = true;
    for (;;) {
      closing_ = false;
      // The form of article codes is shown once.
      if (env_.settings.ecodart) qmatscx_ = false;
      const int key = env_.forms.article_form(*this, env_.settings.ecodart);
      if (!qmatscx_ || key == lib::kKeyEsc) break;
    }
    if (!updatemode_) {
      if (qmok_) line_.fst = false;
      if (env_.hooks.reload_line) env_.hooks.reload_line(qmok_);
    }
  }
  // An article without a probable place leaves 0 on the line. For these document kinds the place
  // the line had before the form is then put back, number and name together.
  const bool keeps_place =
      fetr_ == "re" || fetr_ == "ti" || ((fetr_ == "va" || fetr_ == "vr") && env_.settings.faserv);
  if (line_.lp == 0 && keeps_place) {
    line_.lp = saved_lp;
    line_.lopa = saved_lopa;
  }
  return qmok_;
}

// The code is looked up in the order "lp". A table that is not open, a failed search and an
// unknown code all give an empty name, which callers take as no place.
std::string ArticleService::place_name(const rt::Decimal& lp) {
  rt::WorkArea* a = area(env_.settings.lopa);
  if (!a) return {};
  KeepOrder order(*a, "lp");
  auto hit = a->seek(num(lp));
  if (!hit || !*hit) return {};
  auto v = a->value("lopa");
  return v && v->is_text() ? v->text() : std::string();
}

std::string ArticleService::group_name(const rt::Decimal& cod) {
  rt::WorkArea* a = area(env_.settings.grdic);
  if (!a) return {};
  KeepOrder order(*a, "cod");
  auto hit = a->seek(num(cod));
  if (!hit || !*hit) return {};
  auto v = a->value("den");
  return v && v->is_text() ? v->text() : std::string();
}

// The code comes from the article's fmlp; for the stock form, a 0 there gives way to the line's
// place, and a 0 in both to the first place by code. A code whose place no longer exists ends as 0
// and a blank name, so number and name stay in step.
void ArticleService::place_defaults(bool stock_form) {
  rt::Decimal code = article_.number("fmlp");
  if (stock_form && code == 0) code = line_.lp;
  if (stock_form && code == 0) {
    // The first storage place in code order.
    if (rt::WorkArea* a = area(env_.settings.lopa)) {
      KeepOrder order(*a, "lp");
      if (a->go_top() && !a->eof()) {
        line_.lopa = a->value("lopa")->text();
        line_.lp = a->value("lp")->number();
        article_.set("fmlp", num(line_.lp));
      }
    }
    place_enabled_ = true;
    return;
  }
  const std::string name = code == 0 ? std::string() : place_name(code);
  if (!name.empty()) {
    line_.lp = code;
    line_.lopa = name;
  } else {
    line_.lp = 0;
    line_.lopa = kBlankPlace;
  }
  place_enabled_ = true;
}

// Any mode but 1 takes the defaults of the stock form. In mode 1 the probable-place box decides,
// and an article that already has a place turns it on.
void ArticleService::rdwh(int mode) {
  if (server() && env_.settings.codbarsdb) {
    sql::SqcmdEnv sqcmd{env_.session, env_.messages, &env_.server->sqs};
    (void)create_bar_code_triggers(sqcmd);
  }
  if (mode != 1) {
    place_defaults(true);
    return;
  }
  if (article_.number("fmlp") != 0) lpprob_ = true;
  if (lpprob_) {
    place_defaults(false);
    return;
  }
  lpprobv(false);
}

// Both codes are set to 0 before place_defaults(true), because only then does it reach the branch
// that picks the first place; an old code on the line would otherwise be kept.
void ArticleService::lpprobv(bool on) {
  lpprob_ = on;
  if (!on) {
    article_.set("fmlp", num(0));
    line_.lp = 0;
    line_.lopa = kBlankPlace;
    place_enabled_ = false;
    return;
  }
  article_.set("fmlp", num(0));
  line_.lp = 0;
  place_defaults(true);
}

// An empty or unchanged code is accepted without a search. A code in use needs the answer Da;
// otherwise the remembered code goes back into the record and the result is false.
bool ArticleService::codart_check(std::string_view remembered) {
  const std::string typed(rt::trim_blanks(article_.text("codart")));
  if (typed.empty() || typed == rt::trim_blanks(remembered)) return true;
  article_.set("codart", text(typed));
  bool ok = true;
  if (server()) {
    auto r = exec(env_.server->sqs, "select dema, cath from fismat where codart=?p0 limit 3",
                  {text(typed)});
    if (r && !r->result_sets.empty() && !r->result_sets[0].rows.empty()) {
      const auto& first_row = r->result_sets[0].rows[0];
      auto t = [](const rt::Value& v) {
        return v.is_text() ? std::string(rt::trim_blanks(v.text())) : std::string();
      };
      ok = env_.messages.nuda(fmt::format("Echivalent cu [{} {}], continuati?", t(first_row[0]),
                                          t(first_row[1]))) == lib::kNuda_Da;
    }
  } else if (rt::WorkArea* a = area(env_.settings.fmdc); a && a->field_index("codart")) {
    // The whole code: padded to the field's width, so that "12" does not find "123".
    const size_t width = static_cast<size_t>(a->afields()[*a->field_index("codart")].width);
    // With a field width of 8, "12" is searched as "12" and six blanks. The key is in upper case,
    // while the record keeps the code as typed.
    std::string key = rt::ascii_upper(typed);
    if (key.size() < width) key.resize(width, ' ');
    bool found = false;
    {
      KeepOrder order(*a, "codart");
      // The search moves the table others are standing on, so its record number is noted and
      // restored before the question is asked.
      const int32_t at = a->recno();
      auto hit = order.ok() ? a->seek(text(key)) : rt::Result<bool>(false);
      found = hit && *hit;
      if (at > 0) (void)a->go(at);
    }
    if (found) ok = env_.messages.nuda("Acest cod exista, continuati?") == lib::kNuda_Da;
  }
  if (!ok) article_.set("codart", text(remembered));
  return ok;
}

// Prepares the record when the form starts. In update mode it loads the stored article, which
// locally is the record fmdc stands on, so the caller must have positioned it. For a new article
// it clears what should not be inherited and proposes a unit and a group.
void ArticleService::qmfmstp() {
  KeepSelected keep(env_.session);
  if (updatemode_) {
    read_.clear();
    if (server()) {
      auto r = exec(env_.server->sqs, "select * from fismat where artnr=?p0",
                    {num(article_.number("artnr"))});
      if (r && !r->result_sets.empty() && !r->result_sets[0].rows.empty()) {
        const auto& set = r->result_sets[0];
        for (size_t i = 0; i < set.columns.size(); ++i) {
          const std::string name = rt::ascii_lower(set.columns[i].name);
          // Columns the record has no name for are skipped, so they are neither loaded nor
          // compared nor written later.
          if (!article_.has(name)) continue;
          read_.emplace_back(name, set.rows[0][i]);
        }
      }
    } else if (rt::WorkArea* a = area(env_.settings.fmdc); a && !a->eof()) {
      for (const rt::FieldInfo& f : a->afields()) {
        const std::string name = rt::ascii_lower(f.name);
        if (auto v = a->value(name)) read_.emplace_back(name, *v);
      }
    }
    // read_ stays as it was read while the form edits article_; the difference between the two is
    // the user's own change.
    for (const auto& [n, v] : read_) article_.set(n, v);
    den_ = group_name(article_.number("grup"));
    const std::string place = place_name(article_.number("fmlp"));
    line_.lopa = place.empty() ? kBlankPlace : place;
    return;
  }
  // The receipt generator keeps all the values it brought. The scanner keeps the bar code, which
  // it has just supplied, and loses the rest of the list.
  if (caller_ != ArticleCaller::ReceiptGenerator) {
    for (std::string_view f : kNotCopied) {
      if (f == "codbar" && caller_ == ArticleCaller::Scanner) continue;
      if (article_.has(f)) article_.clear(f);
    }
    // The unit of the article with the highest number.
    if (server()) {
      auto r = exec(env_.server->sqs, "select unma from fismat order by artnr desc limit 1", {});
      if (r) {
        if (auto v = first(*r)) article_.set("unma", *v);
      }
    } else if (rt::WorkArea* a = area(env_.settings.fma)) {
      KeepOrder order(*a, "artnr");
      const int32_t at = a->recno();
      if (a->go_bottom() && !a->eof()) article_.set("unma", *a->value("unma"));
      if (at > 0) (void)a->go(at);
    }
  }
  // Without a group, the one grdic stands on is proposed; at the end of the table the article
  // stays without one.
  if (article_.number("grup") == 0) {
    if (rt::WorkArea* g = area(env_.settings.grdic); g && !g->eof()) {
      article_.set("grup", *g->value("cod"));
      den_ = g->value("den")->text();
    }
  } else {
    den_ = group_name(article_.number("grup"));
  }
}

void ArticleService::qmfmpbv(int pb) {
  if (pb == 2) {
    closeqms();
    return;
  }
  if (pb != 1) return;
  if (updatemode_) {
    save_change();
  } else {
    save_new();
  }
  env_.forms.refresh();
}

void ArticleService::closeqms() {
  qmatscx_ = false;
  closing_ = true;
}

// Looks for the same name and characteristics, and on the server also the same box quantity for
// the receipt generator. A failed query or key counts as no duplicate, so the save goes on without
// a question.
bool ArticleService::is_duplicate() {
  const ArticleSettings& s = env_.settings;
  if (server()) {
    Params p = {article_.get("dema"), article_.get("cath")};
    std::string statement = "select artnr from fismat where dema=?p0 and cath=?p1";
    if (caller_ == ArticleCaller::ReceiptGenerator) {
      statement += " and cutie=?p2";
      p.push_back(article_.get("cutie"));
    }
    auto r = exec(env_.server->sqs, statement + " limit 1", p);
    return r && first(*r).has_value();
  }
  rt::WorkArea* a = area(s.fmdc);
  if (!a) return false;
  KeepSelected keep(env_.session);
  // The index key is built from full-width fields, so the variables must be padded too. The list
  // is a named local because Scope refers to it.
  const rt::NameValues padded = article_.padded();
  ArticleRecord::Scope vars(env_.session, padded);
  auto key = rt::Expression::compile(as_variables(s.dmk), env_.session.settings());
  if (!key) return false;
  auto value = key->eval(env_.session, env_.session.settings());
  if (!value) return false;
  // A filter could hide the very article being looked for, so it is lifted for the search and then
  // put back.
  const std::string filter = a->filter();
  if (!filter.empty()) (void)a->set_filter("");
  bool found = false;
  {
    KeepOrder order(*a, s.dnk);
    const int32_t at = a->recno();
    auto hit = a->seek(*value);
    found = hit && *hit;
    if (at > 0) (void)a->go(at);
  }
  if (!filter.empty()) (void)a->set_filter(filter);
  return found;
}

// The highest number plus one: 41 gives 42, and an empty table gives 1. No value means the table
// could not be read, and save_new then inserts nothing.
std::optional<long long> ArticleService::next_number() {
  if (server()) {
    auto r = exec(env_.server->sqs, "select max(artnr) from fismat", {});
    if (!r) return std::nullopt;
    auto v = first(*r);
    if (!v || v->is_null() || !v->is_number()) return 1;
    return v->number().to_int64() + 1;
  }
  rt::WorkArea* a = area(env_.settings.fma);
  if (!a) a = area(env_.settings.fmdc);
  if (!a) return std::nullopt;
  KeepOrder order(*a, "artnr");
  if (!a->go_bottom()) return std::nullopt;
  if (a->eof()) return 1;
  return a->value("artnr")->number().to_int64() + 1;
}

// The server's insert helper reads its values as variables by field name, hence the Scope. Locally
// the record is checked before it is appended, and a refusal is shown to the user.
bool ArticleService::insert_article() {
  if (server()) {
    ArticleRecord::Scope vars(env_.session, article_.values());
    return sql::ifm1(env_.server->env, env_.server->sqs, env_.server->catalogue, "fmdc") > 0;
  }
  rt::WorkArea* a = area(env_.settings.fmdc);
  if (!a) return false;
  const rt::NameValues values = article_.for_area(*a);
  if (rt::Status s = data::check_new_record(*a, values); !s) {
    env_.messages.msgbox("", {s.error().message});
    return false;
  }
  if (rt::Status s = data::append_whole(*a, values); !s) {
    env_.messages.msgbox("", {s.error().message});
    return false;
  }
  (void)a->flush();
  return true;
}

// Saves under a new number. Taking the number and inserting happen under one network mark, so that
// two stations following this path do not both read the same maximum. The mark's block ends before
// the message that waits for a key.
void ArticleService::save_new() {
  if (is_duplicate() &&
      env_.messages.nuda(fmt::format("Doriti sa dublati articolul {} {} ?",
                                     rt::trim_blanks(article_.text("dema")),
                                     rt::trim_blanks(article_.text("cath")))) != lib::kNuda_Da)
    return;
  // Kept so that a failed insert can put both back; the record would otherwise carry a number no
  // stored article has.
  const rt::Value was_artnr = article_.get("artnr");
  const rt::Value was_codart = article_.get("codart");
  {
    data::NetworkMark mark(env_.status, env_.settings.dpath);
    if (!mark.take(kDefinireArticol)) {
      env_.messages.ww(1, kNuSauInregistrat);
      return;
    }
    const std::optional<long long> n = next_number();
    bool inserted = false;
    if (n) {
      article_.set("artnr", num(rt::Decimal(static_cast<int>(*n))));
      // An article left without a code gets its number, right-aligned in eight: 42 becomes six
      // blanks and "42".
      if (article_.has("codart") && article_.text("codart").empty())
        article_.set("codart", text(fmt::format("{:>8}", *n)));
      inserted = insert_article();
    }
    if (!inserted) {
      article_.set("artnr", was_artnr);
      article_.set("codart", was_codart);
      env_.messages.ww(1, kNuSauInregistrat);
      return;
    }
  }
  qmok_ = true;
  // Only the plain document caller sees the number and keeps the form open for another article;
  // for the others the form closes after the first save.
  const bool quiet = caller_ != ArticleCaller::Document;
  if (!quiet) {
    env_.messages.ww(-1, fmt::format("Articolul s-a inregistrat cu codul {}",
                                     article_.number("artnr").to_int64()));
  }
  if (env_.hooks.requery) env_.hooks.requery();
  // With a server, fmdc is moved onto the new article, after the requery hook has had its turn.
  if (rt::WorkArea* a = area(env_.settings.fmdc); a && server()) {
    KeepSelected keep(env_.session);
    (void)env_.session.select(env_.settings.fmdc);
    (void)a->locate(fmt::format("artnr={}", article_.number("artnr").to_int64()));
  }
  // Both codes belong to the article just saved. They are emptied only now, after the insert, so
  // that the next article does not start with them.
  if (article_.has("codart")) article_.clear("codart");
  if (article_.has("codbar")) article_.clear("codbar");
  line_.prun = 0;
  if (quiet) closeqms();
}

// Writes only if the stored row still equals what qmfmstp read. On both branches the row is locked
// first, then compared, then written; comparing before the lock would let another user's change
// slip in between and be overwritten.
void ArticleService::save_change() {
  const rt::Value artnr = num(article_.number("artnr"));
  auto conflict = [&](std::string_view alias) {
    lib::aex(env_.messages,
             {rt::Error(rt::err::kUpdateConflict,
                        fmt::format("Update conflict in '{}': the article {} was changed by "
                                    "another user",
                                    alias, artnr.number().to_int64()))},
             fmt::format("{} revert 1 records", alias));
  };
  // Goes by the fields in read_; one the present row does not have is passed over and does not
  // count as a change.
  auto changed_since_read =
      [&](const std::function<std::optional<rt::Value>(std::string_view)>& now) {
        for (const auto& [n, v] : read_) {
          std::optional<rt::Value> cur = now(n);
          if (cur && !same_value(*cur, v)) return true;
        }
        return false;
      };
  if (server()) {
    rt::odbc::Connection* c = env_.server->sqs.connection();
    if (!c && env_.server->sqs.doconnect()) c = env_.server->sqs.connection();
    if (!c) return;
    // A connection already in manual mode has a transaction run by someone else, so this method
    // then neither commits nor rolls back.
    const bool own = c->transactions() != rt::odbc::TransactionMode::Manual;
    if (own && !c->set_transactions(rt::odbc::TransactionMode::Manual)) return;
    bool ok = false;
    bool gone = false;
    // "for update" holds the row until the transaction ends, which covers the comparison and the
    // update below.
    auto r = exec(env_.server->sqs, "select * from fismat where artnr=?p0 for update", {artnr});
    if (!r) {
      env_.messages.msgbox("", {r.error().message});
    } else if (r->result_sets.empty() || r->result_sets[0].rows.empty()) {
      env_.messages.ww(-1, kEroareInregistrare);
      gone = true;
    } else {
      const auto& set = r->result_sets[0];
      const bool changed = changed_since_read([&](std::string_view n) -> std::optional<rt::Value> {
        for (size_t i = 0; i < set.columns.size(); ++i)
          if (rt::ascii_iequal(set.columns[i].name, n)) return set.rows[0][i];
        return std::nullopt;
      });
      if (changed) {
        conflict(env_.settings.fmdc);
      } else {
        // The placeholder number is the count of parameters so far. With dema and cath the
        // statement reads `dema`=?p0,`cath`=?p1 where artnr=?p2. The article number is left out of
        // the assignments, as it identifies the row.
        std::string assigns;
        Params p;
        for (const auto& col : set.columns) {
          const std::string name = rt::ascii_lower(col.name);
          if (name == "artnr" || !article_.has(name)) continue;
          assigns += fmt::format("{}`{}`=?p{}", assigns.empty() ? "" : ",", name, p.size());
          p.push_back(article_.get(name));
        }
        const std::string where = fmt::format(" where artnr=?p{}", p.size());
        p.push_back(artnr);
        auto u = exec(env_.server->sqs, "update fismat set " + assigns + where, p);
        if (!u) env_.messages.msgbox("", {u.error().message});
        ok = static_cast<bool>(u);
      }
    }
    // Every outcome but a successful update is rolled back, which also releases the row after a
    // conflict, and automatic mode is then restored.
    if (own) {
      if (ok) ok = static_cast<bool>(c->commit());
      if (!ok) (void)c->rollback();
      (void)c->set_transactions(rt::odbc::TransactionMode::Automatic);
    }
    // A vanished article closes the form, as there is nothing left to change. After a conflict or
    // an error the form stays open with qmok_ false.
    if (gone) closeqms();
    if (!ok) return;
    if (env_.hooks.requery) env_.hooks.requery();
  } else {
    rt::WorkArea* a = area(env_.settings.fma);
    if (!a) return;
    KeepOrder order(*a, "artnr");
    auto hit = a->seek(artnr);
    if (!hit || !*hit || a->deleted()) {
      env_.messages.ww(-1, kEroareInregistrare);
      closeqms();
      return;
    }
    // The record number is kept because the lock, the return to the record and each unlock must
    // name the same record.
    const int32_t recno = a->recno();
    auto locked = a->rlock(recno);
    if (!locked || !*locked) {
      env_.messages.ww(-1, kEroareInregistrare);
      return;
    }
    (void)a->go(recno);
    const bool changed = changed_since_read([&](std::string_view n) -> std::optional<rt::Value> {
      auto v = a->value(n);
      if (!v) return std::nullopt;
      return *v;
    });
    // Each way out from here on unlocks the record; a return added below must do the same.
    if (changed || a->deleted()) {
      a->unlock_record(recno);
      conflict(env_.settings.fma);
      return;
    }
    rt::Status written = a->replace(article_.for_area(*a));
    if (written) written = a->flush();
    a->unlock_record(recno);
    if (!written) {
      env_.messages.msgbox("", {written.error().message});
      return;
    }
  }
  qmok_ = true;
  closeqms();
}

// With service invoicing the row is made at once, without a form, and variant "i" gives it cost 0
// by changing the line's own price. Variant "ig" makes no stock row.
bool ArticleService::stock_row() {
  const std::string& pvar = env_.settings.pvar;
  if (pvar == "ig") return false;
  if (env_.settings.faserv) {
    if (pvar == "i") line_.prun = 0;
    (void)make_stock_row();
    return qmok_;
  }
  closing_ = false;
  (void)env_.forms.stock_form(*this);
  return qmok_;
}

// Button 1 closes the form even when the row was refused; qmok_ alone tells the caller which it
// was.
void ArticleService::qmstpbv(int pb) {
  if (pb == 1) {
    (void)make_stock_row();
    closing_ = true;
  } else if (pb == 2) {
    closing_ = true;
  }
}

// Checks that the article named in the record is the one the line points to, by number as well as
// by name and characteristics. A name that exists under another number is not enough.
bool ArticleService::article_of_line() {
  const ArticleSettings& s = env_.settings;
  if (server()) {
    auto r = exec(env_.server->sqs,
                  "select artnr from fismat where artnr=?p0 and upper(dema)=upper(?p1) and "
                  "upper(cath)=upper(?p2)",
                  {num(line_.artnr), article_.get("dema"), article_.get("cath")});
    return r && first(*r).has_value();
  }
  rt::WorkArea* a = area(s.fmdc);
  if (!a) return false;
  KeepSelected keep(env_.session);
  rt::Result<rt::Value> key = rt::Value::null(rt::Type::Unknown);
  {
    // The variables are needed only while the key is computed. The scope ends before the loop
    // below evaluates the same expression on the fields of fmdc.
    const rt::NameValues padded = article_.padded();
    ArticleRecord::Scope vars(env_.session, padded);
    key = rt::evaluate(as_variables(s.dmk), env_.session, env_.session.settings());
  }
  if (!key) return false;
  const std::string filter = a->filter();
  if (!filter.empty()) (void)a->set_filter("");
  bool mine = false;
  {
    KeepOrder order(*a, s.dnk);
    const int32_t at = a->recno();
    (void)env_.session.select(s.fmdc);
    auto hit = a->seek(*key);
    // With duplicates allowed several articles share the key: only the line's own counts.
    for (bool on = hit && *hit; on && !a->eof() && !mine; on = static_cast<bool>(a->skip(1))) {
      // The unprefixed expression reads the current record of the selected table, hence the select
      // before the search. If articles 3 and 10 share the key and the line has 10, the loop passes
      // 3 and stops after 10; a different key ends it without a match.
      auto k = rt::evaluate(s.dmk, env_.session, env_.session.settings());
      if (!k || !same_value(*k, *key)) break;
      mine = a->value("artnr")->number() == line_.artnr;
    }
    if (at > 0) (void)a->go(at);
  }
  if (!filter.empty()) (void)a->set_filter(filter);
  return mine;
}

// Stock starts at 0, with an empty date and last-invoice field at their blank values; quantities
// are not entered here. Nothing is written unless article_of_line agrees, and qmok_ is set only
// after the row is stored.
bool ArticleService::make_stock_row() {
  if (!article_of_line()) {
    env_.messages.ww(-1, kMaterialInexistent);
    return false;
  }
  rt::NameValues values = {{"artnr", num(line_.artnr)},
                           {"tl", text(line_.tl)},
                           {"lp", num(line_.lp)},
                           {"prun", num(line_.prun)},
                           {"stoc", num(0)},
                           {"dtre", rt::Value::date(rt::Date())},
                           {"ultf", num(0)}};
  // The lot column is there without lots too, and takes no default on the server.
  values.emplace_back("lot", text(env_.settings.islot ? line_.lot : std::string()));
  // This price is added for variant "ia" alone.
  if (env_.settings.pvar == "ia") values.emplace_back("prvp", num(line_.prvp));
  if (server()) {
    ArticleRecord::Scope vars(env_.session, values);
    if (sql::ifm1(env_.server->env, env_.server->sqs, env_.server->catalogue, "stoc") <= 0)
      return false;
  } else {
    rt::WorkArea* a = area(env_.settings.stoc);
    if (!a) return false;
    // Local stock tables differ in their columns, so values without a matching field are dropped
    // before the check and the append.
    rt::NameValues present;
    for (auto& [n, v] : values)
      if (a->field_index(n)) present.emplace_back(n, v);
    rt::Status s = data::check_new_record(*a, present);
    if (s) s = data::append_whole(*a, present);
    if (s) s = a->flush();
    if (!s) {
      env_.messages.msgbox("", {s.error().message});
      return false;
    }
  }
  qmok_ = true;
  return true;
}

// Before opens the unit table if needed and moves it near the typed unit, Chosen copies the unit
// from the current record, and any other mode redraws the form.
void ArticleService::umksoabl(LookupMode mode) {
  const std::string& alias = env_.settings.unma;
  if (mode == LookupMode::Before) {
    if (!area(alias) && env_.hooks.open_unma) (void)env_.hooks.open_unma();
    rt::WorkArea* a = area(alias);
    if (!a) return;
    (void)a->set_order("unma");
    seek_near(env_.session, *a, text(rt::ascii_upper(article_.text("unma"))));
  } else if (mode == LookupMode::Chosen) {
    rt::WorkArea* a = area(alias);
    if (a && !a->eof()) article_.set("unma", *a->value("unma"));
  } else {
    env_.forms.refresh();
  }
}

// Starts the list near the group name now shown. A choice sets the code in the record and the name
// in den_ together, so that the two do not drift apart.
void ArticleService::grksoabl(LookupMode mode) {
  rt::WorkArea* a = area(env_.settings.grdic);
  if (!a) return;
  if (mode == LookupMode::Before) {
    (void)a->set_order("den");
    seek_near(env_.session, *a, text(rt::ascii_upper(rt::trim_right_blanks(den_))));
  } else if (mode == LookupMode::Chosen && !a->eof()) {
    article_.set("grup", *a->value("cod"));
    den_ = a->value("den")->text();
  }
}

// A chosen place goes to the line and also to the article's fmlp, which makes it the article's
// probable place as well.
void ArticleService::lksoabl(LookupMode mode) {
  rt::WorkArea* a = area(env_.settings.lopa);
  if (!a) return;
  if (mode == LookupMode::Before) {
    (void)a->set_order("lopa");
    seek_near(env_.session, *a, text(rt::ascii_upper(rt::trim_right_blanks(line_.lopa))));
  } else if (mode == LookupMode::Chosen && !a->eof()) {
    line_.lopa = a->value("lopa")->text();
    line_.lp = a->value("lp")->number();
    article_.set("fmlp", num(line_.lp));
  }
}

// Appends a record to the selected table with the next free number in `column`: 3 and 7 give 8.
// The search starts at 0, so an empty table gives 1. The form is redrawn even if the append fails,
// and the result tells which it was.
bool ArticleService::brins(std::string_view column) {
  rt::WorkArea* a = env_.session.area(env_.session.selected());
  if (!a || !a->field_index(column)) return false;
  rt::Decimal top = 0;
  (void)a->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    const rt::Decimal v = a->value(column)->number();
    if (v > top) top = v;
    return true;
  });
  const rt::Status s = data::append_whole(*a, {{std::string(column), num(top + 1)}});
  env_.forms.refresh();
  return static_cast<bool>(s);
}

}  // namespace nom
