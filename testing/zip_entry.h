// tst::zip_entry: the bytes of one member of a zip container (an XLSX workbook's sheet XML,
// say), for tests that look inside what a writer produced; empty when the file or the member
// is missing.
#pragma once

#include <zip.h>

#include <memory>
#include <string>

namespace tst {

inline std::string zip_entry(const std::string& file, const std::string& member) {
  int error = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> z(zip_open(file.c_str(), ZIP_RDONLY, &error),
                                                   &zip_discard);
  if (!z) return {};
  zip_stat_t st;
  if (zip_stat(z.get(), member.c_str(), 0, &st) != 0) return {};
  std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen(z.get(), member.c_str(), 0),
                                                       &zip_fclose);
  if (!f) return {};
  std::string out(static_cast<size_t>(st.size), '\0');
  if (zip_fread(f.get(), out.data(), st.size) != static_cast<zip_int64_t>(st.size)) return {};
  return out;
}

// The sheet "Sheet1" of a workbook with its shared strings, as one text to search.
inline std::string xlsx_sheet_text(const std::string& file) {
  return zip_entry(file, "xl/worksheets/sheet1.xml") + zip_entry(file, "xl/sharedStrings.xml");
}

}  // namespace tst
