/*
 * Saves the data folder into a zip archive and restores it from one, and holds the checks of the
 * dialogs that choose the archive. salv asks for the destination and hands over to arh, which
 * copies the tables aside and packs the files named in a list. darh unpacks into a staging folder
 * first and changes the data folder once the whole archive has been read, then runs the follow-up
 * steps in a fixed order. Entry names pass the same test in both directions.
 */
#include "data/maintenance/backup_archive.h"

#include <fmt/format.h>
#include <zip.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "runtime/value/ascii.h"

namespace data {
namespace {

namespace fs = std::filesystem;

// Takes exactly a letter and a colon, in either case: "a:" and "B:" match, while "Path" and "A:\"
// do not.
bool floppy(std::string_view drv) {
  return drv.size() == 2 && drv[1] == ':' &&
         (std::toupper(static_cast<unsigned char>(drv[0])) == 'A' ||
          std::toupper(static_cast<unsigned char>(drv[0])) == 'B');
}

// Also removes the carriage return that getline leaves on lines ending in CR LF; a blank line
// becomes empty.
std::string trim(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(t[e - 1]))) --e;
  return std::string(t.substr(b, e - b));
}

// An entry name that stays inside the folder: relative, no "..", no drive.
bool safe_name(std::string_view n) {
  if (n.empty() || n.front() == '/' || n.front() == '\\' || n.find(':') != std::string_view::npos)
    return false;
  // Compares whole path parts, so "a/../b" is refused but "a..b.dbf" is accepted.
  fs::path p{std::string(n)};
  for (const auto& part : p)
    if (part == "..") return false;
  // A backslash is an ordinary character to fs::path on POSIX systems, so "..\x" would count there
  // as one harmless-looking part; such names are refused as a whole.
  return n.find('\\') == std::string_view::npos;
}

std::string zip_message(zip_t* z) { return zip_strerror(z); }

}  // namespace

std::string default_archive_name(const rt::Date& day, bool sql, bool fl) {
  if (fl) return "VZDATE.ZIP";
  // dtos gives year, month and day as eight digits, and the century is dropped: 31 December 2026
  // becomes VZ261231.ZIP, or VQ261231.ZIP with sql set.
  const std::string d = day.dtos();
  return fmt::format("{}{}.ZIP", sql ? "VQ" : "VZ", d.substr(2, 6));
}

rt::Status arh(BackupEnv& env, const std::string& dest, const std::string& surs,
               std::string_view drv) {
  if (floppy(drv))
    env.messages.ww(
        -1,
        fmt::format("Introduceti discheta potrivita in drive-ul {} si apasati o tasta...", drv));
  env.messages.sayc("Arhivare...");
  auto fail = [&](rt::Error e) -> rt::Status {
    env.messages.ww(-1, "Salvarea nu s-a efectuat!");
    return e;
  };
  // The whole list is read and checked before tables are closed or copied, so a bad list stops the
  // run early.
  std::ifstream list(surs);
  if (!list)
    return fail(rt::Error(rt::err::kFileNotFound, fmt::format("{}: cannot be read", surs)));
  std::vector<std::string> names;
  for (std::string line; std::getline(list, line);) {
    std::string n = trim(line);
    if (n.empty()) continue;
    if (!safe_name(n))
      return fail(rt::Error(rt::err::kFileNotFound,
                            fmt::format("{}: '{}' is not a file of the folder archived", surs, n)));
    names.push_back(std::move(n));
  }
  std::string from = env.folder;
  if (env.copy) {
    // The session's tables are closed before they are copied; a caller must not count on its work
    // areas afterwards.
    env.copy->session.close_all();
    const fs::path backup = fs::path(env.folder) / "salv";
    std::error_code ec;
    fs::create_directories(backup, ec);
    if (ec)
      return fail(rt::Error(rt::err::kFileAccessDenied,
                            fmt::format("{}: {}", backup.string(), ec.message())));
    // From here on the files are packed from the copy and not from the folder itself.
    from = backup.string() + "/";
    if (auto r = isalv_table(from); !r.is_ok()) return fail(r.error());
    auto copied = isalv(*env.copy, surs, from);
    if (!copied) return fail(copied.error());
    // A false answer is a failure apart from an error and is turned into one, so that an
    // incomplete copy is not archived.
    if (!*copied)
      return fail(rt::Error(rt::err::kFileAccessDenied,
                            fmt::format("{}: the tables could not be copied", from)));
  }
  int err = 0;
  // An existing archive at dest is opened and extended, so its entries that are not on the list
  // stay in it.
  zip_t* z = zip_open(dest.c_str(), ZIP_CREATE, &err);
  if (!z) {
    // Without an archive handle the text has to come from the error code, through a temporary
    // zip_error_t.
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string m = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", dest, m)));
  }
  for (const auto& n : names) {
    const std::string path = (fs::path(from) / n).string();
    // A listed file that is absent is passed over, so the list may name optional files.
    if (!fs::is_regular_file(path)) continue;
    zip_source_t* src = zip_source_file(z, path.c_str(), 0, -1);
    if (!src || zip_file_add(z, n.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // libzip takes over the source only when the add succeeds; after a failure it still belongs
      // to the caller.
      if (src) zip_source_free(src);
      std::string m = zip_message(z);
      zip_discard(z);
      return fail(rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}: {}", dest, n, m)));
    }
  }
  // The archive is written to a new file and takes the old one's place only when complete.
  if (zip_close(z) < 0) {
    // The text is copied first, because zip_discard frees the handle it comes from. A failed
    // zip_close leaves the handle open, so the discard is needed.
    std::string m = zip_message(z);
    zip_discard(z);
    return fail(rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", dest, m)));
  }
  // Must follow zip_close: libzip reads the source files only then, and removing them earlier
  // would break the archive. In this case from is the copy folder, so the original tables are not
  // touched.
  if (env.copy && env.clone && env.protected_data) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(from, ec)) {
      const std::string ext = rt::ascii_lower(e.path().extension().string());
      if (e.is_regular_file() &&
          (ext == ".dbf" || ext == ".cdx" || ext == ".fpt" || ext == ".tbk" || ext == ".bak"))
        fs::remove(e.path(), ec);
    }
  }
  env.messages.sayc("");
  return rt::Status::ok();
}

// A cancelled dialog gives false, a finished archive true, and a failure an error. The copy is
// always asked of arh, with the temporary folder as its base when an SQL firm is cloned as csv.
rt::Result<bool> salv(SalvEnv& env) {
  env.copy.rapid = false;
  const bool clone = env.sql && rt::ascii_lower(env.dclone) == "csv";
  ArchiveDialog d;
  d.dr = "Path";
  d.fpth = env.dpath + default_archive_name(env.today, env.sql);
  bool rapid = false;
  if (!env.arhiv || !env.arhiv(d, rapid)) return false;
  env.copy.rapid = rapid;
  BackupEnv b{env.messages, clone ? env.temp : env.dpath, &env.copy, clone, env.protected_data};
  if (auto r = arh(b, d.fpth, env.root + "salv.lst", d.dr); !r.is_ok()) return r.error();
  return true;
}

rt::Result<bool> darh(RestoreEnv& env, const std::string& fpth, std::string_view drv) {
  // Any answer but 2 ends here, before a file is touched.
  if (env.messages.nuda("Aceasta operatie sterge datele existente! Continuati?") != 2) return false;
  if (floppy(drv))
    env.messages.ww(-1,
                    fmt::format("Introduceti discheta cu fisierul {} in {} si apasati o tasta...",
                                fs::path(fpth).filename().string(), drv));
  if (!fs::is_regular_file(fpth)) {
    env.messages.ww(-1, fmt::format("Fisierul {} nu exista. Apasati o tasta...", fpth));
    return false;
  }
  int err = 0;
  // The consistency check makes libzip refuse a damaged directory at opening.
  zip_t* z = zip_open(fpth.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string m = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", fpth, m));
  }
  // Every entry is read into a staging folder first: its checksum is checked on the way.
  const fs::path stage = fs::path(env.dpath) / ".restore";
  std::error_code ec;
  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);
  // Takes the message by value, since both zip_discard and the reuse of ec would destroy its
  // source.
  auto abandon = [&](std::string m) -> rt::Error {
    zip_discard(z);
    fs::remove_all(stage, ec);
    return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", fpth, m));
  };
  if (ec) return abandon(ec.message());
  const zip_int64_t n = zip_get_num_entries(z, 0);
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (!name) return abandon(zip_message(z));
    const std::string nm = name;
    // Folder entries carry no data; the folders needed are created from the file names below.
    if (!nm.empty() && nm.back() == '/') continue;
    if (!safe_name(nm))
      return abandon(fmt::format("the entry '{}' lies outside the data folder", nm));
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (!f) return abandon(fmt::format("{}: {}", nm, zip_message(z)));
    const fs::path out = stage / nm;
    fs::create_directories(out.parent_path(), ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    char buf[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) o.write(buf, got);
    // A negative count covers read errors and a checksum mismatch, which libzip reports at the end
    // of the entry.
    const bool bad = got < 0;
    std::string m = bad ? zip_file_strerror(f) : std::string();
    zip_fclose(f);
    // Closed before the stream is tested, so that a failure while flushing the last bytes, as on a
    // full disk, is seen.
    o.close();
    if (bad) return abandon(fmt::format("{}: {}", nm, m));
    if (!o) return abandon(fmt::format("{}: cannot be written", out.string()));
    names.push_back(nm);
  }
  zip_discard(z);
  // Now the folder changes: its index files go, the archive's files take their places.
  env.messages.sayc("");
  for (const auto& e : fs::directory_iterator(env.dpath, ec)) {
    std::string ext = e.path().extension().string();
    for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (e.is_regular_file() && ext == ".cdx") fs::remove(e.path(), ec);
  }
  for (const auto& nm : names) {
    const fs::path to = fs::path(env.dpath) / nm;
    fs::create_directories(to.parent_path(), ec);
    fs::rename(stage / nm, to, ec);
    if (ec) {
      // Saved before remove_all overwrites ec.
      auto m = ec.message();
      fs::remove_all(stage, ec);
      return rt::Error(rt::err::kFileNotFound, fmt::format("{}: {}", to.string(), m));
    }
  }
  fs::remove_all(stage, ec);
  // Remembers that the months were unpacked in the rs branch, so the step after it does not repeat
  // them.
  bool months = false;
  // A step without a function counts as done.
  auto call = [](const std::function<rt::Status()>& f) { return f ? f() : rt::Status::ok(); };
  if (env.rs) {
    // The order matters: structures are updated before indexes are built on them, and the months
    // are unpacked before the data check runs.
    if (auto r = call(env.actstru); !r.is_ok()) return r.error();
    if (auto r = call(env.reindex); !r.is_ok()) return r.error();
    if (env.dzarh) {
      if (auto r = call(env.unpack_months); !r.is_ok()) return r.error();
      months = true;
    }
    if (env.verifdate) {
      if (auto r = call(env.check_data); !r.is_ok()) return r.error();
    }
  } else if (auto r = call(env.reindex); !r.is_ok()) {
    return r.error();
  }
  if (env.dzarh && !months) {
    if (auto r = call(env.unpack_months); !r.is_ok()) return r.error();
  }
  return true;
}

namespace {

// Compares the last three letters in either case, without the dot. An empty name from a cancelled
// file dialog is too short and fails.
bool zip_name(std::string_view n) {
  if (n.size() < 3) return false;
  std::string t(n.substr(n.size() - 3));
  for (auto& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return t == "ZIP";
}

}  // namespace

bool darhi_dr_v(ArchiveDialog& d, lib::Messages& m, const std::string& dpath) {
  if (d.dr == "Path") {
    lib::FileDialog f;
    f.folder = dpath;
    f.extensions = "zip";
    f.text = "Cautati fisierul arhiva...";
    const std::string chosen = m.getfile(f);
    // Leaves the dialog as it was, so a cancelled choice keeps the earlier path.
    if (!zip_name(chosen)) return false;
    d.fpth = chosen;
  } else {
    d.fpth = d.dr + "\\VZDATE.ZIP";
    d.dzarh = false;
  }
  darhivsh(d);
  return true;
}

bool arhi_dr_v(ArchiveDialog& d, lib::Messages& m, const std::string& dpath, const rt::Date& day) {
  if (d.dr == "Path") {
    lib::FileDialog f;
    f.folder = dpath;
    f.extensions = "zip";
    f.text = "Specificati numele fisierului arhiva...";
    f.button_type = 1;  // with New
    std::string chosen = m.getfile(f);
    // Here an empty choice is not a refusal; it selects the dated default name in the data folder.
    if (chosen.empty()) chosen = (fs::path(dpath) / default_archive_name(day)).string();
    if (!zip_name(chosen)) return false;
    d.fpth = chosen;
  } else {
    d.fpth = d.dr + "\\VZDATE.ZIP";
  }
  return true;
}

void darhivsh(ArchiveDialog& d) { d.dzarh_enabled = !floppy(d.dr); }

// Runs when the field is entered and keeps the value that dzarhv puts back.
void dzarhwh(ArchiveDialog& d) { d.dzarh_ = d.dzarh; }

// The change stands only after the password function agrees; without such a function it is undone
// as well.
void dzarhv(ArchiveDialog& d, const std::function<bool()>& password) {
  if (!(password && password())) d.dzarh = d.dzarh_;
}

}  // namespace data
