// grid::ColumnArray: the column declarations of a grid form (the array `a`, one row of seven
// values per column) and the list `d` of the data aliases they name, with the rules that
// read them: the caption lists, and which callback a valid or when value names.
//
// Rules kept here:
// - fillarray stores an empty alias as the form's initial grid source (`grsource_`, or
//   `grsource` when that is empty too) and adds the alias to `d` unless it is calculated
//   ("<..."), a local view (begins with a blank) or already there (case-insensitive);
// - a caption list is a comma list; an element matches a whole caption without regard to
//   case (",dest,blocat," holds "Dest" but not "des");
// - a callback value: empty runs nothing, "." the container's own method, one or two
//   characters the host procedure named by the control source's field (after its first
//   point) followed by them, three or more the procedure of that name, "<expr>" (valid only)
//   the expression between the brackets.
// Qt-free; the grid form turns the rows into columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grid {

struct ColumnRow {
  std::string alias;    // as stored: an empty declaration becomes the grid source
  std::string source;   // field or expression
  std::string caption;  // header text, the column's key in the caption lists
  int width = 0;
  bool writable = false;
  std::string valid;
  std::string when;
};

class ColumnArray {
 public:
  // Appends one declaration (Algorithms of `fillarray`).
  void fillarray(ColumnRow row, std::string_view grsource_, std::string_view grsource);
  // Removes the first row whose alias and control source equal the arguments exactly; false
  // when none does.
  bool delrow(std::string_view alias, std::string_view source);

  const std::vector<ColumnRow>& rows() const { return a_; }
  std::vector<ColumnRow>& rows() { return a_; }
  size_t size() const { return a_.size(); }
  bool empty() const { return a_.empty(); }
  const ColumnRow& operator[](size_t i) const { return a_[i]; }
  // `d`: the data aliases in order of first declaration, as declared.
  const std::vector<std::string>& data_aliases() const { return d_; }

 private:
  std::vector<ColumnRow> a_;
  std::vector<std::string> d_;
};

// Whether `item` is an element of the comma list (case-insensitive, blanks around the item
// ignored).
bool in_comma_list(std::string_view list, std::string_view item);

// The part of a control source after its first point ("cout1.cant" gives "cant").
std::string field_part(std::string_view control_source);

struct Callback {
  enum class Kind { None, Container, Host, Expression };
  Kind kind = Kind::None;
  std::string text;  // Host: the procedure; Expression: the expression
};
// What a valid or when value runs for a column of that control source. An expression is taken
// for valid values only (`valid` true); a when value "<...>" names a procedure.
Callback resolve_callback(std::string_view control_source, std::string_view value, bool valid);

// The alias value of a calculated column ("<>", "<[C(25)]>", "<alias.field>", "<...").
inline bool is_calculated(std::string_view alias) { return !alias.empty() && alias[0] == '<'; }

}  // namespace grid
