// One candidate stock lot of an automatic issue: a row of the table cout, one per requested
// line of traut and stock lot of its article. The build and the refresh fill it from the stock
// (cout_build.h), the place-name and phase-code rules describe its place (cout_rules.h), and the
// phase allocation gives it its quantity (coutrplc.h).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value/decimal.h"

namespace flows {

struct CoutRow {
  // What every run of the allocation reads of every row comes first, to share a cache line.
  int32_t hostrn = 0;        // record number of the requested line in traut; -1: detached
  int64_t rpl = 0, rct = 0;  // whole pallets and boxes of the line's lots in this rack
  int64_t xpl = 0, xct = 0;  // whole pallets and boxes of this lot
  std::string raft;
  bool det = false;
  rt::Decimal artnr;
  std::string tl = "  ";  // place type; blank: an internal storage place
  rt::Decimal lp, prun, prvp;
  std::string lot;
  rt::Decimal tcant;  // what the allocation may give on the line (same on all its rows)
  rt::Decimal cant;   // given from this lot
  rt::Decimal stoc;   // the lot's stock
  rt::Decimal prva, tva;
  bool fstoc = true;
  int g_c = 0;   // position in the issue order of the line, from 1
  int t_c = 0;   // lots of the line
  int g_c1 = 0;  // position in the ordering in use
  rt::Decimal adaos;
  bool lpvalid = false, lpdrbsz = false;
  std::string mag;
  int nivel = 0;
  bool hnivel = false;
  std::string lopa;  // the place name's first 10 characters
  char faza1 = '-', faza2 = '-', faza3 = '-';
  std::string operat;  // phase digit and step in 3 digits; empty: not taken
  bool forced = false;
  std::string stkey;
  bool pvok = false;
  rt::Decimal palet, cutie;
  bool tpalet = false, tcutie = false;
};

}  // namespace flows
