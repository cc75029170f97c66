/*
 * Makes a new firm out of the current one, with its prices divided by kRedenominationFactor, and
 * marks the current one as old. Run::go drives it: check() reads the settings and decides whether
 * the run may start, then the new folders are built under staged names, and renames put them in
 * place before soc.dbf and the old firm's vzini are changed. Tables are copied, restructured,
 * divided and reindexed in that order, because the division writes record bytes directly and
 * leaves the indexes behind. When the data is on another device than the firm folder (gclient_),
 * the data steps are skipped and just the firm folder is made. A failure before the folders are
 * placed removes what was staged.
 */
#include "nomenclatures/redenomination/denomina.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "data/sql/local_maintenance/local_restruct.h"
#include "data/sql/local_maintenance/reindex.h"
#include "data/table_opening/folder_roles.h"
#include "lib/values/text_helpers.h"
#include "nomenclatures/redenomination/redenomination_rules.h"
#include "output/report_layout.h"
#include "runtime/dbf/table.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "shell/session/firm_settings.h"
#include "shell/session/session_slot.h"
#include "shell/settings/key_macros.h"

namespace nom {

namespace fs = std::filesystem;
using rt::Value;

namespace {

// Appended to the bare final name, so the staged folder is a sibling of the final one and can take
// its place by a rename.
constexpr const char* kStaged = ".new";  // a folder being built
constexpr const char* kOld = ".old";     // a folder being replaced

// An empty path stays empty, which callers test for; a non-empty one ends in a separator, so file
// names are appended to it directly.
std::string host(std::string_view p) {
  const std::string t = lib::trimmed(p);
  if (t.empty()) return {};
  return data::with_trailing_separator(rt::os::map_path(t));
}

// The folder without its trailing separator, as rename and remove take it.
std::string bare(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

// A missing field, a failed read and a value that is not text all give an empty string, so callers
// need no test for columns a table lacks.
std::string text_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return {};
  auto v = a.value(field);
  return v && v->is_text() ? v->text() : std::string();
}

// As text_of, with 0 for what cannot be read; a fraction is cut off, so 2.9 gives 2.
int number_of(rt::WorkArea& a, std::string_view field) {
  if (!a.field_index(field)) return 0;
  auto v = a.value(field);
  return v && v->is_number() ? static_cast<int>(v->as_double()) : 0;
}

rt::Error path_error(const std::string& path, const std::error_code& ec) {
  return rt::Error(rt::err::kFileAccessDenied, fmt::format("{}: {}", path, ec.message()));
}

// Puts the path before the message and keeps the error number, so callers can still tell errors
// apart. A good status passes through unchanged.
rt::Status with_path(rt::Status st, const std::string& path) {
  if (st.is_ok()) return st;
  return rt::Error(st.error().number, fmt::format("{}: {}", path, st.error().message));
}

rt::Result<rt::WorkArea*> open(rt::Session& s, const std::string& path, rt::dbf::OpenMode mode) {
  rt::UseOptions o;
  o.in = 0;
  o.mode = mode;
  auto a = s.use(path, o);
  if (!a) return rt::Error(a.error().number, fmt::format("{}: {}", path, a.error().message));
  return a;
}

// One table's files copied: the .dbf with its memo file and, unless `index` is false, its
// index; without the index the copy's header says it has none.
rt::Status copy_table(const std::string& from_dir, const std::string& to_dir,
                      std::string_view table, bool index) {
  if (!index) return shell::sldb(from_dir, to_dir, table);
  const std::string from = from_dir + std::string(table);
  const std::string to = to_dir + std::string(table);
  std::error_code ec;
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    // A table without a memo or an index is normal, so a missing file is skipped. A missing .dbf
    // is skipped too, which is why callers test table_exists first.
    if (!fs::exists(from + ext, ec)) continue;
    fs::copy_file(from + ext, to + ext, fs::copy_options::overwrite_existing, ec);
    if (ec) return path_error(to + ext, ec);
  }
  return {};
}

bool table_exists(const std::string& dir, std::string_view table) {
  std::error_code ec;
  return fs::exists(dir + std::string(table) + ".dbf", ec);
}

// Empty when the folder cannot be examined; read_settings then treats the data as being on another
// device.
std::optional<dev_t> device_of(const std::string& path) {
  struct stat st {};
  if (::stat(bare(path).c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

// A price field divided in every row, or only in the rows where `empty_field` is blank.
struct Division {
  std::string field;
  // Decimals kept in the quotient. A field with fewer decimals of its own limits them further.
  int decimals;
  std::string empty_field;  // the row is divided only when this character field is empty
};

constexpr uint32_t kReport = 100000;  // records between two progress messages

// The bytes of a number field rewritten: the value divided, in the field's width and decimals.
// False when the field holds no number (blank or damaged), which then stays. The text is read
// as whole units of its decimals, so the division is exact and rounds half away from zero as
// divided() does.
bool divide_text(char* at, int width, int field_decimals, int decimals) {
  // Up to 18 digits (the field's decimals counted) the units fit 64 bits; a longer number
  // goes through the exact decimal type.
  int i = 0;
  while (i < width && at[i] == ' ') ++i;
  // A blank field stays blank and does not become 0.
  if (i == width) return false;
  bool negative = false;
  if (at[i] == '-') {
    negative = true;
    ++i;
  }
  // The digits gathered without the point: "1234.56" gives units 123456, digits 7 and fraction 2.
  // A fraction of -1 means no point was met. More than 18 digits may wrap units, but its value is
  // then not used.
  uint64_t units = 0;
  int digits = 0, fraction = -1;
  for (; i < width && at[i] != ' '; ++i) {
    const char c = at[i];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    // A second point also ends here, since it is not a digit. Nothing has been written yet, so the
    // field keeps its bytes.
    if (c < '0' || c > '9') return false;
    units = units * 10 + static_cast<uint64_t>(c - '0');
    ++digits;
    if (fraction >= 0) ++fraction;
  }
  for (; i < width; ++i)
    if (at[i] != ' ') return false;
  if (fraction < 0) fraction = 0;
  // The sum is the digit count once the value is scaled to the field's decimals; up to 18 stays
  // below 10^18. More decimals in the text than in the field would make the index into kPow10
  // negative, so that case takes the other route as well. A lone sign or point has no digits and
  // is turned away inside.
  if (digits == 0 || fraction > field_decimals || digits + field_decimals - fraction > 18) {
    // Too long for 64 bits: the exact decimal type.
    const auto v =
        rt::Decimal::parse(lib::trimmed(std::string_view(at, static_cast<size_t>(width))));
    if (!v || digits == 0) return false;
    const std::string out = divided(*v, decimals).to_string(field_decimals);
    if (out.size() > static_cast<size_t>(width)) return false;
    std::memset(at, ' ', static_cast<size_t>(width) - out.size());
    std::memcpy(at + width - static_cast<int>(out.size()), out.data(), out.size());
    return true;
  }
  static constexpr uint64_t kPow10[] = {1,
                                        10,
                                        100,
                                        1000,
                                        10000,
                                        100000,
                                        1000000,
                                        10000000,
                                        100000000,
                                        1000000000,
                                        10000000000,
                                        100000000000,
                                        1000000000000,
                                        10000000000000,
                                        100000000000000,
                                        1000000000000000,
                                        10000000000000000,
                                        100000000000000000,
                                        1000000000000000000};
  // Scaled to the field's decimals: "12.5" in a field with 2 decimals has units 125 and fraction
  // 1, and becomes 1250.
  units *= kPow10[field_decimals - fraction];
  // One unit of q is the last decimal kept. Keeping 2 decimals in a field of 4 gives step 100: q
  // counts hundredths, and q * step ends in 00, so the field's full width of decimals is still
  // written.
  const int z = std::min(decimals, field_decimals);
  const uint64_t step = kPow10[field_decimals - z];
  const uint64_t divisor = step * kRedenominationFactor;
  uint64_t q = units / divisor;
  // The remainder is compared doubled to stay in whole numbers; exactly half goes up. The sign was
  // taken off before, so a negative value is rounded away from zero too.
  if ((units - q * divisor) * 2 >= divisor) ++q;
  units = q * step;
  // The digits, with the point before the last field_decimals of them.
  char out[32];
  int n = 0;
  // At least one digit stands before the point. The digits come out last first: 5 units with 2
  // decimals fill out with "50.0", which reads "0.05" once turned round.
  const int min_digits = field_decimals + 1;
  for (int k = 0; units > 0 || k < min_digits; ++k) {
    if (k == field_decimals && field_decimals > 0) out[n++] = '.';
    out[n++] = static_cast<char>('0' + static_cast<int>(units % 10));
    units /= 10;
  }
  // A small negative value that rounds to zero is written without its sign.
  if (negative && q != 0) out[n++] = '-';
  // Tested before the field is touched, so a result wider than the field leaves the old bytes in
  // place.
  if (n > width) return false;
  std::memset(at, ' ', static_cast<size_t>(width - n));
  for (int k = 0; k < n; ++k) at[width - 1 - k] = out[k];
  return true;
}

// The division straight on the file's records, a block at a time: the table is held by
// nobody else (it is in the folder being built) and its indexes are built again after.
rt::Status divide_table(lib::Messages& messages, const std::string& path, std::string_view shown,
                        const std::vector<Division>& divisions,
                        const std::vector<std::pair<std::string, int>>& sets = {}) {
  // A copy of the structure that outlives the table: the bound fields below point into st.fields,
  // so it must not change until the end of the function.
  rt::dbf::Structure st;
  {
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Exclusive);
    if (!t) return rt::Error(t.error().number, fmt::format("{}: {}", path, t.error().message));
    // The table object ends with this block, before the file is opened again for direct writing.
    st = (*t)->structure();
  }
  struct Bound {
    const rt::dbf::Field* field;
    int decimals;
    const rt::dbf::Field* empty;  // the row is divided only when this text field is blank
  };
  // number_field returns null in two cases: a field the table does not have, which is passed over,
  // and a field that is not numeric, which is also noted here and stops the work.
  rt::Error wrong;
  auto number_field = [&](std::string_view name) -> const rt::dbf::Field* {
    auto i = st.find(name);
    if (!i) return nullptr;
    const rt::dbf::Field& f = st.fields[*i];
    if (f.type != 'N' && f.type != 'F') {
      wrong = rt::Error(rt::err::kDataTypeMismatch,
                        fmt::format("{}: campul {} nu este numeric", path, name));
      return nullptr;
    }
    return &f;
  };
  const rt::dbf::Field* nulls =
      st.null_flags_field >= 0 ? &st.fields[static_cast<size_t>(st.null_flags_field)] : nullptr;
  // NULL marks are bits of a hidden field in the record: null_bit 10 is bit 2 of its second byte.
  auto is_null = [&](const char* rec, const rt::dbf::Field& f) {
    if (!nulls || f.null_bit < 0) return false;
    const unsigned char byte = static_cast<unsigned char>(rec[nulls->offset + f.null_bit / 8]);
    return ((byte >> (f.null_bit % 8)) & 1) != 0;
  };
  std::vector<Bound> bound;
  for (const Division& d : divisions) {
    const rt::dbf::Field* f = number_field(d.field);
    if (!f) continue;
    const rt::dbf::Field* e = nullptr;
    if (!d.empty_field.empty()) {
      // If the condition field is missing or is not of character type, e stays null and the price
      // is divided in every row.
      if (auto i = st.find(d.empty_field); i && st.fields[*i].type == 'C') e = &st.fields[*i];
    }
    bound.push_back({f, d.decimals, e});
  }
  std::vector<std::pair<const rt::dbf::Field*, int>> fixed;
  for (const auto& [name, v] : sets)
    if (const rt::dbf::Field* f = number_field(name)) fixed.emplace_back(f, v);
  // Checked before the file is opened for writing, so a field of the wrong type leaves the table
  // as it was.
  if (wrong.number != 0) return wrong;
  if (bound.empty() && fixed.empty()) return {};
  const int file = ::open(path.c_str(), O_RDWR);
  if (file < 0) return rt::Error(rt::err::kFileAccessDenied, path + ": not opened for writing");
  const uint32_t n = st.record_count;
  const size_t size = st.record_size;
  constexpr uint32_t kBlock = 16384;
  std::string buf;
  bool ok = true;
  uint32_t next_report = kReport;
  // 40000 records go as blocks of 16384, 16384 and 7232. After a failed block the ones before it
  // are already divided, so a half-done table cannot be taken up again; go() throws the staged
  // folder away.
  for (uint32_t first = 0; ok && first < n; first += kBlock) {
    const uint32_t count = std::min(kBlock, n - first);
    buf.resize(count * size);
    // The factors are widened before they are multiplied, so that the offset does not overflow 32
    // bits in a large table.
    const off_t at =
        static_cast<off_t>(st.header_size) + static_cast<off_t>(first) * static_cast<off_t>(size);
    // A short read counts as a failure: the header promised more records than the file holds.
    ok = ::pread(file, buf.data(), buf.size(), at) == static_cast<ssize_t>(buf.size());
    if (!ok) break;
    // The deletion mark is not looked at, so deleted records are divided too and stay right if
    // they are recalled.
    for (uint32_t r = 0; r < count; ++r) {
      char* rec = buf.data() + r * size;
      for (const Bound& b : bound) {
        if (b.empty) {
          // One character other than a space in the condition field keeps this price out of the
          // division; the other prices of the row are judged on their own conditions.
          const std::string_view e(rec + b.empty->offset, b.empty->width);
          if (e.find_first_not_of(' ') != std::string_view::npos) continue;
        }
        // The bytes under a NULL are no value, so they are left alone.
        if (is_null(rec, *b.field)) continue;
        divide_text(rec + b.field->offset, b.field->width, b.field->decimals, b.decimals);
      }
      // Constants are written with the field's own decimals, 0 becoming "0.00" where there are 2.
      // A text wider than the field is not written.
      for (const auto& [f, v] : fixed) {
        if (is_null(rec, *f)) continue;
        const std::string out = rt::Decimal(v).to_string(f->decimals);
        if (out.size() > f->width) continue;
        std::memset(rec + f->offset, ' ', f->width - out.size());
        std::memcpy(rec + f->offset + f->width - out.size(), out.data(), out.size());
      }
    }
    ok = ::pwrite(file, buf.data(), buf.size(), at) == static_cast<ssize_t>(buf.size());
    // Tested once a block, so the counts shown are block ends: the first message comes at 114688
    // records, the next at 212992. Smaller tables show none.
    if (first + count >= next_report) {
      messages.ww(1, fmt::format("{} {}/{}", shown, first + count, n));
      next_report += kReport;
    }
  }
  // close stands first so that it runs after a failed block as well; an error it reports counts as
  // a failed write.
  ok = ::close(file) == 0 && ok;
  if (!ok) return rt::Error(rt::err::kFileAccessDenied, path + ": the prices were not written");
  return {};
}

// Replaces `final_dir` by the complete `staged` one. Its files reach the disk first, so that
// a folder in place is never one whose data a power cut could still take back. An earlier
// folder is exchanged with the new one in one step where the file system can, else moved aside
// first; it is removed after.
rt::Status put_in_place(const std::string& staged, const std::string& final_dir) {
  std::error_code ec;
  if (const int fd = ::open(bare(staged).c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    if (!synced) return rt::Error(rt::err::kFileAccessDenied, staged + ": not written to disk");
  }
  const std::string from = bare(staged), to = bare(final_dir), old = bare(final_dir) + kOld;
  if (fs::exists(to, ec)) {
    // After the exchange the staged name holds the earlier folder, so removing `from` removes the
    // old content and not the new.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      fs::remove_all(from, ec);
      return {};
    }
    // A folder left under the .old name would make the rename below fail, because a directory
    // cannot be renamed onto one that is not empty.
    fs::remove_all(old, ec);
    if (std::rename(to.c_str(), old.c_str()) != 0)
      return rt::Error(rt::err::kFileAccessDenied, fmt::format("{}: not moved aside", to));
  }
  // Reached when there was no earlier folder or it has just been moved aside. If this rename
  // fails, the earlier folder is still there under its .old name.
  if (std::rename(from.c_str(), to.c_str()) != 0)
    return rt::Error(rt::err::kFileAccessDenied, fmt::format("{}: not put in place", to));
  fs::remove_all(old, ec);
  return {};
}

// One run, used once: go() sets the names, check() and read_settings() fill the paths and flags,
// and the later steps rely on them. The steps that build take the staged folder as a parameter,
// while the members hold the final paths.
class Run {
 public:
  Run(DenominaEnv& env, int zdnm) : env_(env), zdnm_(zdnm) {}
  rt::Result<DenominaResult> go();

 private:
  // Shows the reason and gives false, so check() can return it directly. False means refused and
  // already explained; an error means something failed and go() still has to show it.
  bool refuse(std::string_view msg) {
    env_.messages.ww(-1, msg);
    return false;
  }
  rt::Status read_settings();
  rt::Result<bool> check();
  rt::Status build_firm_folder(const std::string& into);
  rt::Status copy_data(const std::string& into);
  rt::Status update_structure(const std::string& pp, const std::string& dp);
  rt::Status divide(const std::string& dp);
  rt::Status adjust_layouts();
  rt::Status write_soc();
  rt::Status rename_old_firm();

  DenominaEnv& env_;
  int zdnm_;
  std::string lsoc_, spdir_, variant_;
  FirmPaths old_, new_;
  int zpftva_ = 0;
  // The data is on another device than the firm folder, or one of the two could not be examined.
  // The data, the layouts and the templates are then left alone.
  bool gclient_ = false;
  std::string ppath_;         // the current firm folder (host path)
  std::string dpath_;         // the current data folder (host path)
  std::string new_ppath_;     // the new firm folder beside the current one
  std::string new_dpath_;     // the new data folder
  bool data_inside_ = false;  // the new data folder lies inside the new firm folder
  std::string new_rpath_;     // where the new firm's graphical layouts are
  std::string new_stpath_;    // the new firm's structure templates
  // What soc.dbf still needs. Add: the new firm has no row. Complete: it has one, but the old
  // firm's name is not changed yet, as after a run stopped between the two writes. Keep: both are
  // done.
  enum class SocState { Add, Complete, Keep } soc_ = SocState::Add;
};

// Reads the firm's paths from vzini and derives the new ones. Needs lsoc_, spdir_ and ppath_ set,
// and must come before anything that uses gclient_ or a new path.
rt::Status Run::read_settings() {
  rt::Session& s = env_.session;
  const std::string path = ppath_ + "vzini.dbf";
  auto a = open(s, path, rt::dbf::OpenMode::Shared);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  if (auto st = w.go_top(); !st) return with_path(st, path);
  old_.apath = text_of(w, "apath");
  old_.dpath = text_of(w, "dpath");
  old_.ppath = text_of(w, "ppath");
  old_.rpath = text_of(w, "rpath");
  old_.stpath = text_of(w, "stpath");
  old_.mpath = text_of(w, "mpath");
  old_.mdpath = text_of(w, "mdpath");
  old_.firma = text_of(w, "firma");
  variant_ = lib::trimmed(text_of(w, "pvar"));
  // The decimals cut from a price without VAT: 2 where the settings do not keep them.
  zpftva_ = w.field_index("zpftva") ? number_of(w, "zpftva") : 2;
  s.close(w.number());
  new_ = new_firm_paths(old_, lsoc_, variant_);
  dpath_ = host(old_.dpath);
  // Without a data path in the settings the data is in the firm folder itself.
  if (dpath_.empty()) dpath_ = ppath_;
  const auto pdev = device_of(ppath_), ddev = device_of(dpath_);
  // Folders that cannot be examined count as separate devices, so a doubtful case does not touch
  // the data.
  gclient_ = !pdev || !ddev || *pdev != *ddev;
  new_ppath_ =
      data::with_trailing_separator((fs::path(bare(ppath_)).parent_path() / spdir_).string());
  // The new data folder by the same rule as its path in the settings, on the folder as it is
  // found on disk (a folder not made yet has no case of its own to be found in).
  new_dpath_ = dpath_.rfind(ppath_, 0) == 0 ? new_ppath_ + dpath_.substr(ppath_.size())
                                            : replace_component(dpath_, lsoc_, spdir_);
  // With ppath_ /v/abc/, dpath_ /v/abc/date/ and spdir_ x, the new folders are /v/x/ and
  // /v/x/date/, and this is true. The prefix ends in a separator, so /v/xy/ is not taken as lying
  // inside /v/x/.
  data_inside_ = new_dpath_.rfind(new_ppath_, 0) == 0;
  new_rpath_ = host(shell::report_folder(lib::trimmed(new_.rpath), false));
  new_stpath_ = host(new_.stpath);
  return {};
}

// Tests what the run needs before a folder is created, and settles soc_ for write_soc. The tables
// it opens are only read.
rt::Result<bool> Run::check() {
  if (env_.issqs) return refuse(kDenominaLocalOnly);
  // Work in the new firm's folder blocks the run as much as work in the current one, since an
  // existing new folder gets replaced.
  std::vector<std::string> busy = sessions_on(env_.vzroot, lsoc_, env_.resource, env_.own_slot);
  for (const std::string& b : sessions_on(env_.vzroot, spdir_, env_.resource, env_.own_slot))
    busy.push_back(b);
  if (!busy.empty()) {
    std::string who;
    for (const std::string& b : busy) who += (who.empty() ? "" : ", ") + b;
    return refuse(fmt::format(fmt::runtime(kDenominaOthersWork), who));
  }
  if (auto st = read_settings(); !st) return st.error();
  // None of these are used when the data stays where it is, so they are not asked for.
  if (!gclient_) {
    // An unchanged path means the firm's folder name does not occur in it. The new data would then
    // take the place of the data in use.
    if (new_dpath_.empty() || new_dpath_ == dpath_)
      return refuse(fmt::format("Calea datelor {} nu contine folderul firmei {}.", dpath_, lsoc_));
    const std::string old_reports = host(shell::report_folder(lib::trimmed(old_.rpath), false));
    std::error_code ec;
    // adjust_layouts saves both files where it finds them, so the new firm must have its own
    // layout folder, already holding them.
    if (new_rpath_ == old_reports || !fs::exists(new_rpath_ + "lfv.rlx", ec) ||
        !fs::exists(new_rpath_ + "lav.rlx", ec))
      return refuse(fmt::format(fmt::runtime(kDenominaNoReports),
                                shell::report_folder(lib::trimmed(new_.rpath), false)));
    bool templates = !new_stpath_.empty() && table_exists(new_stpath_, "cslpk");
    // Template names come from the table lists in their own case, while the files are looked up in
    // lower case.
    for (const auto* list : {&env_.data_tables, &env_.firm_tables})
      for (const auto& [table, templ] : *list)
        templates = templates && table_exists(new_stpath_, rt::ascii_lower(templ));
    if (!templates)
      return refuse(fmt::format(fmt::runtime(kDenominaNoTemplates), lib::trimmed(new_.stpath)));
  }
  // The firm rows.
  rt::Session& s = env_.session;
  const std::string soc = data::with_trailing_separator(env_.vzroot) + "soc.dbf";
  auto a = open(s, soc, rt::dbf::OpenMode::Shared);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  int current = 0, named = 0;
  std::string current_firma, named_firma;
  auto scanned = w.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    // True from the callback carries the scan on to the next row; deleted rows do not count.
    if (w.deleted()) return true;
    const std::string spdir = lib::trimmed(text_of(w, "spdir"));
    if (rt::ascii_iequal(spdir, lsoc_)) {
      ++current;
      current_firma = text_of(w, "firma");
    } else if (rt::ascii_iequal(spdir, spdir_)) {
      ++named;
      named_firma = text_of(w, "firma");
    }
    return true;
  });
  s.close(w.number());
  if (!scanned) return with_path(scanned, soc).error();
  // The row to copy and rename must be unambiguous: no row or several for the current folder stop
  // the run.
  if (current != 1) return refuse(kEroareInterna1);
  // One row for the new folder is accepted if its name derives from the current firm's, which is
  // what an earlier run leaves. Otherwise the folder name belongs to another firm.
  if (named >= 2 || (named == 1 && !made_from(named_firma, current_firma)))
    return refuse(kEroareInterna2);
  // A current name that begins with a dot is taken as already changed, so there is nothing left to
  // write; without the dot the old firm still has to be renamed.
  if (named == 0)
    soc_ = SocState::Add;
  else
    soc_ = lib::trimmed(current_firma).rfind('.', 0) == 0 ? SocState::Keep : SocState::Complete;
  return true;
}

// Fills the staged firm folder from the current one. Apart from vzini, the tables and salv.lst are
// optional and passed over when missing.
rt::Status Run::build_firm_folder(const std::string& into) {
  const std::string& from = ppath_;
  // The print configuration: rows without a form dropped, the draft-note row added.
  if (table_exists(from, "confdrs")) {
    if (auto st = copy_table(from, into, "confdrs", false); !st) return st;
    // A session of its own that ends with the block, so the staged table does not stay among the
    // tables of env_.session.
    rt::Session s;
    auto a = open(s, into + "confdrs.dbf", rt::dbf::OpenMode::Exclusive);
    if (!a) return a.error();
    rt::WorkArea& w = **a;
    rt::Scope empty = rt::Scope::all();
    empty.for_cond = "empty(fldo)";
    // This only marks the rows; pack removes them from the file.
    if (auto st = w.delete_records(empty); !st) return st;
    if (auto st = w.pack(); !st) return st;
    bool bo = false;
    if (auto st = w.scan(rt::Scope::all(),
                         [&]() -> rt::Result<bool> {
                           bo = bo || lib::trimmed(text_of(w, "fldo")) == "BO";
                           // False ends the scan at the first BO row.
                           return !bo;
                         });
        !st)
      return st;
    if (!bo) {
      if (auto st = w.append_blank(); !st) return st;
      // Fields that this confdrs does not have are left out of the row, so the replace names
      // existing ones only.
      rt::NameValues row;
      for (auto [f, v] : std::initializer_list<std::pair<const char*, Value>>{
               {"fldo", Value::character("BO")},
               {"hi", Value::numeric(64)},
               {"mxpoz", Value::numeric(99)},
               {"nrex", Value::numeric(1)},
               {"of", Value::numeric(4)},
               {"port", Value::character("LPT1")},
               {"rfile", Value::character("lisbod")},
               {"tm", Value::numeric(2)}})
        if (w.field_index(f)) row.emplace_back(f, v);
      if (auto st = w.replace(row); !st) return st;
    }
  }
  // The flag tells whether the index is copied along with the table.
  for (auto [table, index] : std::initializer_list<std::pair<const char*, bool>>{{"config", false},
                                                                                 {"doc", true},
                                                                                 {"fetr", true},
                                                                                 {"gprog", true},
                                                                                 {"grupari", false},
                                                                                 {"vzuser", false},
                                                                                 {"lp2lp", false},
                                                                                 {"tr2c", true}}) {
    if (!table_exists(from, table)) continue;
    if (auto st = copy_table(from, into, table, index); !st) return st;
  }
  // The key expressions are rewritten in the staged copy, because go() reads the macros for the
  // reindexing from there. Rows whose expression does not change are not written.
  if (table_exists(into, "gprog")) {
    rt::Session s;
    auto a = open(s, into + "gprog.dbf", rt::dbf::OpenMode::Exclusive);
    if (!a) return a.error();
    rt::WorkArea& w = **a;
    if (auto st = w.scan(rt::Scope::all(),
                         [&]() -> rt::Result<bool> {
                           const std::string e = text_of(w, "expr");
                           const std::string n = gprog_expr(e);
                           if (n != e)
                             if (auto r = w.replace({{"expr", Value::character(n)}}); !r)
                               return r.error();
                           return true;
                         });
        !st)
      return st;
  }
  const std::string salv = data::with_trailing_separator(env_.vzroot) + "salv.lst";
  std::error_code ec;
  if (fs::exists(salv, ec)) {
    fs::copy_file(salv, into + "salv.lst", fs::copy_options::overwrite_existing, ec);
    if (ec) return path_error(into + "salv.lst", ec);
  }
  // The new firm's settings: the current row with the new paths and name.
  if (auto st = copy_table(from, into, "vzini", false); !st) return st;
  {
    rt::Session s;
    auto a = open(s, into + "vzini.dbf", rt::dbf::OpenMode::Exclusive);
    if (!a) return a.error();
    rt::WorkArea& w = **a;
    if (auto st = w.go_top(); !st) return st;
    rt::NameValues row;
    for (auto [f, v] :
         std::initializer_list<std::pair<const char*, const std::string*>>{{"apath", &new_.apath},
                                                                           {"dpath", &new_.dpath},
                                                                           {"ppath", &new_.ppath},
                                                                           {"rpath", &new_.rpath},
                                                                           {"stpath", &new_.stpath},
                                                                           {"mpath", &new_.mpath},
                                                                           {"mdpath", &new_.mdpath},
                                                                           {"firma", &new_.firma}})
      if (w.field_index(f)) row.emplace_back(f, Value::character(*v));
    // An empty vzini has no row to change.
    if (!w.eof())
      if (auto st = w.replace(row); !st) return st;
  }
  if (!gclient_) {
    std::vector<std::string> subs = {"arhi", "date"};
    if (!variant_.empty() && (variant_[0] == 'a' || variant_[0] == 'A')) subs.push_back("bonast");
    for (const std::string& d : subs) {
      fs::create_directories(into + d, ec);
      if (ec) return path_error(into + d, ec);
    }
  }
  return {};
}

// Copies into the staged folder but shows the final path in the progress messages.
rt::Status Run::copy_data(const std::string& into) {
  return copy_data_tables(env_.messages, dpath_, into, new_dpath_, variant_);
}

// Brings the staged tables to the structure of the new firm's templates. It comes before divide(),
// so the quotients are written in the decimals the fields have from then on.
rt::Status Run::update_structure(const std::string& pp, const std::string& dp) {
  sql::RestructEnv r{env_.session, env_.messages, dp,
                     pp,           new_stpath_,   data::with_trailing_separator(env_.vzroot)};
  r.variant = variant_;
  // Called only when gclient_ is false, so the data and the firm folder are on one device.
  r.same_drive = true;
  r.data_tables = env_.data_tables;
  r.firm_tables = env_.firm_tables;
  auto done = sql::restruct(r, "mnu");
  if (!done) return done.error();
  return {};
}

rt::Status Run::divide(const std::string& dp) {
  return divide_prices(env_.messages, dp, variant_, zdnm_);
}

// Changes the number fields of the two layouts for the new prices. The files are saved where they
// stand and not under a staged name, so go() leaves this until the tables are ready; clearing the
// staged folders does not undo it.
rt::Status Run::adjust_layouts() {
  for (const char* name : {"lfv", "lav"}) {
    const std::string file = new_rpath_ + name + ".rlx";
    auto layout = output::ReportLayout::load(file);
    if (!layout) return layout.error();
    env_.messages.ww(1, file);
    for (output::LayoutObject* o : layout->numeric_fields()) {
      if (o->w <= 2) continue;
      std::vector<std::string> said;
      const LayoutField f = adjust_layout_field({o->expr, o->picture}, zpftva_, &said);
      for (const std::string& m : said) env_.messages.ww(-1, m);
      o->expr = f.expr;
      o->picture = f.picture;
    }
    if (auto st = layout->save(file); !st) return st;
    env_.messages.ww(0);
  }
  return {};
}

// Adds the new firm's row if needed, then changes the old firm's name. In that order, a run
// stopped in between leaves a state that check() recognises as Complete.
rt::Status Run::write_soc() {
  if (soc_ == SocState::Keep) return {};
  rt::Session& s = env_.session;
  const std::string soc = data::with_trailing_separator(env_.vzroot) + "soc.dbf";
  auto a = open(s, soc, rt::dbf::OpenMode::Shared);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  rt::Status result;
  // Leaves the work area on the row it finds; the reads and the replace below work on that
  // position.
  auto find = [&](const std::string& spdir) -> rt::Result<bool> {
    bool found = false;
    if (auto st = w.go_top(); !st) return st.error();
    while (!w.eof()) {
      if (!w.deleted() && rt::ascii_iequal(lib::trimmed(text_of(w, "spdir")), spdir)) {
        found = true;
        break;
      }
      if (auto st = w.skip(1); !st) return st.error();
    }
    return found;
  };
  auto found = find(lsoc_);
  if (!found || !*found) {
    s.close(w.number());
    return found ? rt::Error(rt::err::kDataTypeMismatch, soc + ": the firm's row is gone")
                 : found.error();
  }
  const std::string firma = text_of(w, "firma");
  if (soc_ == SocState::Add) {
    // The copy differs from the current row in spdir alone. It is taken before the old firm is
    // renamed, so it keeps the plain name that made_from compares on a later run.
    auto row = w.scatter();
    if (!row) result = row.error();
    if (result.is_ok()) {
      for (auto& [name, v] : *row)
        if (rt::ascii_iequal(name, "spdir")) v = Value::character(spdir_);
      if (auto st = w.append_blank(); !st)
        result = st;
      else
        result = w.gather(*row);
    }
    if (result.is_ok()) {
      // Appending moved to the new row. Without going back, the new firm would get the old firm's
      // name.
      auto again = find(lsoc_);
      if (!again) result = again.error();
    }
  }
  if (result.is_ok()) result = w.replace({{"firma", Value::character(old_firm_soc_name(firma))}});
  // Errors are gathered in `result`, so the table is closed on this path whether or not the writes
  // worked.
  s.close(w.number());
  return with_path(result, soc);
}

// Marks the old firm in its own settings. An empty vzini counts as success, and a name that is
// already changed is left alone, so running it again does no harm.
rt::Status Run::rename_old_firm() {
  rt::Session s;
  const std::string path = ppath_ + "vzini.dbf";
  auto a = open(s, path, rt::dbf::OpenMode::Shared);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  if (auto st = w.go_top(); !st || w.eof()) return with_path(st, path);
  const std::string firma = text_of(w, "firma");
  const std::string renamed = old_firm_vzini_name(firma);
  if (lib::trimmed(firma) == renamed) return {};
  return with_path(w.replace({{"firma", Value::character(renamed)}}), path);
}

// Runs the steps in order. A result with done false and no error means the run was refused or the
// status mark could not be set; an error has already been shown.
rt::Result<DenominaResult> Run::go() {
  DenominaResult out;
  // Tables this session still holds would stand in the way of the copying.
  env_.session.close_all();
  lsoc_ = lib::trimmed(env_.lsoc);
  ppath_ = host(env_.ppath);
  spdir_ = new_firm_folder(lsoc_);
  out.spdir = spdir_;
  auto ok = check();
  if (!ok) {
    env_.messages.ww(-1, ok.error().message);
    return ok.error();
  }
  if (!*ok) return out;
  out.gclient = gclient_;
  out.ppath = new_ppath_;

  // Built beside their final places; what an interrupted run left is cleared first.
  const std::string staged_p = bare(new_ppath_) + kStaged + "/";
  // Data inside the firm folder is staged inside the staged firm folder: /v/x/date/ is built as
  // /v/x.new/date/. Data elsewhere gets its own staged folder, /d/x/ being built as /d/x.new/.
  const std::string staged_d = gclient_       ? std::string()
                               : data_inside_ ? staged_p + new_dpath_.substr(new_ppath_.size())
                                              : bare(new_dpath_) + kStaged + "/";
  std::error_code ec;
  auto clear = [&] {
    fs::remove_all(bare(staged_p), ec);
    if (!gclient_ && !data_inside_) fs::remove_all(bare(staged_d), ec);
  };
  clear();
  // Closes the tables before their folders are removed, shows the message and hands the error
  // back, so a step can return it directly. For use until the folders are placed.
  auto fail = [&](const rt::Error& e) -> rt::Result<DenominaResult> {
    env_.session.close_all();
    clear();
    env_.messages.ww(0);
    env_.messages.ww(-1, e.message);
    return e;
  };
  fs::create_directories(staged_p, ec);
  if (ec) return fail(path_error(staged_p, ec));
  if (auto st = build_firm_folder(staged_p); !st) return fail(st.error());
  env_.messages.sayc("");
  if (!gclient_) {
    // The mark stands in the current data folder while it is being copied. If it cannot be set,
    // the copy is not started.
    if (env_.status && !env_.status->write(dpath_, kDenominaMark)) {
      env_.session.close_all();
      clear();
      return out;
    }
    rt::Status copied = copy_data(staged_d);
    // The mark is taken off whether or not the copy worked, because the write is evaluated before
    // copied.is_ok(). A failure here is reported only after a good copy, so that it does not hide
    // the first error.
    if (env_.status && !env_.status->write(dpath_, {}) && copied.is_ok())
      copied = rt::Error(rt::err::kFileAccessDenied, dpath_ + "status.dbf: the mark stays");
    if (!copied) return fail(copied.error());
    if (auto st = update_structure(staged_p, staged_d); !st) return fail(st.error());
    if (auto st = divide(staged_d); !st) return fail(st.error());
    // The indexes of the new firm, with its own key macros.
    auto macros = gprogtg(env_.session, staged_p + "gprog.dbf");
    if (!macros) return fail(macros.error());
    sql::ReindexEnv r{env_.session, env_.messages, staged_d, staged_p, new_stpath_, {}};
    for (const auto& [k, v] : *macros) r.keys[k] = v;
    r.variant = variant_;
    // Must follow the division, which changed the records without touching the indexes.
    if (auto st = sql::reindex(r, true); !st) return fail(st.error());
    env_.session.close_all();
    if (auto st = adjust_layouts(); !st) return fail(st.error());
  }
  // Nothing in the staged folders may be open when they are renamed.
  env_.session.close_all();
  // In place: the data folder first, the firm folder (which makes it a firm) after it.
  if (!gclient_ && !data_inside_) {
    fs::create_directories(fs::path(bare(new_dpath_)).parent_path(), ec);
    if (auto st = put_in_place(staged_d, new_dpath_); !st) return fail(st.error());
  }
  if (auto st = put_in_place(staged_p, new_ppath_); !st) return fail(st.error());
  // The new folders are in place from here on, so an error is shown and returned without clearing
  // them. A later run can finish the rows: soc_ tells what is missing, and rename_old_firm accepts
  // a name already changed.
  if (auto st = write_soc(); !st) {
    env_.messages.ww(-1, st.error().message);
    return st.error();
  }
  if (auto st = rename_old_firm(); !st) {
    env_.messages.ww(-1, st.error().message);
    return st.error();
  }
  env_.messages.ww(0);
  out.done = true;
  return out;
}

}  // namespace

// Copies the data tables that exist in `from`, one at a time, and stops at the first error.
// `shown` is just the prefix of the messages.
rt::Status copy_data_tables(lib::Messages& messages, const std::string& from,
                            const std::string& into, const std::string& shown,
                            std::string_view variant) {
  std::error_code ec;
  fs::create_directories(into, ec);
  if (ec) return path_error(into, ec);
  std::vector<std::pair<std::string, bool>> tables;
  for (const char* t : {"cli", "fur", "fisdoc", "grdic", "lopa", "lopae", "scoco", "unma", "arhi"})
    tables.emplace_back(t, true);
  // These two are copied without an index.
  tables.emplace_back("tr", false);
  tables.emplace_back("intrfac", false);
  for (const char* t : {"fistot", "ftco", "agenti", "trase"}) tables.emplace_back(t, true);
  if (variant == "ik")
    for (const char* t : {"ret", "ktr"}) tables.emplace_back(t, true);
  for (const char* t : {"constot", "tsfertot", "valuta", "pred", "grila_d", "jurn_rad", "fismat",
                        "kstoc", "stoc", "tran"})
    tables.emplace_back(t, true);
  for (const auto& [t, index] : tables) {
    if (!table_exists(from, t)) continue;
    messages.ww(1, shown + t);
    if (auto st = copy_table(from, into, t, index); !st) return st;
    // The exchange rates are divided here, as soon as they are copied, and roun is set to 0.
    // divide_prices leaves this table out, so that the rates are not divided twice.
    if (t == "valuta") {
      if (auto st = divide_table(messages, into + "valuta.dbf", shown + t, {{"curs", 4, {}}},
                                 {{"roun", 0}});
          !st)
        return st;
    }
  }
  return {};
}

// Divides the prices of the tables found in dp; a missing table or field is passed over. Nothing
// records that it was done, so a second call divides again: it is meant for one run on a fresh
// copy.
rt::Status divide_prices(lib::Messages& messages, const std::string& dp, std::string_view variant,
                         int zdnm) {
  const bool ia = variant == "ia";
  auto step = [&](const char* table, std::vector<Division> d) -> rt::Status {
    if (!table_exists(dp, table)) return {};
    const std::string shown = rt::ascii_upper(table);
    messages.ww(1, shown);
    return divide_table(messages, dp + table + ".dbf", shown, d);
  };
  // Two independent conditions in one row: prva is divided where vvta is blank, and prv1 where
  // v1vta is blank.
  if (auto st = step("fismat", {{"prva", zdnm, "vvta"}, {"prv1", zdnm, "v1vta"}}); !st) return st;
  std::vector<Division> stock = {{"prun", 4, {}}};
  if (ia) stock.push_back({"prvp", 4, {}});
  if (auto st = step("kstoc", stock); !st) return st;
  // The same fields as kstoc, including prvp for variant ia, with prva added for variant ic.
  std::vector<Division> stoc = stock;
  if (variant == "ic") stoc.push_back({"prva", zdnm, {}});
  if (auto st = step("stoc", stoc); !st) return st;
  std::vector<Division> tran = {{"prun", 4, {}}, {"prva", zdnm, {}}};
  if (ia) tran.push_back({"prvp", 4, {}});
  if (auto st = step("tran", tran); !st) return st;
  messages.ww(0);
  return {};
}

rt::Result<DenominaResult> denomina(DenominaEnv& env, int zdnm) { return Run(env, zdnm).go(); }

// Lists the slots in which somebody works on the firm ppdir, as station/slot: a busy table in
// .st1/abc/2 gives "st1/2". The caller's own slot is left out.
std::vector<std::string> sessions_on(const std::string& vzroot, std::string_view ppdir,
                                     std::string_view resource, std::string_view own_slot) {
  std::vector<std::string> out;
  std::error_code ec;
  const std::string own = own_slot.empty() ? std::string() : bare(host(own_slot));
  auto is_own = [&](const fs::path& slot) {
    std::error_code e;
    // Compares the directories themselves, so two spellings of one path still match.
    return !own.empty() && fs::equivalent(slot, own, e);
  };
  for (const auto& station : fs::directory_iterator(vzroot, ec)) {
    const std::string name = station.path().filename().string();
    // Station folders begin with a dot followed by a name; other entries are not stations.
    if (name.size() < 2 || name[0] != '.' || !station.is_directory(ec)) continue;
    const fs::path firm = station.path() / std::string(ppdir);
    if (!fs::is_directory(firm, ec)) continue;
    for (int n = 0; n < shell::kSlotCount; ++n) {
      const fs::path slot = firm / std::to_string(n);
      const fs::path table = slot / std::string(resource);
      if (!fs::exists(table, ec)) continue;
      if (is_own(slot)) continue;
      // A running session holds this table, so an exclusive open fails. Any other reason for
      // failing counts as busy too, which errs on the side of refusing.
      auto t = rt::dbf::Table::open(table.string(), rt::dbf::OpenMode::Exclusive);
      if (!t) out.push_back(fmt::format("{}/{}", name.substr(1), n));
    }
  }
  return out;
}

// Reads the key macros of gprog as name and value pairs for the reindexing.
rt::Result<std::vector<std::pair<std::string, std::string>>> gprogtg(rt::Session& session,
                                                                     const std::string& path) {
  std::vector<shell::MacroRow> rows;
  auto a = open(session, path, rt::dbf::OpenMode::Shared);
  if (!a) return a.error();
  rt::WorkArea& w = **a;
  auto st = w.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    std::string name = text_of(w, "makro");
    // Takes out the ampersands in the name and puts one back in front, so "abc" and "&abc" both
    // give "&abc".
    std::erase(name, '&');
    rows.push_back({"&" + lib::trimmed(name), lib::trimmed(text_of(w, "expr"))});
    return true;
  });
  // Closed before the scan's status is looked at, so a failed read does not leave the table open
  // in the caller's session.
  session.close(w.number());
  if (!st) return with_path(st, path).error();
  // No lot switch given: the stock keys stay as the table has them.
  return shell::build_key_macros(rows, std::nullopt).vars;
}

}  // namespace nom
