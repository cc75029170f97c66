// output::ReportEngine and output::RepoEnv (`REPOENV`): the report engine's settings that a
// program switches for a while. `behaviour` is the engine's behaviour setting: 90, the report
// output engine of this system, or 80, the older engine; `text_columns` is the line width of
// graphical reports printed as text under the older engine. The report output engine prints
// them as text 136 columns wide (text_width()).
//
// RepoEnv records both settings when made; dos(columns) switches to the older engine with that
// column count; restore() puts both back (the destructor does not: a program restores when it
// chooses).
#pragma once

namespace output {

struct ReportEngine {
  static constexpr int kOutputEngine = 90;
  static constexpr int kOlderEngine = 80;
  static constexpr int kOutputEngineColumns = 136;

  int behaviour = kOutputEngine;
  int text_columns = 80;

  // The line width of a graphical report printed as text.
  int text_width() const;
};

// The running program's settings, which the report output reads.
ReportEngine& report_engine();

class RepoEnv {
 public:
  explicit RepoEnv(ReportEngine& engine = report_engine());

  // The older engine, with `columns` for text output (a count below 1 keeps the current one).
  void dos(int columns);
  void restore();

  int behaviour() const { return behaviour_; }
  int text_columns() const { return text_columns_; }

 private:
  ReportEngine& engine_;
  int behaviour_;
  int text_columns_;
};

}  // namespace output
