// What the two member-class programs of the grids give their columns, headers and cells:
// `grini` (lookup grid forms and the document-line grids) and `grini1` (the grid windows,
// pick windows and grid pages). The grid form applies them by the program it names:
// - both: the header click, double click and right click reach the form; Ctrl with the right
//   button on a header locks the columns up to it;
// - grini: a column moved by the user switches the layout saving off (nosaveifreorder), or on
//   the server asks at closing to go back to the main menu first;
// - grini1: every interactive change and key press of a cell reaches the form
//   (t_interactivechange, t_keypress).
// dfcolor gives the colour rule of a mode as an expression evaluated on every row; dbcolor the
// back-colour rule, which no mode has.
#pragma once

#include <string>
#include <string_view>

namespace grid {

enum class MemberClasses { Grini, Grini1 };

// The stock rule ("stoc"): red below 0, grey at 0, the default colour (0) otherwise. Empty for
// a mode without a rule.
std::string dfcolor(std::string_view mode);
std::string dbcolor(std::string_view mode);

// The close question set when a column of a server-mode lookup grid was moved.
inline constexpr std::string_view kReorderedMessage =
    "S-au reordonat coloanele. Inainte de a folosi configuratia trebuie iesit pana in meniul "
    "principal.";

}  // namespace grid
