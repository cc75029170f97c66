// nom::nm_ster: the documents in which an article occurs, and the deletion of a passive article;
// nom::article_in_use: whether an article may still be deleted at all.
//
// What it promises:
// - article_in_use: an article is in use while a line of tran, ctran, ftran or tran_rx names
//   it, or a stock row of it holds a quantity other than 0; the same statements on the server
//   and, over the tables open in the session, on the local engine. The article's number is a
//   bound parameter.
// - article_documents: one row per line of the article in `sqlresult` (date, kind, form,
//   number, quantity, price, partner or place `ext`, note, creation and change dates, user):
//   the lines of tran and ctran with their headers, and those of ftran (kind fc) and tran_rx
//   (kind rx), by date, form descending and number.
// - nm_ster(mode "tran", artnr, justbrow, hali) on the server: without documents a list call
//   says "Nu exista documente pt acest articol." until a key and answers false; a deletion with
//   stock says "Exista <n> pozitii in stoc" and answers false, without stock asks "Stergeti
//   articolul pasiv [<dema> <cath>] ?". With documents the list is shown; a list call answers
//   true, a deletion false (an article with documents is never deleted). The deletion removes
//   the article and its stock rows in one server transaction; the article's rows leave the
//   cursor `hali` only after it was committed. A failed statement deletes nothing.
// - On local tables nm_ster lists, checks and deletes nothing and answers false.
#pragma once

#include <string>
#include <string_view>

#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"

namespace nom {

inline constexpr std::string_view kNuExistaDocumente = "Nu exista documente pt acest articol.";

// The document list window over `alias` (DOCUMENTE), for the article `title` names.
class ArticleDocumentsView {
 public:
  virtual ~ArticleDocumentsView() = default;
  virtual void show(std::string_view alias, std::string_view title) = 0;
};

struct ArticleDeletionEnv {
  sql::SqcmdEnv& sql;
  lib::Messages& messages;
  ArticleDocumentsView& view;
  bool on_server = true;
  bool datacreat = true;  // the firm's headers keep their creation and change dates
};

rt::Result<bool> article_in_use(sql::SqcmdEnv& env, long long artnr);

// The statement of the document list, the article's number bound as ?m.artnr_ster.
std::string article_documents_sql(bool datacreat);

// The number of rows put in `sqlresult`; -1 when the statement failed (the failure was shown).
long long article_documents(sql::SqcmdEnv& env, long long artnr, bool datacreat = true);

bool nm_ster(ArticleDeletionEnv& env, std::string_view mode, long long artnr, bool justbrow,
             std::string_view hali, std::string_view dema, std::string_view cath);

}  // namespace nom
