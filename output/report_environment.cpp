/*
 * Holds the report engine's settings in one static object that the whole program shares, so a
 * switch made through a RepoEnv on it is seen by every later reader until restore() runs.
 */
#include "output/report_environment.h"

namespace output {

int ReportEngine::text_width() const {
  // A column count below 1 falls back to 136 even under the older engine.
  return behaviour == kOlderEngine && text_columns > 0 ? text_columns : kOutputEngineColumns;
}

ReportEngine& report_engine() {
  static ReportEngine engine;
  return engine;
}

RepoEnv::RepoEnv(ReportEngine& engine)
    : engine_(engine), behaviour_(engine.behaviour), text_columns_(engine.text_columns) {}

void RepoEnv::dos(int columns) {
  engine_.behaviour = ReportEngine::kOlderEngine;
  if (columns > 0) engine_.text_columns = columns;
}

void RepoEnv::restore() {
  engine_.behaviour = behaviour_;
  engine_.text_columns = text_columns_;
}

}  // namespace output
