// For the tests of the issue detail window: three requested lines over six lots in memory, with
// their articles and stock rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "flows/autoissue/cout_det_model.h"
#include "lib/values/text_helpers.h"

namespace flows::cout_det_test {

inline rt::Decimal dec(const char* s) { return *rt::Decimal::parse(s); }

inline constexpr CoutDetRgb kCoutDetBlack{0, 0, 0};

inline CoutDetStock stock(const char* stoc, const char* prun) {
  return {dec(stoc), dec(prun), "", ""};
}

inline CoutDetLot lot(int32_t recno, int32_t host, const char* stkey, const char* cant,
                      const char* prun, const char* operat, int g_c) {
  CoutDetLot l;
  l.recno = recno;
  l.row.hostrn = host;
  l.row.stkey = stkey;
  l.row.cant = dec(cant);
  l.row.prun = dec(prun);
  l.row.stoc = dec("10");
  l.row.operat = operat;
  l.row.g_c = g_c;
  l.row.lopa = std::string("P") + stkey;
  return l;
}

inline CoutDetLine line(int32_t recno, int artnr, const char* cant, const char* pftva) {
  CoutDetLine l;
  l.recno = recno;
  l.artnr = artnr;
  l.cant = dec(cant);
  l.tcant_ = dec(cant);
  l.pftva = dec(pftva);
  l.tva = 19;
  return l;
}

// Three requested lines: 1 split over three lots (A and B taken, C not, B beyond its stock),
// 2 one lot, 3 two lots of which none is taken.
struct Fixture {
  CoutDetMemoryRows rows;
  CoutDetMemoryLookup lookup;
  Fixture() {
    rows.traut = {line(1, 100, "5", "10"), line(2, 200, "1", "5"), line(3, 300, "2", "7")};
    rows.cout = {lot(1, 1, "A", "3", "8", "1001", 1), lot(2, 1, "B", "2", "12", "1002", 2),
                 lot(3, 1, "C", "0", "9", "", 3),     lot(4, 2, "D", "1", "5", "1001", 1),
                 lot(5, 3, "E", "0", "6", "", 1),     lot(6, 3, "F", "0", "6", "", 2)};
    lookup.articles["100"] = {"Surub",   "M8",      "5941",     dec("12"),   dec("11"), dec("0.5"),
                              dec("10"), dec("20"), dec("200"), "Feronerie", dec("15")};
    lookup.articles["200"] = {"Piulita", "",       "",       dec("4"),    dec("4"), dec("0.1"),
                              dec("1"),  dec("1"), dec("1"), "Feronerie", dec("15")};
    lookup.articles["300"] = {"Saiba",  "",       "",       dec("7"),    dec("7"), dec("0"),
                              dec("1"), dec("1"), dec("1"), "Feronerie", dec("15")};
    for (const char* k : {"A", "C", "D", "E", "F"}) lookup.stocks[k] = stock("10", "8");
    lookup.stocks["B"] = stock("1", "12");
    lookup.stocks["D"].prun = dec("5");
    lookup.stocks["E"].prun = dec("6");
    lookup.stocks["F"].prun = dec("6");
    lookup.stocks["C"].prun = dec("9");
    lookup.tstoc["100"] = dec("4");
    lookup.tstoc["200"] = dec("10");
    lookup.tstoc["300"] = dec("20");
  }
  CoutDetModel model(CoutDetSettings s = {}) {
    CoutDetModel m(rows, lookup, s);
    EXPECT_TRUE(m.refresh().is_ok());
    return m;
  }
};

inline  // The grid row of a line's lot (stkey), or of the line collapsed (stkey empty).
    int
    row_of(const CoutDetModel& m, int32_t line, std::string_view stkey = {}) {
  for (size_t i = 0; i < m.grid().size(); ++i) {
    const CoutDetGridRow& r = m.grid()[i];
    if (m.lines()[static_cast<size_t>(r.line)].recno != line) continue;
    if (stkey.empty() ? r.collapsed()
                      : !r.collapsed() &&
                            lib::trimmed(m.lots()[static_cast<size_t>(r.lot)].row.stkey) == stkey)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace flows::cout_det_test
