// Backups and restores of a firm's data as zip archives. arh makes or updates an archive
// from the files named in a list (one name a line, relative to the folder archived); a
// second backup into the same archive replaces the entries it holds again and keeps the
// others. darh checks the whole archive first (its directory, every entry's name and data),
// and only then deletes the data folder's index files and unpacks over it, so that a damaged
// or missing archive leaves the folder exactly as it was. After a restore the structure
// update and the reindex run (the caller's hooks).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/base/error.h"
#include "runtime/value/date.h"
#include "ui/messages/messages.h"

namespace data {

// The default archive name: "VZ" + yymmdd + ".ZIP" ("VQ" on the SQL back end); on a floppy
// drive "VZDATE.ZIP".
std::string default_archive_name(const rt::Date& day, bool sql = false, bool floppy = false);

struct BackupEnv {
  ui::Messages& messages;
  std::string folder;  // the folder archived (the data folder, or the clone folder)
};

// arh(dest, surs, drv): archive `dest` made or updated from the list file `surs`. A listed
// file that is missing is skipped; a list that cannot be read or an archive that cannot be
// written shows "Salvarea nu s-a efectuat!" and gives the error, the old archive kept.
rt::Status arh(BackupEnv& env, const std::string& dest, const std::string& surs,
               std::string_view drv = "Path");

struct RestoreEnv {
  ui::Messages& messages;
  std::string dpath;  // the data folder, ending with a separator
  bool rs = false;    // the structure update after the restore
  bool dzarh = false;
  bool verifdate = false;
  std::function<rt::Status()> actstru = {};  // the structure update
  std::function<rt::Status()> reindex = {};  // the full reindex
  std::function<rt::Status()> unpack_months = {};
  std::function<rt::Status()> check_data = {};
};

// darh: the archive `fpth` restored into the data folder after "Aceasta operatie sterge
// datele existente! Continuati?" got "Da". False when the user declined or the archive is
// missing (said, nothing touched); an error when the archive is damaged (nothing touched).
rt::Result<bool> darh(RestoreEnv& env, const std::string& fpth, std::string_view drv = "Path");

// The shared state of the backup and restore dialogs.
struct ArchiveDialog {
  std::string dr = "Path";  // "Path" or a floppy drive "A:" / "B:"
  std::string fpth;         // the archive's full name
  bool dzarh = false;       // also unpack the monthly archives
  bool dzarh_ = false;      // its value on entering the box
  bool dzarh_enabled = true;
};

// darhi_dr_v: Valid of the restore dialog's source. With "Path" the file dialog
// "Cautati fisierul arhiva..." opened in `dpath` chooses fpth; a name not ending in "ZIP" gives
// false (the focus goes back). With a drive fpth is the drive's VZDATE.ZIP and dzarh goes off.
bool darhi_dr_v(ArchiveDialog& d, ui::Messages& m, const std::string& dpath);
// arhi_dr_v: Valid of the backup dialog's destination: the file dialog "Specificati numele
// fisierului arhiva..." (an empty answer is New: the default name of `day` in `dpath`).
bool arhi_dr_v(ArchiveDialog& d, ui::Messages& m, const std::string& dpath, const rt::Date& day);
// darhivsh: the monthly-archive box is enabled unless the source is a floppy drive.
void darhivsh(ArchiveDialog& d);
// dzarhwh / dzarhv: When and Valid of that box; without the operation password the box
// returns to the value it had on entering.
void dzarhwh(ArchiveDialog& d);
void dzarhv(ArchiveDialog& d, const std::function<bool()>& password);

}  // namespace data
