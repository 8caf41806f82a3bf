#pragma once
// How the settings panel opens the language chooser: the part that builds the chooser plugs
// itself into the world's parts under this port. With none plugged the language button only
// logs that there is nothing to open.

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::shell {

class ILanguagePanelOpener {
 public:
  virtual ~ILanguagePanelOpener() = default;
  // Makes the language panel under `parent` (the settings panel's parent).
  virtual void OpenLanguagePanel(platform::GameObject& parent) = 0;
};

}  // namespace lumidell::shell
