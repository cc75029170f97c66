// Bringing UTF-8 texts (web-service answers, company-data files) into single-byte form.
//   utf8ansi: folds the UTF-8 accented Latin letters of its table into plain letters and
//             leaves everything else (the comma-below letters among it) as it was, so the
//             result is still UTF-8 text for the parser that reads it next.
//   utf8ans1: folds only the double-acute letters and s and t with cedilla or comma below.
//   utf2ansi: utf8ans1, then the rest from UTF-8 into code page 1250: its letters (a with
//             breve, i and a with circumflex ...) become their code-page bytes, and a
//             character the page lacks, or a broken sequence, becomes "?", never stray bytes.
// A fold replaces two bytes by one ASCII letter, so no replacement forms a later one.
#pragma once

#include <string>
#include <string_view>

namespace shell {

std::string utf8ansi(std::string_view c);
std::string utf8ans1(std::string_view c);
std::string utf2ansi(std::string_view c);

}  // namespace shell
