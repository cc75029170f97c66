// lists::TextListDialog: what the older text-style list dialogs (totrecan, totor) share, and
// what the list driver gives them beyond its windowed set-up.
//
// The driver's part: the documents `fisdoc` and their lines `tran` open in the session; the
// scope `range` made of the kind and the period of the headers, "FOR fisdoc.fetr = m.lc_fetr AND
// fisdoc.data >= m.dat1 AND fisdoc.data <= m.dat2" (read through the lines too), so that the period
// fields end up in the report's scope; the partner fragment `secf` (" AND fisdoc.surs = m.surs", "
// AND fisdoc.dest = m.dest" for the destination), out of `range` while the dialog's "toti" box is
// ticked (chch). Every value is a variable of the dialog's scope, never a piece of the text.
//
// "Filtre" (SFLTV): `range` goes through the text-style filter dialog for the host "tot"
// followed by the host code; the dialog's partner (surs, dest and their names) stays as it was
// whatever the filter dialog's pickers do. Start indexes the current table into l1.idx .. l4.idx
// of the working folder, each built once per opening of the dialog and reopened afterwards, and
// hands the report, `msg`, `range` and the destination 1 to the listing dialog, with the
// dialog's variables as the report's caller scope.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "lib/messages/messages.h"
#include "lib/values/local_names.h"
#include "lists/flt/text_filter.h"
#include "runtime/session/session.h"
#include "runtime/value/date.h"

namespace lists {

// What a Start hands to the listing dialog.
struct TextListing {
  std::string repof, msg, range, alias;
  int lla = 1;
};

struct TextListEnv {
  rt::Session& session;
  lib::Messages& messages;
  std::filesystem::path work_folder;  // the session folder: l1.idx .. l4.idx
  std::string kind;                   // the kind listed
  rt::Date dat1, dat2;                // the period at the start
  // The listing dialog over `scope`, the report's caller scope while it runs.
  std::function<void(const TextListing&, rt::Resolver& scope)> lis;
  // flt(host, condition): the text-style filter dialog over the filter variables.
  std::function<std::string(const std::string& host, const std::string& condition,
                            TextFilterVars& vars)>
      flt;
};

inline constexpr const char* kWait = "Asteptati va rog..";

// A field of the current row of `w`, trimmed ("" or 0 without the area or the field).
std::string row_text(rt::WorkArea* w, const char* field);
int row_number(rt::WorkArea* w, const char* field);

// The list environment of a text-style dialog over the open tables: `fisdoc` current in date
// order, related to its lines `tran` (document-key order) and, for rean, to its supplier `fur`
// (code order), for or to its destination place `lopad` (place order).
rt::Status prepare_list_env(rt::Session& session, std::string_view host);

// The dialog's own variables for the report and the index keys, and edenu(artnr): the display
// name of an article (its name, a blank and its characteristics when it has any, " /" and its
// box size when it is not empty), read from `fismat` in article order.
class DialogScope : public lib::LocalNames {
 public:
  DialogScope(rt::Session& session, rt::Resolver* outer)
      : lib::LocalNames(outer), session_(session) {}
  std::optional<rt::Result<rt::Value>> call(const rt::ExternalCall& call) override;

 private:
  rt::Session& session_;
};

class TextListDialog {
 public:
  TextListDialog(TextListEnv env, std::string host, std::string secf);
  virtual ~TextListDialog();
  TextListDialog(const TextListDialog&) = delete;
  TextListDialog& operator=(const TextListDialog&) = delete;

  const std::string& host() const { return host_; }
  std::string range;
  const std::string& secf() const { return secf_; }
  rt::Date dat1, dat2;
  int surs = 0, dest = 0;

  // The "toti" box of the partner: ticked takes the partner fragment out of `range`.
  void toti(bool ticked);
  // SFLTV.
  void sfltv();
  // The filter texts the dialog shows read only.
  const TextFilterVars& filter() const { return filter_; }
  // How many index files Start built (not reopened) in this opening.
  int built() const { return built_; }

 protected:
  // The partner values SFLTV keeps.
  virtual void keep_partner(bool restore) = 0;
  // The first row of `alias` whose field `name` begins with `text` (case ignored): its name and
  // its `code`; false when none.
  bool find_by_name(const char* alias, const char* name, const char* code, const std::string& text,
                    std::string& found_name, int& found_code);
  // Indexes the current table on `expr` into l<n>.idx, or reopens it when built before. The
  // index holds the rows of the dialog's kind only (the headers of the kind, or the lines of
  // its documents), so that its size is that of the kind's documents.
  rt::Status index(int n, const std::string& expr);
  // Hands the report to the listing dialog over the current table; `also` is added to the
  // scope of this listing alone.
  void list(const std::string& repof, const std::string& msg, const std::string& also = {});
  // The dialog's variables into the scope.
  virtual void fill_scope(DialogScope& scope);
  TextListEnv env_;

 private:
  std::string host_, secf_;
  std::array<bool, 4> idx_{};
  int built_ = 0;
  DialogScope own_;        // the dialog's variables, behind the filter's
  TextFilterVars filter_;  // the report's scope
};

}  // namespace lists
