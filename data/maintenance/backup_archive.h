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

#include "data/maintenance/backup_copy.h"
#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/value/date.h"

namespace data {

// The default archive name: "VZ" + yymmdd + ".ZIP" ("VQ" on the SQL back end); on a floppy
// drive "VZDATE.ZIP".
std::string default_archive_name(const rt::Date& day, bool sql = false, bool floppy = false);

struct BackupEnv {
  lib::Messages& messages;
  std::string folder;  // the folder archived (the data folder, or the clone folder)
  // The copy of the listed tables into the backup folder `folder`/salv (isalv), from which
  // the archive is then made; none: the listed files of `folder` are archived as they are.
  CopyEnv* copy = nullptr;
  bool clone = false;           // the tables are clones of the server's (CSV clone mode)
  bool protected_data = false;  // the access rights' protected-data flag
};

// arh(dest, surs, drv): archive `dest` made or updated from the list file `surs`. With a copy
// step, all tables of the copy's session are closed, the backup folder salv (and its work table
// isalv) is made when missing and the copy runs first; a copy that fails makes or updates no
// archive. In clone mode with protected data the table, index, memo and backup files are deleted
// from the backup folder afterwards, so that only the archive keeps them. A listed file that is
// missing is skipped; a list that cannot be read, a failed copy or an archive that cannot be
// written shows "Salvarea nu s-a efectuat!" and gives the error, the old archive kept.
rt::Status arh(BackupEnv& env, const std::string& dest, const std::string& surs,
               std::string_view drv = "Path");

struct RestoreEnv {
  lib::Messages& messages;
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
bool darhi_dr_v(ArchiveDialog& d, lib::Messages& m, const std::string& dpath);
// arhi_dr_v: Valid of the backup dialog's destination: the file dialog "Specificati numele
// fisierului arhiva..." (an empty answer is New: the default name of `day` in `dpath`).
bool arhi_dr_v(ArchiveDialog& d, lib::Messages& m, const std::string& dpath, const rt::Date& day);
// darhivsh: the monthly-archive box is enabled unless the source is a floppy drive.
void darhivsh(ArchiveDialog& d);
// dzarhwh / dzarhv: When and Valid of that box; without the operation password the box
// returns to the value it had on entering.
void dzarhwh(ArchiveDialog& d);
void dzarhv(ArchiveDialog& d, const std::function<bool()>& password);

struct SalvEnv {
  lib::Messages& messages;
  CopyEnv& copy;
  std::string dpath;  // the data folder, ending with a separator
  std::string root;   // the program root (its salv.lst), ending with a separator
  std::string temp;   // the per-session temporary folder, ending with a separator
  rt::Date today;
  bool sql = false;         // the SQL back end
  std::string dclone = {};  // the structure-update setting dclone
  bool protected_data = false;
  // The backup dialog arhiv over the dialog state and the fast-mode switch; true when it was
  // confirmed.
  std::function<bool(ArchiveDialog&, bool& rapid)> arhiv = {};
};

// salv: the backup of the firm. Fast mode off, the clone mode on with the SQL back end when
// dclone is "csv" in any case, the destination "Path" and the archive the data folder + the
// day's default name; after the dialog was confirmed, arh with the root's salv.lst (in clone
// mode from the temporary folder). False when the dialog was not confirmed.
rt::Result<bool> salv(SalvEnv& env);

}  // namespace data
