// OCMD: a command object that composes one statement of the local engine's SQL from named
// parts (fields, source, condition, order, group, target), runs it against the session's
// tables and cursors, and keeps the statement, the result, the rows touched and the time.
//
// Types (kept in lower case; an upper-case first letter of the type asks for DISTINCT):
//   ""   the whole statement is `from`, already composed
//   s    SELECT [DISTINCT ]flds FROM from[ WHERE wher][ GROUP BY grby][ ORDER BY ordby]
//        [ INTO target]  (target carries its kind: "CURSOR x [READWRITE]", "TABLE x",
//        "ARRAY arezult" fills this object's own array)
//   i    INSERT INTO target (flds) VALUES (valu)
//   is   INSERT INTO target (flds) SELECT flds FROM from[ WHERE wher]
//   u    UPDATE target SET set[ FROM from][ WHERE wher]
//   cv   CREATE SQL VIEW target REMOTE CONNECT CN1 SHARE AS SELECT flds FROM from
//        [ WHERE wher][ ORDER BY ordby]  (run into the container named by the environment)
//
// Promises:
// - Table, view and cursor names of the target are checked as names before they are
//   written; a part that is not one makes prepare() fail and nothing runs. The other parts
//   are statement text written by code; values reach them as ?name parameters, bound from
//   the session's variables when the statement runs, never pasted in.
// - An update with `changedonly` touches only rows where an assigned field differs from its
//   new value, NULL counting as a value of its own (NULL to NULL is no change, NULL to 1 is);
//   texts compare exactly, trailing blanks aside. The caller's condition is put in
//   parentheses before the change test is joined to it with " and ", and `wher` itself is
//   left as it was, so composing again does not repeat the test.
// - `cv` replaces a view of the same name in the container; every other object of the
//   container (tables, relations, connections, other views) stays as it was.
// - run() (the platform's do) is true only when the statement ran: a composition that failed
//   or a server run that failed gives false, with the reason kept.
// - A failing local statement throws rt::Exception carrying the engine's error: it is a
//   fault of the program, for the system's error handler.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "lib/structures/structure_description.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "runtime/value/array.h"

namespace sql {

// What a command object runs with.
struct CommandEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::string dbc_path = {};  // the firm's database container, for `cv`
  // Opens a file in the text editor (a long statement shown before it runs); none: the
  // file is only written.
  std::function<void(const std::string&)> edit_file = {};
  // Shows a browse window over an alias with a title (a server result with `dobrow`); none:
  // nothing is shown.
  std::function<void(const std::string& alias, const std::string& title)> browse = {};
};

// The parts given at construction; every one optional.
struct CommandArgs {
  std::string type = "u";
  std::string target = {};
  std::string from = {};
  std::vector<lib::DB_FIELD> fields = {};  // the field collection of `ct` and `at_cc`
  bool doprepare = false;
  std::string flds = {};
  std::string wher = {};  // for `i`: the value list
  std::string ordby = {};
  bool showcmd = false;
};

class OCMD {
 public:
  OCMD(CommandEnv env, CommandArgs args = {});
  virtual ~OCMD() = default;
  OCMD(const OCMD&) = delete;
  OCMD& operator=(const OCMD&) = delete;

  // Builders: each appends to its part.
  void flds_(std::string_view e) { append(flds, e, ","); }
  void valu_(std::string_view e) { append(valu, e, ","); }
  void set_(std::string_view e) { append(set, e, ","); }
  // With ` and `, or with the given operator surrounded by blanks.
  void wher_(std::string_view e, std::string_view op = {});
  void cmd_(std::string_view e) { append(cmd, e, " "); }
  // Appends "<kind> join <alias> on <condition>" to `from` once per alias; kind i (inner,
  // the default), l, r or f.
  void join(const std::string& alias, std::string_view condition, char kind = 'i');

  // Composes the statement from the given parts, or from the properties where one is not
  // given (for `i` the second part is the value list); with `showcmd` shows it.
  rt::Status prepare(std::optional<std::string> flds = std::nullopt,
                     std::optional<std::string> wher = std::nullopt,
                     std::optional<std::string> ordby = std::nullopt);
  virtual rt::Status setcmd(const std::string& flds, const std::string& wher,
                            const std::string& ordby);
  // flds = the fields' local definitions, joined by commas.
  virtual rt::Status generate_fields(const std::vector<lib::DB_FIELD>& fields);

  // do: composes unless composed, runs, shows the count message. True when the statement
  // ran (rezult > 0). A composition that failed (a part that is not a name) is reported as
  // false with the reason in `error`.
  bool run(std::string_view message = {});
  virtual void docmd();
  void domessage(std::string_view message = {});
  // The last error as text: empty when there is none; else a line end (unless `nocrlf`),
  // `indent` blanks, and three lines (numbers, message, SQL state / handle / last field).
  virtual std::string aerr(int indent = 0, bool nocrlf = false) const;

  // Properties.
  std::string type;
  std::string cmd;
  std::string set;
  std::string flds;
  std::string target;
  std::string mtarget;
  std::string from;
  std::vector<lib::DB_FIELD> fields;  // the field collection of `ct` and `at_cc`
  std::string wher;
  std::string valu;
  std::string ordby;
  std::string grby;
  bool dist = false;
  struct Join {
    char kind = 'i';
    std::string condition;
  };
  std::map<std::string, Join> ljoin;  // by joined alias, lower case
  bool changedonly = true;
  bool prepared = false;
  bool showcmd = false;
  bool talk = true;
  bool nomessage = false;
  bool zeromessage = false;
  double wwtime = 0.8;
  std::string caction = "operate";
  rt::Array arezult;
  std::optional<int> rezult;
  long long tally = 0;
  double time = 0;
  // The error array of the last failed run: number, message, driver text, SQL state,
  // server error number, connection handle, and a last field.
  struct ErrorArray {
    int number = 0;
    std::string message;
    std::string driver_text;
    std::string sql_state;
    int native = 0;
    int handle = 0;
    std::string extra;
  };
  std::optional<ErrorArray> a_err;
  // Why the last composition failed; empty when it did not.
  std::optional<rt::Error> error;

 protected:
  struct Deferred {};
  // For derived classes: stores the parts and composes nothing.
  OCMD(CommandEnv env, const CommandArgs& args, Deferred);
  // The parts of an assignment list: (field, expression) at the commas and the first equal
  // sign outside quotes and parentheses.
  static std::vector<std::pair<std::string, std::string>> assignments(std::string_view set);
  static void append(std::string& part, std::string_view e, std::string_view sep);
  // The condition "at least one assigned field differs", or empty text when `set` holds no
  // assignment.
  std::string changed_condition() const;
  // An update's condition: `w`, with changedonly joined to the change test.
  std::string with_changes(const std::string& w) const;
  // "a differs from b", NULL counting as a value.
  virtual std::string differs(const std::string& field, const std::string& value) const;
  // The target of the statement types that name a table.
  virtual rt::Result<std::string> target_name() const;
  // The INTO clause of a select (" INTO CURSOR x"), empty without a target.
  virtual rt::Result<std::string> into_target() const;
  double elapsed(std::chrono::steady_clock::time_point since) const;

  CommandEnv env_;

 private:
  void run_local(const std::string& text);
  void run_view();

  bool into_own_array_ = false;
  std::string run_text_;  // what runs when it differs from `cmd` (own array target)
};

}  // namespace sql
