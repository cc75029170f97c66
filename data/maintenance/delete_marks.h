// Delete marks and the two compactions. Rows are not removed at once: the character-style
// windows toggle a row's delete mark with Ctrl+T under the guards below, a document counts as
// deleted when its kind code is written in capitals, and two compactions remove what is left
// over: stock rows with no quantity and no line, and document headers that have no line in
// any line table or that repeat the key of a header kept before them.
//
// Every routine gives back the selected work area, and the order, filter, relations and row
// of the aliases it borrows. In network mode the header compaction never deletes nor packs:
// it flags the superfluous headers (dflag) and writes their kind codes in capitals.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/network/exclusive_pack.h"
#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace data {

// exist: whether `expr` is found in alias `file` under tag `tag`, its filter ignored; the
// alias keeps its order, filter and row, and the selected area is restored.
rt::Result<bool> exist(rt::Session& s, std::string_view file, std::string_view tag,
                       const rt::Value& expr);
// reloff: the relation of `parent` into `child` removed; its key expression, or empty text
// when there was none.
rt::Result<std::string> reloff(rt::Session& s, std::string_view parent, std::string_view child);
// tagex: whether `tn` is among the first 20 tags of alias `alias`.
bool tagex(rt::Session& s, std::string_view alias, std::string_view tn);
// sdeletag / tdeletag: the tag lopa (and for the lines data) removed from the selected table
// when it has them.
rt::Status sdeletag(rt::Session& s);
rt::Status tdeletag(rt::Session& s);
// dl: the current row of the selected alias marked deleted (unmarked when it is marked);
// then the pointer moves one row back (one on at the top).
rt::Status dl(rt::Session& s);

struct DeleteGuards {
  rt::Session& session;
  lib::Messages& messages;
  // The operation password for deleting a validated document (or the quick delete).
  std::function<bool()> password;
  // The tag names of the key macros nk (stock key) and tnk (document key).
  std::string nk = "alp";
  std::string tnk = "ffn";
};

// ctrlt: Ctrl+T in the window named `window` ("Materiale", "Nomenclator", "Tranzactii",
// "Documentul_curent"); true when the mark was toggled. The stock window works on alias
// stoc (lines in tran, tag nk), the article window on the selected alias (its stock relation,
// order lines in alias tran_, tag nk, by its field k1), the document windows on the selected
// alias with the header in fisdoc. A refusal waits for a key on the status line.
rt::Result<bool> ctrlt(DeleteGuards& g, std::string_view window);

// ctrls: the quick delete of the current document in "Documentul_curent" while tran is
// selected: the header's fetr and ft and the document's lines' fetr in capitals. `after`
// is the transaction window's second button action. True when done.
rt::Result<bool> ctrls(DeleteGuards& g, std::string_view window,
                       const std::function<void()>& after = {});

// What the compactions run with: the data folder (ending with a separator), the messages,
// the wait of the exclusive pack and the session switch nwork.
struct Compaction {
  rt::Session& session;
  lib::Messages& messages;
  NetWait& wait;
  std::string dpath;
  bool nwork = false;
  std::string variant = {};  // in variant ig the headers are also open as dfur
  // The tag names of the key macros nk (stock key) and tnk (document key).
  std::string nk = "alp";
  std::string tnk = "ffn";
};

// stkmpkt on local tables: every stock row with stoc 0 and no line in tran (by k, tag nk)
// removed by packing stoc. With `a` 1 all tables are closed afterwards. The count removed.
rt::Result<int> stkmpkt(Compaction& c, int a);

// The statement of the server's stock compaction: the stock rows with stoc 0 for which no
// line has the same values in every primary-key field of stoc.
std::string stkmpkt_statement(const std::vector<std::string>& pkey);
// The message of the server's stock compaction: "<n> pozitii sterse" and "in <t> sec", or
// "operatie esuata.." when the statement failed (n < 0).
std::vector<std::string> stkmpkt_report(long long n, double seconds);

// stkmpkt on the server: the statement run through qcm under the wait text "Compactare stoc..";
// the report is shown in a box. The rows deleted, or -1 when the statement failed.
long long stkmpkt_server(sql::SqcmdEnv& env, const std::vector<std::string>& pkey);

// fdkmpkt: the header compaction. `a` 1 opens and closes its own tables; `a` 0 works inside
// the transaction window: the open line alias tran is used in place and the set is restored.
// `tk` is the document-key expression of headers and lines (tag tnk of each). The count of
// headers removed (or flagged in network mode). In variant ig an open alias dfur (the headers
// once more) is closed for the run, since the pack needs the headers open once, and opened
// again in its area in order dcod at the end, whatever the outcome.
rt::Result<int> fdkmpkt(Compaction& c, int a, std::string_view tk);

}  // namespace data
