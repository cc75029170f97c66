/*
 * Writes a tick in a mark column of the lines grid to the place that holds the mark. tick chooses
 * the way: Validat and Listat pass the level rule and go through header_field into the document
 * header, Faok becomes a server statement. A false result means that nothing was attempted, which
 * callers must keep apart from an error.
 */
#include "transactions/lines/lines_grid_marks.h"

#include "runtime/value/ascii.h"
#include "transactions/tracked_fields/tracked_fields.h"

namespace trans {
namespace {

// The ticked cell as the header write's one tracked control.
class TickedCell : public TrackedControl {
 public:
  // Holds the field name and the new logical value in the form FDMS reads from a control, so a
  // grid cell can use the same header write as a window.
  TickedCell(std::string field, bool on)
      : field_(std::move(field)), value_(rt::Value::logical(on)) {}
  std::string bound() const override { return field_; }
  bool is_textbox() const override { return false; }
  rt::Value value() const override { return value_; }
  void set_value(const rt::Value& v) override { value_ = v; }

 private:
  std::string field_;
  rt::Value value_;
};

}  // namespace

rt::Result<bool> LinesGridMarks::tick(FrmgtMark mark, const MarkedDocument& doc, bool on,
                                      int ulevel, int oplevel) {
  switch (mark) {
    case FrmgtMark::Validat:
    case FrmgtMark::Listat:
      // The level is checked before any read or write, so a refused tick leaves the header
      // untouched.
      if (!frmgt_mark_allowed(ulevel, oplevel)) return false;
      return header_field(mark == FrmgtMark::Validat ? "vali" : "listat", doc, on);
    case FrmgtMark::Faok:
      return faok(doc, on);
    case FrmgtMark::None:
      break;
  }
  return false;
}

rt::Result<bool> LinesGridMarks::header_field(const std::string& field, const MarkedDocument& doc,
                                              bool on) {
  TickedCell cell(field, on);
  // The window's memory of the field is its value before the tick; the stored one is read.
  FDMS fdms(
      messages_,
      [&](std::string_view name) -> std::optional<rt::Value> {
        // A failed read and a field without a value both reach FDMS as nullopt.
        auto v = header_.stored(doc.fetr, doc.fldo, doc.nrdo, name);
        return v ? *v : std::nullopt;
      },
      [&](std::string_view) -> std::optional<rt::Value> { return rt::Value::logical(!on); });
  // The field list is narrowed to the ticked field and the other two lists are emptied before
  // fREADWH runs, so the write concerns this one mark.
  fdms.g_lst = field;
  fdms.s_lst.clear();
  fdms.v_lst.clear();
  fdms.fREADWH({&cell});
  // fgath asks for the new value through the lambda, which reads the local cell; the cell
  // therefore has to live until this call returns.
  return header_.fgath(fdms, doc.fetr, doc.fldo, doc.nrdo,
                       [&](std::string_view) -> std::optional<rt::Value> { return cell.value(); });
}

rt::Result<bool> LinesGridMarks::faok(const MarkedDocument& doc, bool on) {
  if (!server_) return false;
  // The table name cannot be bound as a parameter, so it is chosen from two fixed names; the mark
  // and the document number are bound.
  const std::string table = rt::ascii_lower(doc.fetr) == "to" ? "mg3fd" : "mg1fd";
  auto r = server_("UPDATE " + table + " SET FAOK = ?p0 WHERE NRDO = ?p1",
                   {rt::Value::numeric(on ? 1 : 0), rt::Value::numeric(doc.nrdo)});
  if (!r) return r.error();
  return true;
}

}  // namespace trans
