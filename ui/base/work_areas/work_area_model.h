// ui::WorkAreaModel: the Qt model of a grid over one work area, for the base grids and the grid
// forms alike (grid::GridModel is this model in the forms' look). It never copies the table:
// data() reads the record a row shows when it is asked for, and keeps only a small window of
// decoded rows (a few blocks of 64), dropped whenever anything of this process writes to the
// table.
//
// Rows:
// - in record order, without a filter, with SET DELETED off and no appended row in the
//   buffer, row r is record r + 1 and the row count is the record count: opening reads
//   nothing;
// - otherwise (an index order, a filter, SET KEY, hidden deletions) the rows are found by
//   walking the area in its order, a few hundred at a time, from either end: from the top as
//   the view scrolls down (canFetchMore/fetchMore), from the bottom when the view goes to the
//   end (locate() of a record near it). Only their record numbers are kept, and the walks
//   never commit a row-buffered change. Where every record is counted, locate() of a record
//   far from both ends walks from the record itself: the rows around it stand at the row its
//   place in the index (or in record order) gives it, and the rows beside them are read on
//   from there; where that stretch would reach a walk from an end it gives way to it.
//   Without a filter or SET KEY range the row count is estimated from the record count before
//   the walks meet; rows between them are read (from the nearer end) on the turn of the event
//   loop after the view asks for them, and the count is put right, the scroll bar with it,
//   once the two walks meet. With a filter or a key range the count is the rows found so far.
// The area's pointer is moved only to walk, to evaluate a calculated column and to edit; it
// is put back afterwards. Under row buffering a changed current row is never left behind the
// caller's back: other rows are then read as the disk holds them (their deletion marks too),
// and their calculated cells and dynamic looks stay empty.
//
// Cells: a column is a field of the area ("field", "alias.field") or an expression evaluated
// on the row, with optional dynamic colours, font size, bold and italic. In the grid forms a
// logical field is a check-box column, chosen by the field's type. Editing goes through the
// column's valid check first (valid()): a refused value writes nothing and the record keeps
// its value; an accepted one is written to the row (buffered when the area buffers) and
// committed when the check asked for it. reads() counts the records the model had decoded or
// stepped over, so callers can see what an operation cost. The model also answers for the
// window's buffered changes (pending rows, commit, revert).
//
// The model holds no reference to its area: it finds it again at every use by the area
// number it was bound to, and takes it only while that number still holds the same opening
// (alias and table). Once other code closes the alias (or opens something else in its place)
// the model is detached for good: it shows no rows, refuses edits and orders, keeps its
// columns, and resets its views on the next turn of the event loop.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/expr/expression.h"
#include "runtime/session/work_area.h"
#include "ui/base/forms/frm.h"

namespace ui {

// A column as the base grids declare it: a field of the area (editable when writable) or an
// expression (read-only), with optional dynamic colours and bold font.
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

struct ModelColumn {
  std::string source;             // control source as bound
  std::string header;             // header text as shown (its case set by the form)
  int header_points = 0;          // header font size, 0: the view's
  QColor header_color;            // invalid: the view's
  bool writable = false;          // editable now (setwr / clearwr)
  bool unbound = false;           // shows nothing from the data (a "this." source)
  bool masked = false;            // a protected column at a level that hides it
  bool restricted = false;        // a protected column of a user not entitled to it
  std::string dynamic_forecolor;  // an expression giving the cell's colour (RGB number)
  std::string dynamic_backcolor;  // the cell's back colour (RGB number)
  std::string dynamic_fontsize;   // the cell's font size in points
  std::string dynamic_fontbold;   // the cell's font is bold where it is true
  // The cell's font is italic where it is true.
  std::string dynamic_fontitalic;
  // The input mask of the column's text cells: they show their values through it as a
  // picture, and their editor takes only what it holds (grid::CellMask); empty: none.
  std::string input_mask;
};

class WorkAreaModel : public QAbstractTableModel, public BufferedChanges {
 public:
  // How the grid shows its headers and texts:
  // - Base: captions upper case for read-only columns and lower case for writable ones, the
  //   deletion mark "*" in the row header, texts as wide as their fields;
  // - Form: headers as the form sets them, the deletion mark a black row header, texts
  //   without trailing blanks.
  enum class Look { Base, Form };
  explicit WorkAreaModel(rt::WorkArea& area, QObject* parent = nullptr, Look look = Look::Base);

  // The area the model shows; nullptr once it is gone (see detached()).
  rt::WorkArea* area() const;
  // The area the model was bound to was closed or replaced: the grid is empty from now on.
  bool detached() const;
  const std::string& alias() const { return alias_; }  // as bound, upper case

  // Adds a column bound to `source`; a source that is neither a field nor an expression of
  // the area becomes an empty text column (nothing is reported).
  void add_column(std::string source, std::string header);
  // Declares a column; an error names a source (or a dynamic look) that is neither a field
  // nor an expression, and nothing is added.
  rt::Status add_column(GridColumn c);
  // The column as declared (by add_column(GridColumn), else from its source and header).
  GridColumn declared(int i) const;
  // Binds column i to another source.
  void set_source(int i, std::string source);
  int columns() const { return static_cast<int>(cols_.size()); }
  ModelColumn& column(int i) { return cols_[i].decl; }
  const ModelColumn& column(int i) const { return cols_[i].decl; }
  // The column shows a check box (a logical field, or an expression whose value is logical;
  // in the grid forms only: the base grids show logicals as text).
  bool is_logical(int i) const { return cols_[i].logical; }
  // The column's text colour, evaluated on each row (an RGB number); empty: none. An
  // expression that does not bind colours nothing.
  void set_forecolor(int i, std::string expression);
  // The same for the back colour (before row_backcolor), the font size and bold; a value of
  // the wrong type leaves the cell as it is.
  void set_backcolor(int i, std::string expression);
  void set_fontsize(int i, std::string expression);
  void set_fontbold(int i, std::string expression);
  void set_fontitalic(int i, std::string expression);
  // The font a dynamic size or bold starts from (the view's); unset: the application's.
  void set_cell_font(const QFont& font) { cell_font_ = font; }
  // Tells the view that column headers changed.
  void headers_changed();

  // Rows.
  void reload();  // after a change of order, filter or of the rows from elsewhere
  // Rows were appended to the area from elsewhere (a progressive fetch): the views learn of
  // them without losing their place.
  void rows_appended();
  rt::Status set_order(std::string_view tag);
  bool direct() const { return direct_; }
  // The row count is exact (direct, or the walks have found every row).
  bool exact() const { return direct_ || complete_; }
  int32_t recno_of(int row) const;  // 0 when the row is not known
  int row_of(int32_t recno) const;  // -1 when the record is not among the known rows
  // The row of the record, walking from the end it is near (the bottom for a record a few
  // screens from it, else the top) until it is found; -1 when the area does not show it.
  // Where every record is counted (no filter, no key range) the first screen from the bottom
  // is read first: the record GO BOTTOM lands on is found with that one walk.
  int locate(int32_t recno);
  // The view's height in pixels and its rows' height: the first walk from the bottom reads the
  // rows it shows (a row shown in part counted) and one more, and never fewer than
  // kFirstFromBottom.
  void set_view_height(int pixels, int row_height);
  bool move_to(int row);        // the area's pointer to the row; false when refused
  bool deleted(int row) const;  // the row's deletion mark
  // The deletion mark: deletes or recalls the row's record.
  bool toggle_deleted(int row);
  const std::string& last_error() const { return last_error_; }
  uint64_t reads() const { return reads_; }

  // The column's checks: `valid` gets the offered value (it may change it) and answers true to
  // accept it; it sets `tblupdate` to have the row committed. `when` answers whether the cell
  // may be edited.
  std::function<bool(int row, int column, rt::Value& value, bool& tblupdate)> valid;
  std::function<bool(int row, int column)> when;
  // The back colour of a row by its record number; an invalid colour (or none set) leaves
  // the grid's own.
  std::function<QColor(int32_t recno)> row_backcolor;
  // The text a masked or restricted column shows for `text` (UTF-8); unset: the text.
  std::function<std::string(const ModelColumn& column, bool current_row, std::string text)> protect;

  // The cell's value as the model shows it (Unknown for an unbound or unknown cell).
  rt::Value value(int row, int column) const;
  // The same without a copy: the decoded cell, or `scratch` filled when there is none.
  const rt::Value& cell_value(int row, int column, rt::Value& scratch) const;
  // Edits a cell as setData does, from a value.
  bool set_value(int row, int column, rt::Value v);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The window's buffered changes: the rows changed, all committed, all dropped.
  int pending() const override;
  bool commit() override;
  void revert() override;

  static constexpr int kBlock = 64;   // rows decoded at once
  static constexpr int kWindow = 8;   // blocks kept
  static constexpr int kFetch = 256;  // rows found per walk step
  // Rows the first step from the bottom finds at least (all a view of up to 39 rows shows).
  static constexpr int kFirstFromBottom = 40;

 private:
  struct Column {
    ModelColumn decl;
    std::optional<GridColumn> declared;
    std::optional<size_t> field;
    std::optional<rt::BoundExpression> expr;
    std::optional<rt::BoundExpression> fore;
    std::optional<rt::BoundExpression> back;
    std::optional<rt::BoundExpression> size;
    std::optional<rt::BoundExpression> bold;
    std::optional<rt::BoundExpression> italic;
    bool logical = false;
  };
  // The cells, then, when any column has a dynamic look, per look (text colour, back colour,
  // font size, bold, italic) one value per column, then the deletion mark. A row between the
  // walks holds nothing.
  using Row = std::vector<rt::Value>;
  static constexpr size_t kLooks = 5;
  bool any_look() const;
  size_t row_size() const { return (any_look() ? 1 + kLooks : 1) * cols_.size() + 1; }
  // Where look `look` (0 text colour, 1 back colour, 2 size, 3 bold, 4 italic) of column i
  // stands.
  size_t look_at(size_t look, size_t i) const { return (1 + look) * cols_.size() + i; }
  void set_look(int i, std::optional<rt::BoundExpression> Column::*look,
                std::string ModelColumn::*text, std::string expression);
  void bind(Column& c);
  QVariant colour_data(const QColor& c) const;
  // The bound area while it is still open, else nullptr (the model detaches on first sight).
  rt::WorkArea* live() const;
  void detach_views();
  // The row's decoded cells, from the window or read now.
  const Row* row_cells(rt::WorkArea& area, int row) const;
  void load_block(rt::WorkArea& area, int first) const;
  // The current record through the area (buffered image included).
  Row read_live(rt::WorkArea& area) const;
  // A changed row that leaving would commit.
  static bool pointer_pinned(const rt::WorkArea& area);
  void drop_window() const;
  // Drops the decoded blocks that reach row `row` or beyond (rows there changed or moved).
  void drop_window_from(int row) const;
  void check_generation(const rt::WorkArea& area) const;
  // Puts the pointer back on `recno` (or EOF when 0).
  static void restore(rt::WorkArea& area, int32_t recno, bool eof);
  // One walk step from the top (down) or from the bottom (up); false when there is nothing
  // more to find. The views are told of the rows found and of a change of the row count.
  bool grow_head();
  bool grow_tail();
  // The records of one step down from the top walk or up from the bottom one, cut where they
  // reach the other walk's rows (`met` then, or at the end); nothing when the walk failed.
  std::optional<std::vector<int32_t>> walk_step(bool down, bool& met);
  // Keeps the records a walk step read (`images`, one per record number), with what tells
  // that the table has not been written to since.
  void keep_images(const rt::WorkArea& area, const std::vector<int32_t>& recnos,
                   std::vector<std::string> images);
  // The kept image of the record, when there is one of the table's record size.
  // `hint`: where the last one was found (the rows of a block follow the walk's order).
  const std::string* walked_image(int32_t recno, size_t size, size_t& hint) const;
  // Tells the views that `n` rows from `first` now show their records.
  void rows_known_now(int first, int n);
  // The two walks met or one reached the far end: the rows are all known.
  void join();
  // A row between the walks was asked for: it is read on the next turn of the event loop.
  void want(int row) const;
  void fill_wanted();
  int rows_known() const { return static_cast<int>(recnos_.size() + mid_.size() + tail_.size()); }
  int mid_end() const { return mid_at_ + static_cast<int>(mid_.size()); }
  // A record far from both ends (`after`: the records after it, their images beside): the rows
  // around it are found from it and stand where its place in the order puts them among the
  // estimated rows. Its row, or -1 where that cannot be told (then it is walked to).
  int place_mid(int32_t recno, const std::vector<int32_t>& after,
                std::vector<std::string> after_images);
  // The stretch around such a record grows by a walk step up or down; where it would reach a
  // walk from an end (or an end) it gives way: its rows go back to the estimated ones.
  bool grow_mid(bool up);
  void dissolve_mid();

  rt::Session& session_;
  const Look look_;
  const int number_;
  const uint64_t opening_;
  const std::string alias_;
  mutable bool gone_ = false;
  std::vector<Column> cols_;
  bool direct_ = true;
  uint32_t count_ = 0;           // direct: the record count
  std::vector<int32_t> recnos_;  // walked: the rows found from the top
  std::vector<int32_t> tail_;    // walked: from the bottom, last row first
  // walked: a stretch found around a record far from both ends, from row mid_at_ on, at the
  // place the record's share of the order gives it among the estimated rows
  std::vector<int32_t> mid_;
  int mid_at_ = 0;
  int gap_ = 0;                 // walked: the rows estimated between the two walks
  bool complete_ = false;       // walked: every row is known (all in recnos_)
  mutable int wanted_lo_ = -1;  // rows between the walks the views asked for
  mutable int wanted_hi_ = -1;
  // A block of rows. A row read from the disk stays as its record image (row k at k record
  // sizes into `images`, where `imaged[k]`): a cell asked for is decoded alone, and the whole
  // row only where more than its plain cells is asked (its looks, its deletion mark).
  struct Block {
    std::vector<Row> rows;
    std::string images;
    std::vector<char> imaged;
  };
  // Decodes row k of the block from its image, when it was kept undecoded.
  void decode(const rt::WorkArea& area, Block& b, size_t k) const;
  // The block that holds the row, read now when it is not in the window; null when the row
  // is out of range or a read is under way.
  Block* block_of(rt::WorkArea& area, int row) const;
  // A row that shows nothing: when it lies between the walks it is read soon (want()).
  void between(int row) const;
  // The row count and a row's record without looking the area up again (the caller has).
  int rows() const { return direct_ ? static_cast<int>(count_) : rows_known() + gap_; }
  int32_t recno_at(int row) const;
  const rt::Value& cell_in(rt::WorkArea& area, int row, int column, rt::Value& scratch) const;
  // The text of a plain text or number cell straight from the row's record image, where the
  // row is one still undecoded and the text is the one its value shows; false otherwise.
  bool image_text(rt::WorkArea& area, int row, const Column& c, QString& out) const;
  // The cell's text as a protected column shows it (the text itself for any other).
  QVariant protected_text(const rt::WorkArea& area, const Column& c, int row,
                          const QString& text) const;
  mutable std::map<int, Block> window_;  // first row of a block -> its rows
  // The cells data() shows, one per column: a text's memory serves the next row's.
  mutable std::vector<rt::Value> shown_;
  mutable std::vector<int> window_order_;  // blocks, oldest first
  // The block block_of() gave last (null once the window changes) and its first row.
  mutable Block* last_block_ = nullptr;
  mutable int last_first_ = 0;
  mutable uint64_t generation_ = 0;
  // The records the last walk step read, while the table's write counts are still these.
  struct WalkedImages {
    std::vector<int32_t> recnos;
    std::vector<std::string> bytes;
    uint64_t generation = 0;
    std::optional<uint64_t> others;
  };
  mutable WalkedImages images_;
  // What load_block() sorts a block's rows with, kept for the next block.
  struct LoadScratch {
    std::vector<uint32_t> disk;
    std::vector<int> disk_rows;
    std::vector<int32_t> modified;
    std::vector<char> known;
    std::vector<const std::string*> walked;
    std::vector<uint32_t> unread;
    std::string buf;
  };
  mutable LoadScratch scratch_;
  int screen_rows_ = 0;  // the rows the view shows; 0: not told
  mutable uint64_t reads_ = 0;
  mutable bool reading_ = false;
  std::string last_error_;
  std::optional<QFont> cell_font_;
};

}  // namespace ui
