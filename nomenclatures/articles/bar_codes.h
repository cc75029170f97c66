// nom::BarCodes: the extra bar codes of the articles (table `codbars`, with `codbarsdb` on):
// the uniqueness check of a code (cbcheck, qmcodbarv), the rows of one article's codes and
// their writes, and the compaction of the table on the server.
//
// Local tables: `codbars` is the work area of that alias, open with the filter "artnr > 0";
// a removed code keeps its row with the number negated, so readers see positive numbers only.
// The article cursor `fmdc` holds the main codes (order `codbar`). Server: every statement is
// bound (texts without trailing blanks) and `codbars` there holds the main codes too (the
// triggers of bar_code_triggers.h).
//
// What it promises:
// - A code is compared whole (trailing blanks ignored); an empty code always passes. The first
//   row that holds the code decides. A refusal is shown until a key, with the back end's text.
// - Local: the pointer, order and filter of the areas are as they were after every call.
// - remove() never makes two rows with one primary key (`cc`: number in 8 characters and
//   code): a code removed again by an article that removed it before is deleted instead of
//   negated a second time.
// The object must not outlive its session, messages or server.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "nomenclatures/articles/article_service.h"
#include "runtime/session/session.h"

namespace nom {

inline constexpr std::string_view kCodbarsAlias = "codbars";
inline constexpr int kCodbarWidth = 17;  // codbars.codbar, fismat.codbar: C(17)

struct BarCodesEnv {
  rt::Session& session;
  lib::Messages& messages;
  ArticleServer* server = nullptr;  // none: local tables
  std::string codbars = std::string(kCodbarsAlias);
  std::string fmdc = "fmdc";
};

class BarCodes {
 public:
  explicit BarCodes(BarCodesEnv env) : env_(std::move(env)) {}
  // Closes the areas of its own (the codes' order of the local tables).
  ~BarCodes();
  BarCodes(const BarCodes&) = delete;
  BarCodes& operator=(const BarCodes&) = delete;

  // cbcheck(cb, anr): whether the code may be given to article `anr` (0: a new article, so
  // any holder refuses it). Shows the refusal itself.
  bool cbcheck(std::string_view cb, long long anr);
  // qmcodbarv: an empty value passes, else cbcheck(value, anr).
  bool qmcodbarv(std::string_view value, long long anr);

  // The codes of article `artnr` (without trailing blanks), ordered by code.
  std::vector<std::string> codes(long long artnr);
  // Removes the article's rows holding `code`; the rows affected.
  long long remove(long long artnr, std::string_view code);
  // Adds (artnr, code); whether it was written.
  bool insert(long long artnr, std::string_view code);
  // Changes the article's rows holding `from` to `to`; the rows affected.
  long long update(long long artnr, std::string_view from, std::string_view to);

  // The right click on the label "CodBar:": for users of level 1 or 2 on the server with the
  // table on, "Compactati tabela [codbars]?"; on yes the rows of articles no longer in
  // `fismat` are deleted and "<n> pozitii sterse din [codbars]" shown until a key when there
  // were any. Refused without a word otherwise. The rows deleted.
  long long compact(int ulevel, bool codbarsdb);

  bool server() const { return env_.server != nullptr; }
  BarCodesEnv& env() { return env_; }

 private:
  // The article number of the first row of the table behind `alias` holding the code in its
  // order `codbar`, none when no row holds it.
  std::optional<long long> holder(const std::string& alias, std::string_view code);
  // An area of its own over the table behind `alias`, in the order `codbar`, opened at the
  // first check: the caller's area keeps its order and pointer, and a check is one seek.
  rt::WorkArea* code_order(const std::string& alias);
  void refuse(std::string text);
  // A bound statement that writes on the server: the rows it touched, -1 when it failed (said).
  long long server_write(std::string_view statement, const std::vector<rt::Value>& params);
  // Locally: `change` run on each live row (artnr, code), under its record lock; the rows
  // changed.
  long long change_rows(long long artnr, std::string_view code,
                        const std::function<rt::Status(rt::WorkArea&)>& change);
  rt::WorkArea* codbars();

  BarCodesEnv env_;
  std::vector<std::string> own_;  // the aliases of the areas of its own
};

// The code padded with blanks to the field's width, as the tables hold it.
std::string padded_code(std::string_view code);

}  // namespace nom
