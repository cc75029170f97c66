// The settings file of the transaction form set (ust1 "ini" and "save"): the file
// "comtranz" + the firm folder's name + ".xml" in the user's folder (the current folder when
// the user has none), holding the lines grid's settings `frmgt_dat1`, `frmgt_reindtran`,
// `frmgt_hide` and the search modes of the header lookups `fur_mode`, `codf_mode`, `cli_mode`.
//
// - ini(values, modes): binds the file and reads it: each setting the file holds with the kind
//   of its default replaces the default in `values` / `modes`; a missing file leaves the
//   defaults and says nothing; a damaged file, or a setting of another kind (a mode that is not
//   a whole number), is said naming the file, and the defaults stay.
// - save(values, modes): writes the six settings, quietly; a file that cannot be written is
//   said naming it, and the answer is false.
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "transactions/form/form_set_settings.h"

namespace trans {

std::string ust1_file_name(std::string_view firm_folder_name);

class FormSetFile {
 public:
  FormSetFile(lib::Messages& messages, std::string_view firm_folder_name, std::string userdir);

  const std::string& full_name() const { return full_name_; }
  void ini(FormSetValues& values, SearchModes& modes);
  bool save(const FormSetValues& values, const SearchModes& modes);

 private:
  lib::Messages& messages_;
  std::string file_name_, folder_, full_name_;
};

}  // namespace trans
