// Saving the issue detail window's grid to a spreadsheet (the save button, Ctrl+W).
//
// Administrators (levels 1 and 2) save through the grid window's own save: save_cout_det
// answers `grid` and writes nothing. Any other user must pass the operation password
// "save_cout_det_grid" ("Salvare detalii vanzari in xls"); the grid's columns, captions as
// field names in grid order, are then written row by row as `listname` + ".xls" into the export
// folder of the print settings, and "S-a salvat in " + the full file name is shown. Protected
// columns the user may not see are written empty, so their values never reach the file. A
// refused password shows "nu s-a salvat.." for 1.1 seconds and writes nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "flows/autoissue/cout_det_model.h"
#include "lib/messages/messages.h"

namespace flows {

inline constexpr std::string_view kSaveCoutDetHost = "save_cout_det_grid";
inline constexpr std::string_view kSaveCoutDetText = "Salvare detalii vanzari in xls";
inline constexpr std::string_view kNuSaSalvat = "nu s-a salvat..";
inline constexpr std::string_view kSaSalvatIn = "S-a salvat in ";

struct CoutDetSaveRequest {
  int user_level = 3;
  std::filesystem::path folder;  // the print settings' export folder
  std::string listname;          // CoutDetModel::listname
  std::function<bool()> password;
};

enum class CoutDetSaved { grid, written, refused, failed };

// `file` gets the full name written.
CoutDetSaved save_cout_det(const CoutDetModel& model, const CoutDetSaveRequest& request,
                           lib::Messages& messages, std::filesystem::path* file = nullptr);

}  // namespace flows
