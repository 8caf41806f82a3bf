/*
 * Connects the world to something that draws and something that gives input, for the length of a
 * run. StartPresentation picks a window, an off-screen renderer or a null one, lays scripted input
 * over the device's when a script or the bot plays, builds PresentationImpl and only then loads
 * the requested scene. After that the app drives it through hooks: onRender leads to Draw, which
 * also saves pictures, and afterFrame steps the script and the bot and tells whether the run goes
 * on. The two share done_, which the screenshot attempt in Draw sets to end the run.
 */
#include "app/presentation.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/bot/bot_driver.h"
#include "app/gallery.h"
#include "app/play_script.h"
#include "app/script_player.h"
#include "app/sdl_input_source.h"
#include "platform/base/clock.h"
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

// How a scripted run reaches the presentation: its input and, headless, whether only the
// frames it captures need drawing.
struct ScriptedRun {
  // Null when only the bot plays.
  const PlayScript* script = nullptr;
  bool bot = false;
  // Points into the PlayInputSource that ends up owned as source_; null when the device's own
  // input is used.
  platform::ScriptedInputSource* pointer = nullptr;
  bool drawOnlyCaptures = false;
};

class PresentationImpl final : public Presentation, public IFrameCapture {
 public:
  PresentationImpl(App& app, std::unique_ptr<platform::IRenderer> renderer,
                   std::unique_ptr<platform::IInputSource> source, ScriptedRun run)
      : app_(app),
        world_(app.world()),
        renderer_(std::move(renderer)),
        source_(std::move(source)),
        input_(world_, *source_),
        events_(world_, input_),
        canvas_(world_, *renderer_) {
    // Published as a service so that code holding only the world can reach the output, as the
    // script's resize command does.
    world_.services().Set<platform::IRenderer>(renderer_.get());
    renderHook_ = world_.onRender.Add([this] { Draw(); });
    const Options& options = app_.options();
    if (options.screenshot) {
      screenshotPath_ = *options.screenshot;
      // With a scene to open, the picture waits for it; otherwise the first frame will do.
      waitingForScene_ = options.scene.has_value();
      if (waitingForScene_) {
        // The hook is added here because StartPresentation loads the scene after construction;
        // added later, it could miss the load and the screenshot would wait for good. The name is
        // copied into the lambda.
        sceneHook_ = world_.scenes().sceneLoaded.Add(
            [this, name = *options.scene](platform::Scene& scene, platform::LoadSceneMode) {
              if (scene.name() == name) waitingForScene_ = false;
            });
      }
    }
    drawOnlyCaptures_ = run.drawOnlyCaptures;
    if (run.script && run.pointer) {
      RealTimePace pace{&realTime_,
                        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }};
      // The player takes its own copy of the script, so the caller's needs to live only until
      // StartPresentation returns.
      player_ = std::make_unique<ScriptPlayer>(*run.script, world_, input_, *run.pointer, this, std::move(pace));
      player_->SetClockAdvance([&app](double seconds) { return app.Advance(seconds); });
      // Lets a run that stops early, by a quit for instance, turn an unfinished script into a
      // failure before the exit code is read.
      app_.atShutdown.push_back([this] { player_->RunEnded(); });
    }
    if (run.bot && run.pointer) {
      bot_ = StartBot(app_, input_, *run.pointer);
      if (bot_) app_.atShutdown.push_back([this] { bot_->RunEnded(); });
    }
    // The hook captures this and stays on the app, so this object has to be there for as long as
    // frames run.
    app_.afterFrame.push_back([this] {
      // Both are stepped into variables first: joined directly with &&, a script that has ended
      // would keep the bot from getting its turn on that frame.
      const bool playing = player_ ? player_->AfterFrame() : true;
      const bool botting = bot_ ? bot_->AfterFrame() : true;
      return playing && botting && !done_;
    });
  }

  ~PresentationImpl() override {
    world_.onRender.Remove(renderHook_);
    if (sceneHook_) world_.scenes().sceneLoaded.Remove(*sceneHook_);
    // Removes the service only if it is still this renderer, so one set by someone else in the
    // meantime stays.
    if (world_.services().Get<platform::IRenderer>() == renderer_.get())
      world_.services().Remove<platform::IRenderer>();
  }

  platform::IRenderer& renderer() override { return *renderer_; }
  platform::Input& input() override { return input_; }
  platform::EventSystem& events() override { return events_; }
  int exitCode() const override {
    // A failed screenshot comes first, then the bot's code, then the script's.
    if (exitCode_ != 0) return exitCode_;
    if (bot_) return bot_->exitCode();
    return player_ ? player_->exitCode() : 0;
  }

  void CaptureNextFrame(std::filesystem::path path, std::function<void(platform::Status)> done) override {
    // There is a single slot: a second request before the next drawn frame replaces the first,
    // whose callback is then not called. ScriptPlayer keeps to this by waiting for each picture
    // before its next command.
    capture_ = Capture{std::move(path), std::move(done)};
  }

 private:
  void Draw() {
    // Off-screen nobody sees the frames in between, and drawing each one would make a long wait
    // of a script take minutes.
    if (drawOnlyCaptures_ && !capture_) return;
    canvas_.Render();
    // Pictures are read back between Render and Present, since SDL does not promise what the back
    // buffer holds once it has been presented.
    if (screenshotPath_ && !waitingForScene_ && !done_) SaveScreenshot();
    if (capture_) SaveCapture();
    renderer_->Present();
  }

  void SaveCapture() {
    // The slot is emptied before the callback runs, so a callback that asks for another capture
    // does not have its request wiped.
    Capture pending = std::move(*capture_);
    capture_.reset();
    auto shot = renderer_->Capture();
    // A failed read-back goes to the callback in the same way as a failed write, so whoever waits
    // gets an answer in both cases.
    platform::Status saved = shot ? platform::SavePng(*shot, pending.path) : platform::Status(shot.error());
    if (pending.done) pending.done(std::move(saved));
  }

  void SaveScreenshot() {
    // Set before anything can fail: there is one attempt, and the run ends whether or not it
    // works.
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
  // Members are built in this order and need it: input_ reads source_, events_ reads input_ and
  // canvas_ draws on renderer_. Destruction runs backwards, so player_ and bot_ go before the
  // input and the clock they were given.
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
  struct Capture {
    std::filesystem::path path;
    std::function<void(platform::Status)> done;
  };
  std::optional<Capture> capture_;
  bool drawOnlyCaptures_ = false;
  platform::SteadyClock realTime_;
  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<bot::BotDriver> bot_;
};

// Null means that a picture was wanted but the off-screen renderer could not be created; without a
// wanted picture this cannot fail.
std::unique_ptr<platform::IRenderer> OffscreenOrNothing(bool wantPicture) {
  if (!wantPicture) return std::make_unique<platform::NullRenderer>();
  auto offscreen = platform::CreateOffscreenRenderer({});
  if (offscreen) return std::move(offscreen.value());
  return nullptr;
}

}  // namespace

platform::Result<std::unique_ptr<Presentation>> StartPresentation(App& app, const PlayScript* script) {
  const Options& options = app.options();
  const bool scriptPictures = script && script->TakesPictures();
  const bool wantPicture = options.screenshot.has_value() || scriptPictures;
  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<platform::IInputSource> source;
  if (!options.headless) {
    auto window = platform::CreateWindowRenderer({});
    if (window) {
      renderer = std::move(window.value());
      source = std::make_unique<SdlInputSource>(
          SdlInputSource::WindowHooks{[&app] { app.RequestQuit(); }, [&app](bool focus) { app.NotifyFocus(focus); },
                                      [&app](bool paused) { app.NotifyPause(paused); }});
    } else {
      Log::Warning("No window (" + window.message() + "); running without one");
    }
  }
  ScriptedRun run;
  // Reached with --headless and also when the window failed to open, so both cases get the same
  // renderer and an input source with no device.
  if (!renderer) {
    renderer = OffscreenOrNothing(wantPicture);
    if (!renderer) return platform::Error{"cannot draw the screenshot off-screen"};
    source = std::make_unique<NoInputSource>();
    // Off-screen only the pictures asked for are drawn: a frame nobody sees costs the software
    // renderer most of the frame's time.
    run.drawOnlyCaptures = !options.screenshot;
  }
  if (script || options.bot) {
    auto played = std::make_unique<PlayInputSource>(std::move(source));
    run.script = script;
    run.bot = options.bot;
    // The address stays good after the move below, because moving the unique_ptr hands over
    // ownership without moving the object.
    run.pointer = &played->script();
    source = std::move(played);
  }

  auto presentation = std::make_unique<PresentationImpl>(app, std::move(renderer), std::move(source), run);
  // Registered before LoadScene, since --scene may name the gallery itself.
  RegisterGalleryScene(app.world());
  if (options.scene) {
    if (auto loading = app.world().scenes().LoadScene(*options.scene); !loading) {
      return platform::Error{"cannot open the scene '" + *options.scene + "': " + loading.message()};
    }
  }
  return std::unique_ptr<Presentation>(std::move(presentation));
}

}  // namespace lumidell::app
