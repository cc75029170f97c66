/*
 * Counts the rows of each table in a fixed list and keeps a box for it with caption, style and
 * ticked state. The count decides the rest: a table that cannot be opened has -1 and cannot be
 * ticked. The constructor fills the boxes, and set and choice then find them by name in any letter
 * case.
 */
#include "data/sql/local_maintenance/reindex_choice.h"

#include <fmt/format.h>

#include "runtime/dbf/table.h"
#include "runtime/value/ascii.h"

namespace sql {

const std::vector<std::string>& reindex_window_tables() {
  static const std::vector<std::string> list = {
      "bkod",  "fukod", "pcontac1", "pcontact", "delegat", "pred",   "valuta",   "trase", "lopa",
      "lopae", "kstoc", "stoc",     "fismat",   "codbars", "clsd",   "ret",      "tran",  "cstoc",
      "ctran", "ftran", "ctrana",   "fisdoc",   "constot", "fistot", "tsfertot", "ftco",  "grdic",
      "cli",   "fur",   "scoco",    "unma",     "agenti",  "notes",  "vizite",   "FETR",  "TR2C",
      "DOC",   "lpk",   "fetr_",    "surub",    "vizite1", "fdfc",   "certx",    "clivr"};
  return list;
}

long long rn(std::string_view file, std::string_view tip, const std::string& dpath,
             const std::string& ppath) {
  const std::string path = (tip == "d" ? dpath : ppath) + rt::ascii_lower(file) + ".dbf";
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  if (!t) return -1;
  return (*t)->record_count();
}

ReindexChoice::ReindexChoice(const std::string& dpath, const std::string& ppath) {
  for (const std::string& caption : reindex_window_tables()) {
    ReindexBox b;
    b.table = rt::ascii_lower(caption);
    // The case of the first letter picks the folder: "FETR" gives 'p', "fetr_" gives 'd'.
    b.folder = rt::ascii_lower(caption.substr(0, 1)) == caption.substr(0, 1) ? 'd' : 'p';
    b.rows = rn(b.table, std::string(1, b.folder), dpath, ppath);
    if (b.rows >= 0) {
      b.caption = fmt::format("{} [{}]", caption, b.rows);
      b.bold = b.rows > 0;
    } else {
      b.caption = caption + " ( nu exista )";
      b.grey = true;
    }
    boxes_.push_back(std::move(b));
  }
  // Must follow the loop, since it ticks only boxes already in the list.
  set_all(true);
}

void ReindexChoice::set_all(bool on) {
  // Holds the last value given here; set does not change it.
  all_ = on;
  for (ReindexBox& b : boxes_)
    if (b.rows >= 0) b.chosen = on;
}

bool ReindexChoice::set(std::string_view table, bool on) {
  for (ReindexBox& b : boxes_) {
    if (!rt::ascii_iequal(b.table, table)) continue;
    if (b.rows < 0) return false;
    b.chosen = on;
    return true;
  }
  return false;
}

std::optional<int> ReindexChoice::choice(std::string_view table) const {
  // A missing table answers 0, so ri skips it without reporting it.
  for (const ReindexBox& b : boxes_)
    if (rt::ascii_iequal(b.table, table)) return b.chosen ? 1 : 0;
  return std::nullopt;
}

}  // namespace sql
