// The firm's mandatory client fields: the options `icl_*` that say which data a client must
// have before its invoice prints, what a client still lacks of them, and the layout of the
// window that asks for the missing ones.
//
// What it promises:
// - The options, in the order the configuration shows them: one per client field (denumire
//   and cod fiscal on by default, the others off), `icl_wo` "numai avertizare" (on) and
//   `icl_ctr`, the condition that makes the contract fields mandatory ("cli.massm<8").
//   read_icl() restores them from "wicl.mem" of the data folder over the defaults; write_icl()
//   writes every one of them there.
// - missing_fields(): the fields whose option is on and whose value in the client's row is
//   empty (blank text, 0 for a number such as acod, tplata, nrctr, an empty date), in that
//   order; the two contract fields only when `icl_ctr` is empty or holds for the row. A
//   condition that cannot be read or tested counts as holding, and `status` says so.
// - ask_layout(): the asking window: rows 10 pixels from the top, each lower by 1.2 font
//   heights plus 5; labels as wide as the longest caption times 1.6 average characters; a box
//   as wide as its field's width times 2 average characters; label and box centred as one
//   block with 1 pixel between; the caption the client's name trimmed in capitals with
//   " (informatii lipsa)"; the width the larger of the caption's length times 1.6 average
//   characters plus 10 and the label width plus the widest box plus 31; the height the rows
//   times the step plus 20 plus the OK button's height and 4; the button " OK " centred at the
//   bottom.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/conditions/condition.h"
#include "data/sql/commands/sqcmd.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/mem/mem_file.h"

namespace nom {

struct MandatoryField {
  std::string_view option;   // icl_codf
  std::string_view label;    // the check box of the configuration
  std::string_view field;    // of the client's row
  std::string_view caption;  // in the asking window
  bool on_by_default;
};

// The sixteen client fields, the two contract fields last.
std::span<const MandatoryField> mandatory_fields();

inline constexpr std::string_view kIclWoLabel = "numai avertizare";
inline constexpr std::string_view kIclCtrTip = "conditia pt contract obligatoriu";
inline constexpr std::string_view kIclCtrDefault = "cli.massm<8";

struct IclOptions {
  std::map<std::string, bool, std::less<>> on;  // by option name
  bool wo = true;
  std::string ctr = std::string(kIclCtrDefault);

  static IclOptions defaults();
  bool is_on(std::string_view option) const;
  std::vector<rt::mem::Variable> variables() const;
  void take(const std::vector<rt::mem::Variable>& vars);
};

// From "wicl.mem" of the data folder over the defaults; a damaged file is an error naming it
// and the defaults stay.
rt::Result<IclOptions> read_icl(const std::string& dpath);
rt::Status write_icl(const IclOptions& options, const std::string& dpath);

struct MissingField {
  std::string field;
  std::string caption;
};

struct Missing {
  std::vector<MissingField> fields;
  std::string status;  // what to show on the status line; empty when nothing is to be said
};

// `types`: the type letters of the client row's fields, by lower-case name.
Missing missing_fields(const IclOptions& options, const data::FieldLookup& client,
                       const std::map<std::string, char>& types);

// The print check's answer once the client's fields are counted again after the asking
// window: it passes when none is missing or with "numai avertizare"; otherwise
// "Lipsa informatii obligatorii despre client.." is to be shown and the invoice not printed.
inline constexpr std::string_view kLipsaInformatii = "Lipsa informatii obligatorii despre client..";
bool mandatory_passes(const IclOptions& options, const Missing& after);

// The print check before an invoice goes to the printer (`chicli`): the document's client
// found by code in the client rows `alias`; nothing missing passes; otherwise, with the
// client's row locked (not obtained: the window is not shown), the asking window over the row,
// then the row unlocked; on the server what was typed is stored in the server's row of the
// client before the recount. The recount decides as mandatory_passes(), showing
// kLipsaInformatii when the invoice is stopped. A client that is not found stops the invoice,
// said as kClientNegasit. The client rows keep their position.
inline constexpr std::string_view kClientNegasit =
    "Clientul documentului nu exista in nomenclator; factura nu se listeaza.";

struct PrintCheckEnv {
  rt::Session& session;
  lib::Messages& messages;
  IclOptions options;
  std::string alias = "cli";
  // The asking window over the client's row, on which the area stands.
  std::function<void(rt::WorkArea& client, const std::vector<MissingField>& missing)> ask;
  // On the server: the typed fields into the server's row of client `codi`; none on local
  // tables, where the row is the table's.
  std::function<rt::Status(int codi, const rt::NameValues& values)> store;
  std::function<void(std::string_view text)> status;  // the status line
};

bool print_check(PrintCheckEnv& env, int codi);

// The server's row of client `codi` as it is now, into the cursor `alias` (the check reads it
// there: another station may have completed it); the code bound.
rt::Status read_client_row(sql::SqcmdEnv& env, int codi, std::string_view alias);

// The server's row of client `codi` takes `values` (fields of the mandatory list only), the
// code and the values bound.
rt::Status store_client_fields(sql::SqcmdEnv& env, int codi, const rt::NameValues& values);

struct AskMetrics {
  int font_height = 16;
  double avg_char_width = 7;
  int button_height = 25;
  int button_width = 60;
};

struct AskRow {
  std::string field;
  std::string label;  // the caption followed by ":"
  int top = 0;
  int label_left = 0, label_width = 0;
  int box_left = 0, box_width = 0;
};

struct AskLayout {
  std::string caption;
  int width = 0, height = 0;
  std::vector<AskRow> rows;
  int button_left = 0, button_top = 0;
};

// `widths`: the width of each missing field in characters.
AskLayout ask_layout(const std::vector<MissingField>& missing, std::string_view client_name,
                     const std::map<std::string, int>& widths, const AskMetrics& m);

inline constexpr std::string_view kAskSuffix = " (informatii lipsa)";
inline constexpr std::string_view kAskOk = " OK ";

}  // namespace nom
