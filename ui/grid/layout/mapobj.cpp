/*
 * Saves a property of the controls inside a widget so that it can be zeroed and later restored.
 * do_() fills members_ through walk(), one Member per property name and in it one entry per object
 * path. clear() and load() both go through each(), which picks the entries to touch, and neither
 * changes the saved values, so load() can follow clear() any number of times. A do_() made after
 * clear() would record the zeros instead.
 */
#include "ui/grid/layout/mapobj.h"

#include "ui/base/controls/cntn.h"
#include "ui/base/forms/frm.h"

namespace grid {

namespace {

// "anchor" is the anchoring the base form keeps for its controls; any other name a property
// of the control.
QVariant get(const QWidget& w, const char* property) {
  if (std::string_view(property) == "anchor") return ui::Frm::anchor(&w);
  return w.property(property);
}

void set(QWidget& w, const char* property, const QVariant& v) {
  if (std::string_view(property) == "anchor") {
    ui::Frm::set_anchor(&w, v.toInt());
  } else {
    w.setProperty(property, v);
  }
}

}  // namespace

MapObj::MapObj(QWidget* object) : hie_(path_of(object)), object_(object) {}

std::string MapObj::path_of(const QWidget* w) {
  std::string out;
  // Goes upwards and puts each name in front, so tb1 becomes cntn1.tb1 and then form1.cntn1.tb1.
  // Siblings need distinct names, since the path is the key of the saved values.
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
    const std::string name = p->objectName().toStdString();
    out = out.empty() ? name : name + "." + out;
  }
  return out;
}

void MapObj::walk(QWidget* object, Member& m, const char* property) {
  for (QWidget* c : object->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QVariant v = get(*c, property);
    // The first valid value fixes the type. Controls without the property are passed over here but
    // still get an entry.
    if (m.tag == QMetaType::UnknownType && v.isValid())
      m.tag = static_cast<QMetaType::Type>(v.metaType().id());
    m.values[path_of(c)] = {c, v};
    if (dynamic_cast<ui::Cntn*>(c) != nullptr) walk(c, m, property);
  }
}

void MapObj::do_(QWidget* object, const std::string& property) {
  if (object == nullptr) return;
  Member& m = members_[property];
  walk(object, m, property.c_str());
}

template <class F>
void MapObj::each(const std::string& property, const std::string& prefix, F&& f) {
  auto it = members_.find(property);
  if (it == members_.end()) return;
  // The closing point keeps form1 from also matching the controls of form10.
  const std::string p = prefix.empty() ? hie_ + "." : prefix;
  for (auto& [path, e] : it->second.values) {
    if (path.compare(0, p.size(), p) != 0 || e.widget.isNull()) continue;
    f(*e.widget, e.value, it->second.tag);
  }
}

void MapObj::clear(const std::string& property, const std::string& prefix) {
  each(property, prefix, [&](QWidget& w, const QVariant& v, QMetaType::Type tag) {
    if (!v.isValid()) return;  // a control without the property keeps not having it
    switch (tag) {
      case QMetaType::Bool:
        set(w, property.c_str(), false);
        break;
      case QMetaType::QString:
        set(w, property.c_str(), QString());
        break;
      case QMetaType::Double:
        set(w, property.c_str(), 0.0);
        break;
      default:
        set(w, property.c_str(), 0);
        break;
    }
  });
}

void MapObj::load(const std::string& property, const std::string& prefix) {
  each(property, prefix, [&](QWidget& w, const QVariant& v, QMetaType::Type) {
    // In Qt, setting an invalid value would remove a dynamic property.
    if (v.isValid()) set(w, property.c_str(), v);
  });
}

QVariant MapObj::saved(const std::string& property, const std::string& path) const {
  auto it = members_.find(property);
  if (it == members_.end()) return {};
  auto e = it->second.values.find(path);
  return e == it->second.values.end() ? QVariant() : e->second.value;
}

size_t MapObj::count(const std::string& property) const {
  auto it = members_.find(property);
  return it == members_.end() ? 0 : it->second.values.size();
}

}  // namespace grid
