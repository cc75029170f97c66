// The screen configuration of the transaction window's lines grid ("CONFIGURARE ECRAN
// [TRANZACTII]"): the date from which the grid shows documents (`frmgt_dat1`, a date as text in
// the program's date format), whether the last document is sought through the index
// (`frmgt_reindtran`) and whether the grid window stays hidden (`frmgt_hide`). The three are
// settings of the transaction form set (its settings file, form_set_file.h); the dialog works
// on copies of its own and writes them back only on "Ok".
//
// - A stored `frmgt_dat1` that does not read as a date counts as today.
// - Ticking "ascunde" moves the date to the year 9999, clearing it moves the date to the current
//   year; month and day stay, except 29 February in a year without one, which becomes 28.
// - "Implicit" sets the date to yesterday and "indexat" on, and leaves "ascunde".
#pragma once

#include <string>
#include <string_view>

#include "runtime/value/date.h"
#include "runtime/value/settings.h"
#include "transactions/form/form_set_settings.h"

namespace trans {

inline constexpr std::string_view kConfigurareEcranCaption = "CONFIGURARE ECRAN  [TRANZACTII]";
inline constexpr std::string_view kDupaData = "Dupa data:";
inline constexpr std::string_view kDupaDataTip = "Afiseaza documentele dupa data:";
inline constexpr std::string_view kOrdineInversa = "ordine inversa";
inline constexpr std::string_view kIndexat = "indexat";
inline constexpr std::string_view kIndexatStatus =
    "[indexat]: cauta ultimul document, dar este mai lent (activ dupa repornire)";
inline constexpr std::string_view kAscunde = "ascunde";
inline constexpr std::string_view kAscundeStatus = "ascunde ecran (mai rapid)";
inline constexpr std::string_view kDataGresita = "Data nu este corecta!";

// The three settings as the form set holds them.
struct GridScreenOptions {
  std::string frmgt_dat1;
  bool frmgt_reindtran = true;
  bool frmgt_hide = false;
};

// The settings read from the form set's values (a missing or mistyped one gives its default,
// the date today as text).
GridScreenOptions grid_screen_options(const FormSetValues& values, rt::Date today,
                                      const rt::Settings& settings);
// Writes the three into the values, adding those missing.
void set_grid_screen_options(FormSetValues& values, const GridScreenOptions& o);

// `date` moved to `year`; 29 February becomes 28 February in a year without it.
rt::Date with_year(rt::Date date, int year);

class GridScreenConfig {
 public:
  // The working copies from the form set's settings.
  GridScreenConfig(const GridScreenOptions& form_set, rt::Date today, const rt::Settings& settings);

  rt::Date dat1;
  bool reindtran = true;
  bool frmgt_hide = false;

  // The date typed in the date field; text that is no date is refused (false) and the date
  // kept.
  bool set_dat1_text(std::string_view text);
  std::string dat1_text() const { return dat1.dtoc(settings_); }
  // A click on "ascunde" that leaves it `ticked`.
  void ascunde_click(bool ticked);
  void implicit();
  // "Ok": what goes into the form set.
  GridScreenOptions ok() const;

 private:
  rt::Date today_;
  rt::Settings settings_;
};

// The status text of the grid's configuration button after the dialog: ">" + frmgt_dat1.
std::string config_button_status(const GridScreenOptions& o);

}  // namespace trans
