#include "app/presentation.h"

#include <optional>
#include <string>

#include "app/app.h"
#include "app/gallery.h"
#include "app/sdl_input_source.h"
#include "platform/base/log.h"
#include "platform/engine/world.h"
#include "platform/render/null_renderer.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"

namespace lumidell::app {

using platform::Log;

namespace {

class PresentationImpl final : public Presentation {
 public:
  PresentationImpl(App& app, std::unique_ptr<platform::IRenderer> renderer,
                   std::unique_ptr<platform::IInputSource> source)
      : app_(app),
        world_(app.world()),
        renderer_(std::move(renderer)),
        source_(std::move(source)),
        input_(world_, *source_),
        events_(world_, input_),
        canvas_(world_, *renderer_) {
    world_.services().Set<platform::IRenderer>(renderer_.get());
    renderHook_ = world_.onRender.Add([this] { Draw(); });
    const Options& options = app_.options();
    if (options.screenshot) {
      screenshotPath_ = *options.screenshot;
      // With a scene to open, the picture waits for it; otherwise the first frame will do.
      waitingForScene_ = options.scene.has_value();
      if (waitingForScene_) {
        sceneHook_ = world_.scenes().sceneLoaded.Add(
            [this, name = *options.scene](platform::Scene& scene, platform::LoadSceneMode) {
              if (scene.name() == name) waitingForScene_ = false;
            });
      }
    }
    app_.afterFrame.push_back([this] { return !done_; });
  }

  ~PresentationImpl() override {
    world_.onRender.Remove(renderHook_);
    if (sceneHook_) world_.scenes().sceneLoaded.Remove(*sceneHook_);
    if (world_.services().Get<platform::IRenderer>() == renderer_.get())
      world_.services().Remove<platform::IRenderer>();
  }

  platform::IRenderer& renderer() override { return *renderer_; }
  platform::Input& input() override { return input_; }
  platform::EventSystem& events() override { return events_; }
  int exitCode() const override { return exitCode_; }

 private:
  void Draw() {
    canvas_.Render();
    if (screenshotPath_ && !waitingForScene_ && !done_) SaveScreenshot();
    renderer_->Present();
  }

  void SaveScreenshot() {
    done_ = true;
    auto shot = renderer_->Capture();
    if (!shot) {
      exitCode_ = 1;
      return;
    }
    if (auto saved = platform::SavePng(*shot, *screenshotPath_); !saved) {
      Log::Error("Could not save the screenshot: " + saved.message());
      exitCode_ = 1;
    }
  }

  App& app_;
  platform::World& world_;
  std::unique_ptr<platform::IRenderer> renderer_;
  std::unique_ptr<platform::IInputSource> source_;
  platform::Input input_;
  platform::EventSystem events_;
  platform::CanvasRenderer canvas_;
  std::uint64_t renderHook_ = 0;
  std::optional<std::uint64_t> sceneHook_;
  std::optional<std::string> screenshotPath_;
  bool waitingForScene_ = false;
  bool done_ = false;
  int exitCode_ = 0;
};

std::unique_ptr<platform::IRenderer> OffscreenOrNothing(bool wantPicture) {
  if (!wantPicture) return std::make_unique<platform::NullRenderer>();
  auto offscreen = platform::CreateOffscreenRenderer({});
  if (offscreen) return std::move(offscreen.value());
  return nullptr;
}

}  // namespace

platform::Result<std::unique_ptr<Presentation>> StartPresentation(App& app) {
  const Options& options = app.options();
  const bool wantPicture = options.screenshot.has_value();
  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<platform::IInputSource> source;
  if (!options.headless) {
    auto window = platform::CreateWindowRenderer({});
    if (window) {
      renderer = std::move(window.value());
      source = std::make_unique<SdlInputSource>(SdlInputSource::WindowHooks{
          [&app] { app.RequestQuit(); }, [&app](bool focus) { app.NotifyFocus(focus); },
          [&app](bool paused) { app.NotifyPause(paused); }});
    } else {
      Log::Warning("No window (" + window.message() + "); running without one");
    }
  }
  if (!renderer) {
    renderer = OffscreenOrNothing(wantPicture);
    if (!renderer) return platform::Error{"cannot draw the screenshot off-screen"};
    source = std::make_unique<NoInputSource>();
  }

  auto presentation = std::make_unique<PresentationImpl>(app, std::move(renderer), std::move(source));
  RegisterGalleryScene(app.world());
  if (options.scene) {
    if (auto loading = app.world().scenes().LoadScene(*options.scene); !loading) {
      return platform::Error{"cannot open the scene '" + *options.scene + "': " + loading.message()};
    }
  }
  return std::unique_ptr<Presentation>(std::move(presentation));
}

}  // namespace lumidell::app
