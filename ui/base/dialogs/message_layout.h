// The text layout of the message helpers, kept apart from their windows so that it can be
// checked without a screen: how nuda turns line breaks into padding, how a message is wrapped
// into the rows of a dialog, how msgbox and msgbox1 centre their lines and caption, and which
// buttons and icon a box gets from its title.
//
// Texts are bytes in the firm's code page; widths passed in are in units of the font's
// average character width, as the boxes measure them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Windows message-box style bits the boxes use.
inline constexpr int kMbYesNo = 4;
inline constexpr int kMbIconStop = 16;
inline constexpr int kMbIconQuestion = 32;
inline constexpr int kMbIconInformation = 64;
inline constexpr int kMbDefButton2 = 256;

// nuda: each CR LF, counting from the first (i = 1, 2 ...), becomes the blanks that bring the
// text after it to column cols * i + 1; a break already beyond that column is dropped.
std::string nuda_unbreak(std::string_view msg, int cols = 39);

// Wraps text into at most `rows` rows of at most `width` characters: a row ends after the last
// blank that keeps it within the width, or is cut at the width when it has none. Rows beyond
// the last are dropped; the result always has `rows` entries (empty ones at the end).
std::vector<std::string> wrap_rows(std::string_view text, int rows, int width);

// Trimmed and centred in `width` columns; the odd blank goes to the right.
std::string centred(std::string_view text, int width);

// How wide a text is drawn, in average character widths.
using TextWidth = std::function<double(std::string_view)>;

struct BoxLayout {
  std::string caption;
  std::string text;  // lines joined by CR
  int style = 0;
};

// msgbox: lines centred under the widest one, the caption centred, the style from the title.
BoxLayout msgbox_layout(std::string_view title, const std::vector<std::string>& lines,
                        const TextWidth& width);
// msgbox1: as msgbox with an indent of 12 taken off the centring; always Yes/No, stop icon,
// "No" the default.
BoxLayout msgbox1_layout(std::string_view title, const std::vector<std::string>& lines,
                         const TextWidth& width);
// A "?" in the title asks a question (Yes/No, question icon, second button default), else a
// "!" gives the stop icon, else the information icon.
int msgbox_style(std::string_view title);

}  // namespace ui
