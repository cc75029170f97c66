// ui::WorkAreaModel: a Qt table model over a work area of a data session, with no copy of its
// data. Rows are the records the area shows in its order, under its filter, SET KEY and SET
// DELETED (their record numbers only, read on reload() without moving the area's pointer or
// committing a row-buffered change); cells are read from the
// area's record, buffered edits included. Columns are declared at run time: a field (editable
// when declared writable) or an expression (read-only), with optional dynamic colours and bold
// font from expressions evaluated on the row.
//
// Reading another row moves the area's pointer there and back, except under row buffering
// while the current row holds a change: moving would commit it, so other rows are then read
// as the disk holds them (without their dynamic colours), deletion marks included. Editing a cell of another row moves
// the pointer to it first, which commits a row-buffered change as leaving a row does.
//
// The model also answers for the window's buffered changes (pending rows, commit, revert).
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/session/work_area.h"
#include "ui/base/forms/frm.h"

namespace ui {

struct GridColumn {
  std::string caption;
  std::string source;  // a field of the area, or an expression
  int width = 0;       // pixels; 0 the view's default
  bool writable = false;
  // Expressions giving a colour number (rgb) or a logical; empty: none.
  std::string dynamic_forecolor;
  std::string dynamic_backcolor;
  std::string dynamic_fontbold;
};

class WorkAreaModel : public QAbstractTableModel, public BufferedChanges {
 public:
  explicit WorkAreaModel(rt::WorkArea& area, QObject* parent = nullptr);

  rt::WorkArea& area() { return area_; }
  // Declares a column; an error names a source that is neither a field nor an expression.
  rt::Status add_column(GridColumn c);
  const GridColumn& column(int i) const { return columns_[i].decl; }

  // Reads the area's rows again; the pointer and a row-buffered change stay as they were.
  void reload();
  int row_of(int32_t recno) const;  // -1 when the record is not shown
  int32_t recno_of(int row) const;
  // Moves the area's pointer to the row; false when the area refused (a failed commit of the
  // row left).
  bool move_to(int row);
  // The deletion mark: deletes or recalls the row's record.
  bool toggle_deleted(int row);
  const std::string& last_error() const { return last_error_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int pending() const override;
  bool commit() override;
  void revert() override;

 private:
  struct Column {
    GridColumn decl;
    std::optional<size_t> field;
    bool numeric = false;
    std::optional<rt::BoundExpression> expr, fore, back, bold;
  };
  // Runs fn with the pointer on the row's record; false when it could not be reached.
  template <class F>
  bool on_row(int row, F&& fn) const;
  rt::Value cell(int row, const Column& c) const;

  rt::WorkArea& area_;
  std::vector<Column> columns_;
  std::vector<int32_t> rows_;
  std::string last_error_;
};

}  // namespace ui
