#pragma once
// The language chooser: one toggle per language, in ELanguage's order, then Chinese. The toggle
// of the current language is on; switching one on changes the language of every text at once
// and keeps the choice for the next start. A language whose table is not packaged shows its
// toggle greyed and cannot be chosen.
//
// The settings panel's language button opens it under its own parent, through LanguagePanelOpener.

#include <string_view>
#include <vector>

#include "platform/engine/weak_ref.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/language_panel_port.h"

namespace lumidell::platform {
class GameObject;
class Toggle;
}  // namespace lumidell::platform

namespace lumidell::shell {

class LanguagesPanel final : public BasePanel {
 public:
  // Every toggle, in panel order: ELanguage's values, then Chinese (index kELanguageCount).
  std::vector<platform::WeakRef<platform::Toggle>> toogles;

  // The toggle of the current language on, every other off. Chinese, which has no ELanguage
  // value, lights its own toggle.
  void CheckLanguage();
  // A toggle's handler: switched on, it sets the language `name`; switched off, nothing.
  void OnClickToggle(std::string_view name, bool isOn);
  void OnClickClose();
  void OnHide() override;

 protected:
  void Start() override;

 private:
  bool closing_ = false;
};

// Makes the language panel under `parent` (a canvas or the settings panel's parent) and opens
// it; the object is named "LanguagesPanel" and its toggles "Toggle" + the language's name
// ("ToggleFrench", "ToggleChinese"), its close button "btnCloseLanguages".
LanguagesPanel& OpenLanguagesPanel(platform::GameObject& parent);

// What the settings panel's language button reaches through the world's parts.
class LanguagePanelOpener final : public ILanguagePanelOpener {
 public:
  void OpenLanguagePanel(platform::GameObject& parent) override { (void)OpenLanguagesPanel(parent); }
};

}  // namespace lumidell::shell
