// Text helpers of the procedure library: building condition and field lists, file names and
// literals, finding where two texts differ. They keep no state; a text is bytes in the
// firm's code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/value/codepage.h"
#include "runtime/value/value.h"

namespace lib {

// Without option: trailing blanks off, then one `ending` off the end when the text ends with
// it. With "/inside": the character at the last occurrence of `ending` removed wherever it
// stands, nothing trimmed; a text without the ending comes back unchanged.
std::string del_last(std::string_view text, std::string_view ending = ",",
                     std::string_view option = {});
// The value as a literal of the expression language: a text between double quotes without
// its trailing blanks (an embedded double quote written as "+chr(34)+" so that the literal
// evaluates to the text), a date or date-time in strict braces ({^2026-03-05}, {} when
// empty), any other value its text form.
std::string tranx(const rt::Value& v);
// The text cut into rows of at most `width` characters (word wrap, at most 100 rows), each
// row between double quotes, the rows joined by CR LF.
std::string wrap(std::string_view text, int width);
// Every occurrence of each "|"-separated key, in order, replaced; empty keys skipped.
std::string strtn(std::string_view text, std::string_view keys, std::string_view replacement = {});
// The text without every occurrence of its prefix up to and including the first point.
std::string jext(std::string_view text);
std::string and_(std::string_view condition);  // " and " + condition + " ", or " "
std::string vrg_(std::string_view text);       // text + ", ", or " "
std::string vrg0_(std::string_view text);      // text + ",", or ""
std::string vrg1_(std::string_view text);      // vrg_ of del_last(text, ",")
// The trimmed text is non-empty and all digits or points.
bool alldigit(std::string_view text);
// Every character of the trimmed text a letter or digit (strict: a letter); "" gives true.
bool isallpha(std::string_view text, bool strict = false, rt::CodePage page = rt::CodePage::Cp1250);
// The text without its leading and trailing blanks.
std::string trimmed(std::string_view text);
// The text without its trailing "0" characters.
std::string trimz(std::string_view text);
// Every "thisformset." (any case) replaced by the name of the public variable that holds the
// current form and a point, so the expression can be evaluated from outside the form set.
std::string th2a(std::string_view expression, std::string_view form_variable);
// Two excerpts around the first difference, joined by LF; empty when the texts are equal.
std::string chdif(std::string_view text1, std::string_view text2, int width = 30, int reach = 5000);
// When the piece is not in the text: the text without trailing blanks + " " + the trimmed
// piece.
void addif(std::string& text, std::string_view piece);
// The file-name part with \ / | : * " < > . each made "_", behind its folder.
std::string tofname(std::string_view path);
// tofname, then every blank of the whole path made "_".
std::string tofname1(std::string_view path);
// Clears the current wait message.
void wwsemmi(lib::Messages& messages);
// The file-open dialog, run from the start folder when it exists (the current folder is
// switched back afterwards): the chosen path, or empty text.
std::string getfp(lib::Messages& messages, std::string_view folder = {},
                  std::string_view extensions = {}, std::string_view text = {},
                  std::string_view open_caption = {}, int button_type = 0,
                  std::string_view title = {});

// The word wrap the printed and shown texts use: rows of at most `width` characters, each
// the longest front ending with a blank (a word longer than the row is cut), at most
// `max_rows` rows; rows keep their trailing blank.
std::vector<std::string> word_wrap(std::string_view text, int width, int max_rows);

}  // namespace lib
