/*
 * Writes the frame time and the version into text labels. The frame overlay feeds the unscaled
 * frame time into a running average each frame and then rewrites both of its labels. The other two
 * overlays write their text once, on enable or at start, so a tier that changes while its label is
 * shown appears at the next enable.
 */
#include "core/app/version_overlays.h"

#include <cmath>
#include <cstdio>

#include "core/ports/player_classify.h"
#include "platform/base/check.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/color.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"

namespace lumidell {

FPSDisplay::FPSDisplay(std::string version, platform::Text* frameText, platform::Text* versionText)
    : Version(std::move(version)), frameText_(frameText), versionText_(versionText) {}

std::string FPSDisplay::FrameText() const {
  char text[64];
  const double ms = deltaTime * 1000.0;
  // The average starts at 0, and the rate then reads 0 instead of dividing by zero; 0.02 s reads
  // "20.0 ms (50 fps)".
  const double fps = deltaTime > 0.0f ? 1.0 / deltaTime : 0.0;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
  return text;
}

void FPSDisplay::Step(double unscaledFrameSeconds) {
  // From 0, a steady 0.02 s frame gives 0.002, then 0.0038, so the reading climbs gradually.
  deltaTime += static_cast<float>((unscaledFrameSeconds - deltaTime) * 0.1);
}

void FPSDisplay::Update() {
  Step(world().time().unscaledDeltaTime());
  Show();
}

void FPSDisplay::Show() {
  int height = 0;
  if (const auto* renderer = world().services().Get<platform::IRenderer>()) {
    // Whole-number division: 1080 pixels give 21, and under 50 pixels give 0, which leaves the
    // font sizes alone.
    height = TextHeight(static_cast<int>(renderer->viewport().screenSize().y));
  }
  if (platform::Text* frame = frameText_.get()) {
    frame->SetText(FrameText());
    frame->SetColor(platform::Color::White());
    if (height > 0) frame->SetFontSize(height);
  }
  if (platform::Text* version = versionText_.get()) {
    version->SetText("Version: " + Version);
    version->SetColor(platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    if (height > 0) version->SetFontSize(height);
  }
}

void SHowVersion::OnEnable() {
  auto* text = gameObject().GetComponent<platform::Text>();
  if (!LUMIDELL_CHECK(text != nullptr, "the version overlay sits on a text")) return;
  std::string shown = "Ver " + version_;
  if (ShowPlayerClassifyLevel && classify_) shown += "_" + std::to_string(classify_->GetPlayerClassifyLevel());
  text->SetText(shown);
}

void VersionDisplay::Start() {
  auto* text = gameObject().GetComponent<platform::Text>();
  if (LUMIDELL_CHECK(text != nullptr, "the version display sits on a text")) text->SetText("Version " + version_);
}

}  // namespace lumidell
