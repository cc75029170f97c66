// The lookup forms of the document window's flow pages, on the lookup grid form: the flow
// number lookups (frmgkdfnr1..3, frmgkdf2nr1..2, frmgkdf3nr1..2), the drafts lookup
// frmgkdf4nr1 (FRMGKDF4NR, "DRAFTS"), page 6's frmgkdf6nr1..3 and the scanner documents frmgkdf5nr1
// (FRMGKDF5MS, "MOBILSCAN", cursor `_frmgkdf5nr1`, its `msg` column editable). Each shows its
// cursor's columns, titled, with its rows coloured by the rules of flow_lookups.h. The flow pages
// fill the cursors and answer the boxes' own callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/grid/lookups/lookup_form.h"

namespace ui {

class FlowLookupForm : public grid::FrmgK {
 public:
  // `name` is one of the names above; the scanner list shows levels 4 and above only when
  // `extended`.
  FlowLookupForm(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 std::string name, QWidget* parent = nullptr);

  const std::string& title() const { return title_; }
  const std::string& colour_rule() const { return rule_; }
  bool extended = false;
  std::string scantype;  // the scanner list: the kind's scan documents (setscantype)
  // The scanner list's condition on its rows ("level<4" unless extended; empty otherwise).
  std::string row_condition() const;
  // The drafts list's quick filter: a header double click switches the column's filter with
  // the current cell's value, and the rows are read again through `requery` with the filters
  // of every column (each a column equal to its value); the list stands on its first row.
  std::function<void(const std::vector<std::pair<std::string, rt::Value>>&)> requery;
  void h1_dblclick(int column) override;

 protected:
  void aac(int column, std::string_view caption) override;

 private:
  std::string title_;
  std::string rule_;
};

// Whether `name` is one of the flow pages' lookups.
bool is_flow_lookup(std::string_view name);

}  // namespace ui
