// nom::BarCodeList: the rules of the bar-code list of the article form (frmgkcb), without its
// window: the rows of the current article's codes, adding, changing and marking rows, the
// save (dosalv) and what leaving a changed list asks; the bar-code box's leave rule and the
// count `nrcb` with its colour.
//
// The list works on the article record (`artnr`, the main code `codbar`) and the codes that
// BarCodes reads and writes. A row is a code (padded to 17), the article number, the code as
// read (`codbar_`), and the flags `new` and `del`.
//
// What it promises:
// - A changed cell is checked at once ("Duplicare cod " for a code typed twice, else
//   cbcheck with no article number) and, when refused, gets back its code as read.
// - The save checks every new or changed code again just before writing it (cbcheck against
//   the article's own number): a code that another station gave meanwhile to another article
//   is refused then, its cell gets back its code as read, and nothing of it is written.
// - The counts shown after a save are the rows the writes affected.
#pragma once

#include <string>
#include <vector>

#include "nomenclatures/articles/article_record.h"
#include "nomenclatures/articles/bar_codes.h"

namespace nom {

struct BarCodeRow {
  std::string codbar;   // the code, editable (17 characters)
  long long artnr = 0;  // the article's number
  std::string codbar_;  // the code as read (new rows: empty or the main code)
  bool isnew = false;   // added in the list
  bool del = false;     // marked for deletion
};

// The colour of a row, first match wins.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kNewRow{11, 22, 188};
inline constexpr Rgb kMainCode{11, 144, 22};
inline constexpr Rgb kMarked{122, 122, 122};
inline constexpr Rgb kChangedCode{144, 11, 22};
// The colours of the bar-code box: no code, more than one code; one code keeps the normal one.
inline constexpr Rgb kNoCode{122, 122, 122};
inline constexpr Rgb kSeveralCodes{22, 122, 222};

inline constexpr std::string_view kCodesListTitle = "CODURI DE BARE";
inline constexpr std::string_view kCodesListTip = " INS - NOU ";
inline constexpr std::string_view kDuplicareCod = "Duplicare cod ";
inline constexpr std::string_view kSaveCodes = "Salvati modificarile facute?";
inline constexpr std::string_view kCodesNotSaved = "Nu s-au operat date..";

class BarCodeList {
 public:
  BarCodeList(BarCodes& codes, ArticleRecord& article) : codes_(codes), article_(article) {}

  // dorefresh: the rows of the article `artnr` (none for -1), ordered by code; clears
  // `changed` and recounts nrcb (getnrcb: an empty main code takes the current row's code).
  void dorefresh(long long artnr);
  void dorefresh() { dorefresh(artnr()); }

  const std::vector<BarCodeRow>& rows() const { return rows_; }
  int current() const { return current_; }
  void set_current(int i) { current_ = i; }
  // Opening from the box (kbri): the pointer on the row of the main code, when listed.
  void position_on_main();
  // Taking a row (kbre): its code becomes the main code.
  void take(int row);

  // on_ins (Ins, "Adauga"): a row with an empty code when the main code is listed already,
  // else a row carrying the main code; the new row is current.
  void on_ins();
  // t_valid: the cell of `row` now holds `code`; whether it stays.
  bool t_valid(int row, const std::string& code);
  // The deletion mark of `row` toggled.
  void toggle_mark(int row);
  // dosalv: the marked rows removed, the new ones added, the changed ones rewritten, the main
  // code moved off a removed row, the list rebuilt.
  void dosalv();
  // Deactivate: a changed list asks whether to save; "Nu" drops the changes.
  void deactivate();

  bool changed() const { return changed_; }
  void set_changed() { changed_ = true; }
  int nrcb() const { return nrcb_; }
  Rgb colour(const BarCodeRow& row, const Rgb& normal) const;
  // The colour of the box's text for the count.
  static Rgb box_colour(int nrcb, const Rgb& normal);

  // Leaving the bar-code box with `codbarsdb` on; `was` the value on entry, `update` the
  // form's mode. With no code listed and a changed value the code is checked (and in update
  // mode written at once); a refused code puts `was` back. Whether the focus may leave.
  bool box_valid(const std::string& was, bool update);

 private:
  long long artnr() const { return article_.number("artnr").to_int64(); }
  std::string main_code() const;

  BarCodes& codes_;
  ArticleRecord& article_;
  std::vector<BarCodeRow> rows_;
  int current_ = 0;
  bool changed_ = false;
  int nrcb_ = 0;
};

}  // namespace nom
