// The rewriting rules of the redenomination (denomina): how the new firm's folder, paths,
// name, key macros, prices and report layouts come from the current firm's. Every rule is a
// pure function of its inputs; the run (denomina.h) applies them.
//
// Paths are rewritten by whole folder names: a path component equal to the firm folder's name
// (any ASCII case) is replaced, a folder whose name only contains it is kept. Paths may use
// "/" or "\" (the settings tables hold both); the separators are kept as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"

namespace nom {

// The new currency unit is worth this many of the old one.
inline constexpr int kRedenominationFactor = 10000;

// _spdir: "_" followed by the firm folder's name, cut to 8 characters.
std::string new_firm_folder(std::string_view lsoc);

// Every path component equal to `from` (any ASCII case, blanks around the path ignored)
// replaced by `to`; `to` may hold "%" for the component as it was written ("_%" turns REPO
// into _REPO and repo into _repo).
std::string replace_component(std::string_view path, std::string_view from, std::string_view to);
// The last folder name of a path ("C:\VZ\ART\" -> "ART"); empty for a path without one.
std::string last_folder(std::string_view path);

// The firm names: the old firm's in soc ("." + the name in lower case), in its vzini (lower
// case, "." added when it has none), and the new firm's vzini name (its first "." removed and
// the rest in upper case).
std::string old_firm_soc_name(std::string_view firma);
std::string old_firm_vzini_name(std::string_view firma);
std::string new_firm_vzini_name(std::string_view firma);
// Whether a row of soc that already names the new folder was made from this firm: its name
// and the current firm's are the same once a leading "." is taken off both (ASCII case
// ignored). Another firm whose folder name gives the same eight characters is not.
bool made_from(std::string_view existing_firma, std::string_view current_firma);

// The settings of the new firm, made from the current firm's (vzini row).
struct FirmPaths {
  std::string apath, dpath, ppath, rpath, stpath, mpath, mdpath, firma;
};
// `variant` is pvar trimmed: "ik" rewrites mpath and mdpath, "im" mpath only.
FirmPaths new_firm_paths(const FirmPaths& old, std::string_view lsoc, std::string_view variant);

// The price formats of a key macro's expression brought to 4 decimals.
std::string gprog_expr(std::string_view expr);

// round(value / 10000, decimals), exactly.
rt::Decimal divided(const rt::Decimal& value, int decimals);

// rd9: a picture split into the text before its first "9", the digit mask (first to last
// "9") and the text after. A picture without "9" is all `before`.
struct PictureParts {
  std::string before, mask, after;
  bool has_mask() const { return !mask.empty(); }
};
PictureParts rd9(std::string_view picture);
// The mask with z decimals, keeping its width (see the rules of the layout adjustment); a
// mask that already has them, or is not longer than z + 1 characters, stays.
std::string widen_mask(std::string_view mask, int z);

// rto: the decimals of the rounding calls (roun(, round() of an expression set to z where
// they are one digit. A call that cannot be parsed leaves the whole expression as it was and
// gives the message to show.
struct RoundingRewrite {
  std::string expr;
  std::string error;  // "Bad sintax (1) [...]" or "Bad sintax (2) [...]"; empty when parsed
};
RoundingRewrite rto(std::string_view expr, int z);

// One numeric object of a layout (fillchar "n", width above 2) adjusted: its expression and
// picture, and the messages shown on the way.
struct LayoutField {
  std::string expr;
  std::string picture;
};
LayoutField adjust_layout_field(const LayoutField& in, int zpftva,
                                std::vector<std::string>* messages = nullptr);

}  // namespace nom
