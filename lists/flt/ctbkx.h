// lists::Ctbkx (`CTBKX`): the fragment builder over the filter container's three lookup
// boxes, keyed lopa, grupa and dema, held by the filter object as `ctbkx`. It writes the
// fragment of a key in its exact form (a value picked in a lookup: the code compared) or its
// pattern form (a value typed: the name matched), and runs the two things a user does to a
// box: leaving it after typing (tb_valid) and clicking its tick (chk_click).
//
// Search modes of a box (its container's mode): 2 puts the wildcard after the typed text
// only, 3 before it only, 0 and 1 on both sides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lists {

class Flt;

// A lookup box of the filter container as the filter object sees it. The box's text and
// tick are bound to the object (lopa/totl, den/totg, dema/totd) and shown again by the
// container's refresh_bound.
class FltBox {
 public:
  virtual ~FltBox() = default;
  std::string nev;     // the fragment key: the box's name without "ctbk", in lower case
  std::string flt;     // the box's fragment text
  bool exact = false;  // the value was picked (the text is upright), else typed (italics)

  // The box's object name (ctbklopa, ctbkgrupa, ctbkdema).
  virtual std::string box_name() const = 0;
  virtual int mode() const = 0;
  // The lookup window the box opens (frmgklp, frmgkcl, frmgkfu for the place box).
  virtual void set_kform(std::string name) = 0;
  virtual std::string kform() const = 0;
  virtual void set_check_enabled(bool on) = 0;
  virtual bool check_enabled() const = 0;
};

class Ctbkx {
 public:
  explicit Ctbkx(Flt& o) : o_(o) {}

  void add(FltBox& box) { boxes_.push_back(&box); }
  // The box of a key; nullptr when none.
  FltBox* box(std::string_view key) const;
  const std::vector<FltBox*>& boxes() const { return boxes_; }

  // The fragment of `key`: empty when `on` is false, and for a typed pattern whose text is
  // empty (it matches every name, so it adds no condition).
  std::string flti(std::string_view key, bool exact, bool on, int mode) const;

  void tb_valid(FltBox& box);
  void chk_click(FltBox& box);

  // The tick bound to the box's key (totl, totg, totd).
  int& tick(const FltBox& box) const;

 private:
  Flt& o_;
  std::vector<FltBox*> boxes_;
};

// The bound value of a typed pattern: the text trimmed, with the escape character "!", "%"
// and "_" escaped by "!"; in the article text every blank also becomes a wildcard.
std::string pattern_value(std::string_view typed, bool blanks_are_wildcards);

// `column` LIKE the bound pattern ?`param` with the wildcards of the search mode, both sides
// in lower case, in the back end's SQL.
std::string like_condition(bool server, const std::string& column, const std::string& param,
                           int mode);

}  // namespace lists
