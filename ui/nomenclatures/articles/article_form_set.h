// The form sets behind ui::ArticleWindows (article_forms.h): the first window of each form
// (ArticleForm1) and the form set with its member lookups and the host module "qmatnou".
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <string>
#include <string_view>

#include "nomenclatures/articles/article_service.h"
#include "nomenclatures/articles/bar_code_list.h"
#include "ui/base/forms/data_context.h"
#include "ui/base/forms/frms.h"
#include "ui/grid/lookups/lookup_box.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/nomenclatures/articles/article_forms.h"

namespace ui {

enum class FormKind { Qmatfm, Qmatfm1, Qmatst };

// The controls' sources: the article record's fields, `den` (the service's group name), and
// the line's `lopa` and `prun`.
class RecordContext : public DataContext {
 public:
  RecordContext(nom::ArticleService& service, const rt::Settings& settings)
      : service_(service), settings_(settings) {}
  rt::Result<std::unique_ptr<Binding>> bind(std::string_view control_source) override;
  const rt::Settings& settings() const override { return settings_; }

 private:
  nom::ArticleService& service_;
  const rt::Settings& settings_;
};

class ArticleFormSet;

class ArticleForm1 : public Frm {
 public:
  ArticleForm1(ArticleFormSet& set, FormKind kind, FormEnv env, QWidget* parent);
  int last_key() const { return last_key_; }
  // The caption of the box quantity, the place check box and whether the place box is enabled.
  void show_state();
  FormKind kind() const { return kind_; }

 protected:
  void readwh() override;
  bool preview_key(QKeyEvent& e) override;

 private:
  ArticleFormSet& set_;
  FormKind kind_;
  int last_key_ = 0;
  QLabel* cutie_ = nullptr;
  QCheckBox* lpprob_ = nullptr;
  QCheckBox* esimplu_ = nullptr;
  grid::Tbk* lopa_ = nullptr;
  QPushButton* ster_ = nullptr;
  QPushButton* docs_ = nullptr;
  Tb* codbar_ = nullptr;
};

// Built before the form set and gone after it: its windows bind and call through these.
struct ContextHolder {
  ContextHolder(nom::ArticleService& service, const rt::Settings& settings)
      : context_(service, settings) {}
  RecordContext context_;
  grid::HostRegistry hosts_;  // outlives the lookups, which call it while they close
};

class ArticleFormSet : private ContextHolder, public Frms {
 public:
  ArticleFormSet(ArticleWindowsEnv& env, nom::ArticleService& service, FormKind kind);
  ~ArticleFormSet() override;

  nom::ArticleService& service() { return service_; }
  const ArticleWindowsEnv& windows_env() const { return env_; }
  ArticleForm1& form1_window() { return *form1_; }
  grid::FrmgK* lookup(std::string_view name) const;
  const grid::HostRegistry& hosts() const { return hosts_; }

  // The controls read the variables again (showgets).
  void refresh();
  void refresh_display() override;
  // The buttons.
  void button(int n);
  void stergere();
  void documente();
  // The bar codes of qmatfm1 with the bar-code table on; none otherwise.
  nom::BarCodeList* bar_codes() { return list_ ? &*list_ : nullptr; }
  nom::BarCodes* codes() { return codes_ ? &*codes_ : nullptr; }
  // The bar-code list opened from the box (only in update mode with the table on).
  void open_bar_codes();

 private:
  static FormEnv with_context(FormEnv env, DataContext& context);
  void register_hooks();

  ArticleWindowsEnv& env_;
  nom::ArticleService& service_;
  std::optional<nom::BarCodes> codes_;
  std::optional<nom::BarCodeList> list_;
  ArticleForm1* form1_ = nullptr;
};

}  // namespace ui
