// For the tests of the receipt pricing on both back ends: one primary receipt and the earlier
// receipts of its article, with what "sel" and the check window must show of them, and the
// readers that show the work table and the check cursor as text.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "lib/values/text_helpers.h"
#include "transactions/line_writer/test_firm.h"

namespace flows::rp2::test {

// A line of a document.
struct Rp2Line {
  int no = 1;
  int artnr = 10;
  const char* cant = "1";
  const char* prun = "10";
  const char* prvp = "14.28";  // the sale price with VAT
  int tva = 19;
  int lp = 1;
  const char* lot = "";
};

// Primary receipt rp/fa 5: out of line order, an article without a group, a cost of 0, a place
// without a name.
inline const std::vector<Rp2Line> kPrimary5 = {
    {.no = 2, .artnr = 20, .cant = "2.5", .prun = "0", .prvp = "3"},
    {.no = 1, .artnr = 10, .cant = "1", .prun = "10", .prvp = "14.28"},
    {.no = 3, .artnr = 10, .cant = "4", .prun = "10", .prvp = "14.28", .lp = 7}};

// traut after "sel" of kPrimary5, as traut_rows() shows it.
inline const std::vector<std::string> kSel5 = {
    "1 B10 [BAUTURI] [BERE BRUNA] 10.00 20.00 12.0000 19 14.2800 14.2800 [         1] [DEPOZIT]",
    "2 A20 [] [APA] 0.00 0.00 2.5210 19 3.0000 3.0000 [       2.5] [DEPOZIT]",
    "3 B10 [BAUTURI] [BERE BRUNA] 10.00 20.00 12.0000 19 14.2800 14.2800 [         4] []"};

// The earlier receipt re/NI 50 of article 10 with two lines in stock, at costs 11 and 12.5.
struct Rp2Earlier {
  const char* fetr;
  const char* fldo;
  int nrdo;
  const char* day;  // yyyymmdd
  int surs;
  Rp2Line line;
  const char* stoc;
};
inline const std::vector<Rp2Earlier> kEarlier = {
    {"re", "NI", 50, "20261201", 3, {.no = 1, .cant = "6", .prun = "11", .prvp = "13"}, "5"},
    {"re", "NI", 50, "20261201", 3, {.no = 2, .cant = "2", .prun = "12.5", .prvp = "16"}, "2"},
    // No stock left, another kind, another article: not listed.
    {"re", "NI", 51, "20261202", 4, {.no = 1, .cant = "1", .prun = "9", .prvp = "12"}, "0"},
    {"rp", "fa", 52, "20261203", 4, {.no = 1, .prun = "8", .prvp = "9"}, "1"},
    {"re", "NI", 53, "20261204", 4, {.no = 1, .artnr = 20, .prun = "1"}, "3"},
};
// The check of article 10 at 14.28 with VAT 19, as check_rows() shows it: the smallest margin
// first.
inline const std::vector<std::string> kCheck1428 = {
    "20261201 NI 50 12.50 7.56 16.00 -4.00 14.28 2 FURNIZOR TREI",
    "20261201 NI 50 11.00 -0.69 13.00 9.09 14.28 5 FURNIZOR TREI"};

// traut: "no codart [grupa] [denumire] pretin padaos pftva tva pctva pctva_ [cantit] [locpas]".
inline std::vector<std::string> traut_rows(rt::Session& s, const char* alias = "traut") {
  std::vector<std::string> out;
  for (auto& r : trans::test::rows(s, alias)) {
    out.push_back(fmt::format("{} {} [{}] [{}] {} {} {} {} {} {} [{}] [{}]{}",
                              r["no"].number().to_string(), lib::trimmed(r["codart"].text()),
                              lib::trimmed(r["grupa"].text()), lib::trimmed(r["denumire"].text()),
                              r["pretin"].number().to_string(2), r["padaos"].number().to_string(2),
                              r["pftva"].number().to_string(4), r["tva"].number().to_string(),
                              r["pctva"].number().to_string(4), r["pctva_"].number().to_string(4),
                              r["cantit"].text(), lib::trimmed(r["locpas"].text()),
                              r["*deleted"].logical() ? " deleted" : ""));
  }
  return out;
}

// The check cursor: "data fldo nrdo pretin padaos_ prvp padaos pctva stoc furnizor".
inline std::vector<std::string> check_rows(rt::Session& s, const char* alias = "prvcheck") {
  std::vector<std::string> out;
  for (auto& r : trans::test::rows(s, alias))
    out.push_back(fmt::format("{} {} {} {} {} {} {} {} {} {}", r["data"].date().dtos(),
                              lib::trimmed(r["fldo"].text()), r["nrdo"].number().to_string(),
                              r["prun"].number().to_string(2), r["padaos_"].number().to_string(2),
                              r["prvp"].number().to_string(2), r["padaos"].number().to_string(2),
                              r["pctva"].number().to_string(2), r["stoc"].number().to_string(0),
                              lib::trimmed(r["furnizor"].text())));
  return out;
}

}  // namespace flows::rp2::test
