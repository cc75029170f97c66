// ui_tr::ComtranzHeader: the header of the document window put in its place. It makes the
// header page frame in the form set's place `pgftr1` and the lookups its boxes open as members
// of the form set (clients, suppliers, storage and outside places, consumption purposes, the
// document-type and issued-code lists with their host module "agst", the delivery conditions and
// certificates of a supplier order in currency when the firm has their tables), gives the frame
// what lies outside it (the line page's article field and "Adauga", the header write, the
// window's refresh, the partner switches, the currency line pages of pages 8 and 11) and the
// pickers' screen the frame's fiscal code. A change of kind shows the kind's page (chform of its
// transaction object).
//
// The client and supplier cards (Ins and the change keys of the partner lookups) belong to the
// nomenclatures, which this program does not have yet: they say so and open nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "data/table_opening/table_openers.h"
#include "transactions/lookups/comtranz_pickers.h"
#include "transactions/transaction_objects/tr_registry.h"
#include "ui/base/forms/frm.h"
#include "ui/transactions/header_frame/document_code_lookups.h"
#include "ui/transactions/header_frame/header_frame.h"
#include "ui/transactions/lookups/comtranz_host.h"
#include "ui/transactions/lookups/picker_screen.h"

namespace trans {
class Engine;
class FlowFrames;
class CurrencyLinePages;
}  // namespace trans

namespace ui {
class ArticleDefinition;
}

namespace ui_tr {

class Comtranz;

struct ComtranzHeaderArgs {
  Comtranz& set;
  trans::State& state;
  trans::Engine& engine;
  rt::Session& session;
  lib::Messages& messages;
  grid::HostRegistry& hosts;  // the window's own registry: "agst" is added to it
  ui::FormEnv env;
  ui::WindowPickerScreen& screen;
  trans::FlowFrames* frames = nullptr;  // the currency line pages' price object
  trans::HeaderFrameSettings settings = {};
  std::optional<int> user_level;
  std::string program_root;                   // the document-type and issued-code tables
  std::string variant;                        // the program variant letters
  ui::ArticleDefinition* articles = nullptr;  // the quick article definition (none: inactive)
  // The header frame's links of the "IMPORT" buttons (none: no buttons).
  std::function<void(ui::HeaderFrameLinks&)> import_links = {};
};

class ComtranzHeader {
 public:
  explicit ComtranzHeader(ComtranzHeaderArgs args);
  ~ComtranzHeader();
  ComtranzHeader(const ComtranzHeader&) = delete;
  ComtranzHeader& operator=(const ComtranzHeader&) = delete;

  ui::HeaderFrame& frame() { return *frame_; }
  // The kind's page shown: chform of the kind's transaction object.
  void kind_changed(const trans::TrRegistry& registry);
  // What the window's refresh writes into the header.
  void read_show();

 private:
  class Cards;
  ComtranzHeaderArgs a_;
  std::unique_ptr<Cards> cards_;
  data::FolderRoles folders_;
  std::unique_ptr<data::TableOpeners> openers_;
  std::unique_ptr<ui::AgstHostContext> agst_;
  trans::PickerVars vars_;
  std::unique_ptr<trans::PickerContext> pickers_;
  std::unique_ptr<trans::CurrencyLinePages> currency_;
  ui::HeaderFrame* frame_ = nullptr;
};

}  // namespace ui_tr
