// A read-only view of the program's windows for the end-to-end tests (testing/e2e/). It is
// made only when the environment names a socket (TARVEL_WIDGET_PROBE); the harness connects,
// sends one request a line and reads one JSON answer a line:
//   "tree"        every shown top-level window with its shown widgets: class, name, text,
//                 title, global geometry, parent, enabled, focus, and the rows an item view
//                 shows
//   "shot <path>" a PNG picture of the whole screen at <path>
// Nothing it answers changes the program: input comes only through the window system, as a
// user's keys and clicks do, so that modal windows and focus are tested as they are.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace ui {

class WidgetProbe : public QObject {
 public:
  // Listens on `socket_path` (an old socket file there is removed first).
  explicit WidgetProbe(const QString& socket_path, QObject* parent = nullptr);
  ~WidgetProbe() override;

  // The answer to one request line.
  static QByteArray answer(const QByteArray& request);

 private:
  std::unique_ptr<QLocalServer> server_;
};

// Starts the probe when TARVEL_WIDGET_PROBE is set; nullptr otherwise.
std::unique_ptr<WidgetProbe> probe_from_environment();

}  // namespace ui
