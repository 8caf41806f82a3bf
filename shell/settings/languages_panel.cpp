/*
 * Builds the language chooser and keeps its toggles in step with the language in use.
 * OpenLanguagesPanel lays out the rows with every toggle off, and Start later lights the current
 * one through CheckLanguage. A tap runs OnClickToggle, which asks Localization to switch and, when
 * that is refused, calls CheckLanguage to put the old mark back. CheckLanguage sets toggles
 * without notifying, so lighting one never comes back as a tap.
 */
#include "shell/settings/languages_panel.h"

#include <string>

#include "core/app/localization.h"
#include "core/ui/panel_protocol.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr Vec2 kCard{900.0, 1360.0};
constexpr Vec2 kRow{390.0, 128.0};
// A row is 128 high, so a step of 148 leaves a gap of 20.
constexpr double kRowStep = 148.0;
constexpr double kLabelInset = 14.0;
// Over the settings panel it opens from.
constexpr int kSortingOrder = 40;

}  // namespace

void LanguagesPanel::Start() {
  ui::PlayAppear(gameObject());
  CheckLanguage();
  OnShow(PanelType::LanguagesPanel);
}

void LanguagesPanel::CheckLanguage() {
  const Localization* localization = LocalizationOf(world());
  const std::string current = localization ? localization->CurrentLanguage() : std::string(kDefaultLanguage);
  // Chinese has no ELanguage value: its toggle is the one after them.
  int lit = kELanguageCount;
  // The enum value doubles as the index into `toogles`. A name that is neither an ELanguage nor
  // Chinese gives -1, which matches no index and turns every toggle off.
  if (const auto value = ELanguageFromName(current)) {
    lit = static_cast<int>(*value);
  } else if (current != "Chinese") {
    lit = -1;
  }
  for (int i = 0; i < static_cast<int>(toogles.size()); ++i) {
    if (platform::Toggle* toggle = toogles[static_cast<std::size_t>(i)].get()) toggle->SetIsOnWithoutNotify(i == lit);
  }
}

void LanguagesPanel::OnClickToggle(std::string_view name, bool isOn) {
  // Moving the choice within the group also switches the previous toggle off; only the one going
  // on carries the new language.
  if (!isOn) return;
  Localization* localization = LocalizationOf(world());
  if (!localization) {
    platform::Log::Warning("LanguagesPanel: no localization to switch");
    return;
  }
  if (localization->CurrentLanguage() == name) return;
  // A language that cannot be switched to leaves the toggles showing the one in use.
  if (!localization->SetCurrentLanguage(world(), name)) CheckLanguage();
}

void LanguagesPanel::OnClickClose() { OnHide(); }

// The flag is set before anything closes, so a second tap or call during the closing animation
// does nothing.
void LanguagesPanel::OnHide() {
  if (closing_) return;
  closing_ = true;
  BasePanel::OnHide();
  ui::ClosePanel(gameObject(), ui::panel_close::kPopup);
}

LanguagesPanel& OpenLanguagesPanel(GameObject& parent) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(parent, "LanguagesPanel", {.title = "", .cardSize = kCard, .sortingOrder = kSortingOrder});
  if (frame.title) BindKey(*frame.title, "txt_language");
  auto& panel = frame.root->AddComponent<LanguagesPanel>();
  panel.panelType = PanelType::LanguagesPanel;
  const Localization* localization = LocalizationOf(parent.world());
  auto& group = frame.content->AddComponent<platform::ToggleGroup>();

  const auto languages = Languages14();
  const double top = kCard.y / 2.0 - 250.0;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const LanguageInfo& info = languages[i];
    // Two columns, filled left to right: with `top` at 680 - 250 = 430, index 5 lands at x 205, y
    // 430 - 2 * 148 = 134.
    const double x = i % 2 == 0 ? -205.0 : 205.0;
    const double y = top - static_cast<double>(i / 2) * kRowStep;
    GameObject& row = theme::Place(*frame.content, "Toggle" + std::string(info.name), {x, y}, kRow);
    platform::Image& face = theme::Fill(row, theme::colors::kPaperDeep, theme::radii::kMedium);
    GameObject& mark = theme::Stretch(row, "On", 0.0);
    platform::Image& markImage = theme::Fill(mark, theme::colors::kPrimary, theme::radii::kMedium);
    markImage.SetRaycastTarget(false);
    GameObject& label = theme::Stretch(row, "Label", kLabelInset);
    platform::Text& text = theme::AddText(label, std::string(info.native), theme::TextStyle::Heading);
    text.SetRaycastTarget(false);
    // A long name ("Bahasa Indonesia") is made smaller to stay on one line of its row.
    constexpr double kRoom = kRow.x - 2.0 * kLabelInset;
    // The room is 390 - 2 * 14 = 362, so a name measuring 724 gets half its font size; shorter
    // names keep theirs.
    if (const double width = text.preferredWidth(); width > kRoom) text.SetFontSize(text.fontSize() * kRoom / width);

    auto& toggle = row.AddComponent<platform::Toggle>();
    toggle.SetTargetGraphic(&face);
    toggle.SetGraphic(&markImage);
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetGroup(&group);
    // Without a localization no table can be checked, so every row stays selectable.
    const bool available = !localization || localization->HasTable(info.name);
    if (!available) {
      toggle.SetInteractable(false);
      text.SetColor(theme::colors::kInkSoft);
    }
    // The handler runs long after this loop, so it captures its own copy of the name.
    const std::string name(info.name);
    toggle.onValueChanged.Add(panel, [&panel, name](bool on) { panel.OnClickToggle(name, on); });
    panel.toogles.emplace_back(toggle);
  }
  if (frame.close) {
    frame.close->gameObject().SetName("btnCloseLanguages");
    frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  }
  theme::AddPanelAnimator(*frame.root);
  return panel;
}

}  // namespace lumidell::shell
