// Index filters: a grid's local table narrowed to the rows that match a few named facets
// (article group `gr`, storage place `lp`, name and catalogue code `dc`), applied in one of
// three ways that give the same rows: mode 0 a plain filter, mode 1 a tag holding only the
// matching rows, mode 2 a tag over all rows with a key range (built once per combination of
// facets and reused while the filter lives).
//
// IFILT_COND is one comparison, IFILT_TAG a facet (an on/off expression and its
// comparisons), IFILT the filter of one table. Expressions are texts evaluated through the
// session (fields, then the variables of its outer resolver) each time the filter is applied.
//
// Facets that compare fields of a related alias (`lp` reads the related `stoc` row) build
// their tags with that alias positioned through the table's relation for each row, and a
// mode 2 tag of theirs is built again whenever the related table was written since (by this
// process or, as its file's time shows, by another station), so a tag never serves rows of
// stock that changed. Building such a tag moves the related alias;
// the table's relations put it back on the current row's child afterwards.
//
// Errors of the table commands (a missing tag, a bad expression, a related alias the table
// has no relation into) come back from do_() as they are.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/collections/coll_list.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace lib {

class IFILT_COND {
 public:
  std::string db;   // alias that qualifies the field; empty: the filtered table
  std::string fld;  // field name or expression ("upper(dema)")
  std::string val;  // value expression
  std::string op = "=";
  bool trs = false;  // the field is turned into text for indexing
  bool zj = false;   // the condition is put in parentheses
  // With trs: the field's description in db (or in `home`, the filtered table, when db is
  // empty); absent when the field is not found, and then the condition builds no texts.
  std::optional<rt::FieldInfo> of;

  IFILT_COND(rt::Session& session, std::string db, std::string fld, std::string val,
             bool trs = false, std::string op = "=", bool zj = false, std::string_view home = {});

  std::string qualified() const { return db.empty() ? fld : db + "." + fld; }
  // "(db.fld=val)": the qualified field, op and val, in parentheses with zj.
  std::string filt() const;
  // The index part (key false) or key part (key true): str / dtos / tran of the field with
  // trs, by its type; nullopt when it cannot be built.
  std::optional<std::string> ie(bool key) const;
};

class IFILT_TAG {
 public:
  std::string name;  // facet name
  std::string cnt;   // on/off expression
  std::string db;    // alias of the filtered table, lower case
  std::string cv1, cv2;
  std::vector<IFILT_COND> conditions;
  bool nt = false;
  std::string filt, ie, skto;

  // The conditions of the facets known for the article table (fismat under the aliases
  // fismat, fmdc or fma); any other facet or table has none.
  IFILT_TAG(rt::Session& session, std::string name, std::string cnt, std::string db,
            std::string cv1, std::string cv2);

  // Builds nt, filt, ie and skto from the current value of cnt.
  rt::Status do_();
  // The aliases other than the filtered table whose fields the facet's conditions read.
  std::vector<std::string> related() const;

 private:
  rt::Session& session_;
};

// One operation of an application of the filter, under its role ("sfiltx", "sfilt0",
// "ifilt", "sord", "skeyx", "skey0", "itag", "skey", "indeon").
struct IFILT_OP {
  std::string role;
  std::string text;  // what it does, as a command would read
  std::function<rt::Status()> run;
};

class IFILT {
 public:
  std::string db, dtag, dkey, ifnm;
  int mode = 2;
  std::vector<IFILT_TAG> tags;  // in order of addition; names unique
  std::string filt, ie, skto, itnm;
  int ftgs = 0, itgs = 0;
  std::shared_ptr<COLL_LIST> do2s = COLL_LIST::create();  // tags built in mode 2
  std::vector<IFILT_OP> cmx;
  long long rcc = 0;
  std::string xtag;
  double itime = 0;
  // The public name the running form set is known by: "thisformset" in the expressions
  // given to tadd becomes it, so they can be evaluated outside the form.
  std::string formset;

  IFILT(rt::Session& session, std::string db = {}, std::string dtag = {}, std::string dkey = {},
        std::string ifnm = {}, lib::Messages* messages = nullptr);
  virtual ~IFILT() = default;
  IFILT(const IFILT&) = delete;
  IFILT& operator=(const IFILT&) = delete;

  // Adds the facet unless one of that name exists.
  void tadd(std::string_view name, std::string_view cnt, std::string_view cv1 = {},
            std::string_view cv2 = {});
  rt::Status dotags();
  // Writes the operations of the mode into cmx; key values are computed now.
  virtual rt::Status wrcmx(int mode);
  // Runs cmx in order with db selected; the seconds taken.
  rt::Result<double> docmx();
  // Builds and applies the filter (mode: the argument, else the property).
  rt::Status do_(std::optional<int> mode = std::nullopt);

  bool has_op(std::string_view role) const;

 protected:
  // Called by do_() after the operations ran, with the tag in force before them.
  virtual void xtag_changed(const std::string& /*previous*/) {}
  rt::Session& session() { return session_; }

 private:
  // The expression as the engine evaluates it for a tag: each related alias positioned on
  // the row's child (by the table's relation) before `text` is read.
  rt::Result<std::string> for_engine(const std::string& text) const;
  std::vector<std::string> related() const;
  // What tells that a related table changed: this process's writes to it, and the time its
  // file was last written (by another station too).
  struct Generation {
    std::string alias;
    uint64_t writes = 0;
    std::filesystem::file_time_type written;
    bool operator==(const Generation&) const = default;
  };
  std::vector<Generation> generations() const;
  rt::Status build(const std::string& tag, const std::string& condition);

  rt::Session& session_;
  lib::Messages* messages_;
  // For each tag built in mode 2 over related rows: the write counts of those tables then.
  std::map<std::string, std::vector<Generation>> built_over_;
};

}  // namespace lib
