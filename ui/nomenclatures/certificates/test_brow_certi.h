// For the certificate window's tests: the caller's side of brow_certif (session, messages,
// procedure set, the invoice's number and client) and the acts of a user on the window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>

#include "lib/messages/scripted_messages.h"
#include "nomenclatures/certificates/test_certificates.h"
#include "ui/base/forms/test_app.h"
#include "ui/nomenclatures/certificates/brow_certi.h"

namespace ui::test {

class BrowCertiFixture {
 protected:
  BrowCertiFixture() {
    caller.env.messages = &msgs;
    caller.env.user_level = 3;
    caller.session = &session;
    caller.hosts = &hosts;
    caller.procedures = &procedures;
    caller.nrdo = rt::Value::numeric(1234);
    caller.bene = "CLIENT SRL                    ";
  }
  // Shows the window over facert and runs `act` on it once it is up.
  bool show(std::function<void(BrowCerti&)> act) {
    when_modal_opens([act](QWidget& w) {
      auto* b = dynamic_cast<BrowCerti*>(&w);
      ASSERT_NE(b, nullptr);
      act(*b);
    });
    std::string keys;
    for (const std::string& k : nom::test::key_list()) keys += k + ",";
    std::string others;
    for (const std::string& k : nom::test::nkey_list(session)) others += k + ",";
    auto key_list = lib::COLL_LIST::create(keys, true);
    auto nkey_list = lib::COLL_LIST::create(others, true);
    return brow_certif(*key_list, *nkey_list, caller);
  }
  static int col(BrowCerti& w, const char* caption) { return w.kolumn1(caption) - 1; }
  static std::string cell(BrowCerti& w, int row, const char* caption) {
    return w.model()->index(row, col(w, caption)).data().toString().trimmed().toStdString();
  }
  // Types into the cell as an edit of the grid does, on the row made current first.
  static bool type(BrowCerti& w, int row, const char* caption, const QVariant& v,
                   int role = Qt::EditRole) {
    const QModelIndex i = w.model()->index(row, col(w, caption));
    w.grd1().setCurrentIndex(i);
    return w.model()->setData(i, v, role);
  }
  static void ok(BrowCerti& w) { w.cmg21().button(1)->click(); }
  static void renunta(BrowCerti& w) { w.cmg21().button(2)->click(); }

  rt::Session session;
  lib::ScriptedMessages msgs;
  grid::HostRegistry hosts;
  rt::FunctionRegistry procedures;
  BrowCertifCaller caller;
};

}  // namespace ui::test
