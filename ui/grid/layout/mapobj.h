// grid::MapObj (`MAPOBJ`): keeps one property of every control of a form (its anchoring,
// mostly) so that it can be cleared before a layout change and put back after it.
//
// A control is named by its full object path, the object names from the top window down
// joined by "." ("form1.cntn1.tb1"). do_() (`do`) records, for every widget directly inside the
// given one, the property's value under its path (an invalid value for a control without it;
// "anchor" is the anchoring of the base form, 0 when a control has none),
// walking into containers (ui::Cntn); the first call for a property decides its type, which
// clear() uses to write "zero" (0, false, empty text). clear() and load() touch only the
// controls whose path begins with the prefix (default: the mapped object's path and a
// point) and that still exist; a control gone since is skipped.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace grid {

class MapObj {
 public:
  explicit MapObj(QWidget* object);

  const std::string& hie() const { return hie_; }
  static std::string path_of(const QWidget* w);

  void do_(QWidget* object, const std::string& property);
  void clear(const std::string& property, const std::string& prefix = {});
  void load(const std::string& property, const std::string& prefix = {});

  // The saved value of a control, invalid when none.
  QVariant saved(const std::string& property, const std::string& path) const;
  size_t count(const std::string& property) const;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    QVariant value;
  };
  struct Member {
    QMetaType::Type tag = QMetaType::UnknownType;  // the type of the values
    std::map<std::string, Entry> values;
  };
  void walk(QWidget* object, Member& m, const char* property);
  template <class F>
  void each(const std::string& property, const std::string& prefix, F&& f);
  std::string hie_;
  QPointer<QWidget> object_;
  std::map<std::string, Member> members_;
};

}  // namespace grid
