/*
 * Implements the drawing interface on SDL's 2D renderer, for a window or for a surface in memory.
 * A factory starts the libraries, builds the SDL objects and hands them to one renderer class that
 * draws the same way for both. Callers work in canvas units; the viewport, reread from the output
 * size when each frame begins, turns them into pixels. BeginFrame must come first, because it
 * clears the output and lays down the canvas clip that later clips narrow. Textures, glyph
 * pictures and the emoji cache belong to the SDL renderer and must go before it does.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/png.h"
#include "platform/render/sdl_fonts.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/sdl_texture_store.h"
#include "platform/render/utf8.h"

namespace lumidell::platform {

namespace {

using sdl::FontPtr;
using sdl::RendererPtr;
using sdl::SurfacePtr;
using sdl::TexturePtr;
using sdl::WindowPtr;

// Logs and returns in one step. SDL's error text is copied into the message before logging starts,
// so later SDL calls cannot change it.
Error Fail(std::string message) {
  Log::Error(message);
  return Error{std::move(message)};
}

// Keeps the SDL parts this renderer uses initialised while it lives; SDL counts the calls.
class SdlLibraries {
 public:
  // std::make_unique needs a public constructor, but only SdlLibraries can make a Key, so Start
  // stays the one way to build an object.
  class Key {
    friend class SdlLibraries;
    Key() = default;
  };
  SdlLibraries(Key, Uint32 subsystems) : subsystems_(subsystems) {}

  // A mask of 0 starts no SDL subsystem, only the font and image libraries. When a later step
  // fails, the earlier one is undone here, since no object exists yet whose destructor could do
  // it.
  static Result<std::unique_ptr<SdlLibraries>> Start(Uint32 subsystems) {
    if (subsystems != 0 && SDL_InitSubSystem(subsystems) != 0) {
      return Fail(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
      if (subsystems != 0) SDL_QuitSubSystem(subsystems);
      return Fail(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
    return std::make_unique<SdlLibraries>(Key{}, subsystems);
  }
  // Undoes Start in reverse order. Fonts must be closed by now, because TTF_CloseFont may not run
  // after the last TTF_Quit.
  ~SdlLibraries() {
    TTF_Quit();
    if (subsystems_ != 0) SDL_QuitSubSystem(subsystems_);
  }
  // A copy would quit the libraries a second time for a single start.
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

 private:
  // The mask passed to Start, kept so that the destructor quits exactly what was started; 0 means
  // nothing to quit.
  Uint32 subsystems_;
};

// Grey is applied to the floating colour before it is cut to bytes, so rounding happens once.
SDL_Color ToSdl(Color c, bool grey) {
  const Color shown = grey ? Desaturate(c) : c;
  return {ToByte(shown.r), ToByte(shown.g), ToByte(shown.b), ToByte(shown.a)};
}

SDL_FRect ToFRect(const Rect& screen) {
  return {static_cast<float>(screen.x), static_cast<float>(screen.y), static_cast<float>(screen.width),
          static_cast<float>(screen.height)};
}

// The factories set exactly one of window_ and target_, and SetOutputSize chooses its path by
// which one is there.
class SdlRenderer final : public IRenderer {
 public:
  // textures_ reads the pointer from the member renderer_, not from the parameter, which is
  // already moved from. This relies on renderer_ being declared before textures_.
  SdlRenderer(std::unique_ptr<SdlLibraries> libraries, WindowPtr window, SurfacePtr target, RendererPtr renderer,
              const FontFiles& fonts)
      : libraries_(std::move(libraries)),
        window_(std::move(window)),
        target_(std::move(target)),
        renderer_(std::move(renderer)),
        fonts_(std::make_unique<sdl::SdlFonts>(fonts)),
        textures_(renderer_.get()) {
    // Blending is the resting state between calls. The fill helpers switch it off for opaque
    // colours and put it back, and geometry without a texture is drawn with whatever mode is set
    // here.
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    RefreshViewport();
  }

  ~SdlRenderer() override {
    // Textures and fonts go before the renderer and the libraries they belong to.
    emoji_.clear();
    // output_ is a raw pointer with no owner, so it has to be destroyed by hand while the renderer
    // still exists.
    DropOutputTexture();
    textures_.Clear();
    fonts_.reset();
    // The renderer draws into the window or into target_, so it goes before both. libraries_ is
    // left to member destruction, which runs after this body.
    renderer_.reset();
    window_.reset();
    target_.reset();
  }

  CanvasViewport viewport() const override { return viewport_; }
  const IFontMetrics& fonts() const override { return *fonts_; }

  // The bars beside a canvas narrower or shorter than the window take the background colour,
  // and everything is clipped to the canvas, but a fill of the whole canvas (a scene's
  // background, a panel's shade) covers the whole window.
  void BeginFrame(Color background) override {
    // Picks up a window the user has resized since the last frame.
    RefreshViewport();
    clips_.clear();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    SDL_Color c = ToSdl(background, false);
    // The background's own alpha is ignored, so the frame starts opaque.
    c.a = 255;
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_.get());
    const Rect canvas = viewport_.CanvasRectToScreen(CanvasRect());
    // Rounded outwards so that partly covered edge pixels stay inside the clip: a canvas from x
    // 10.4 to 20.2 gives x 10 and width 21 - 10 = 11.
    clips_.push_back(SDL_Rect{static_cast<int>(std::floor(canvas.x)), static_cast<int>(std::floor(canvas.y)),
                              static_cast<int>(std::ceil(canvas.xMax()) - std::floor(canvas.x)),
                              static_cast<int>(std::ceil(canvas.yMax()) - std::floor(canvas.y))});
    ApplyClip();
  }

  void FillRect(const Rect& rect, Color color, double cornerRadius, const DrawStyle& style) override {
    if (clipEmpty_ || rect.width <= 0.0 || rect.height <= 0.0) return;
    const SDL_Color c = ToSdl(color, style.grey);
    // One clip on the stack means only the canvas's own, so the caller has pushed none. Such a
    // fill ignores its corner radius and has the clip lifted for its duration; inside a pushed
    // clip the same rectangle is drawn as an ordinary one.
    if (clips_.size() == 1 && Covers(rect, CanvasRect())) {
      SDL_RenderSetClipRect(renderer_.get(), nullptr);
      const Vec2 size = viewport_.screenSize();
      FillScreenRect(SDL_FRect{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)}, c);
      ApplyClip();
      return;
    }
    const SDL_FRect screen = ToFRect(viewport_.CanvasRectToScreen(rect));
    // The radius goes to pixels and is held to half the shorter side. A radius of 40 units at
    // scale 0.5 is 20 pixels, but on a bar 30 pixels high it becomes 15.
    const double radius = std::min(
        {cornerRadius * viewport_.scale(), static_cast<double>(screen.w) / 2.0, static_cast<double>(screen.h) / 2.0});
    // Below half a pixel the radius would round to 0, so the plain fill gives the same corners.
    if (radius < 0.5) {
      FillScreenRect(screen, c);
      return;
    }
    FillRoundedScreenRect(screen, c, static_cast<float>(radius));
  }

  void DrawTexture(TextureId texture, const TextureRegion& source, const Rect& destination, Color tint,
                   const DrawStyle& style) override {
    if (clipEmpty_ || destination.width <= 0.0 || destination.height <= 0.0) return;
    sdl::CachedTexture* cached = textures_.Find(texture);
    // An id that is unknown or already destroyed draws nothing.
    if (!cached) return;
    SDL_Texture* t = cached->Get(renderer_.get(), style.grey);
    const SDL_Color c = ToSdl(tint, style.grey);
    // SDL keeps the modulation on the texture from one draw to the next, so it is set again every
    // time.
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // SDL takes whole source pixels. The minimum of 1 keeps a thin region drawable: a width of 0.3
    // rounds to 0 and is raised to 1.
    const SDL_Rect src{static_cast<int>(std::lround(source.x)), static_cast<int>(std::lround(source.y)),
                       std::max(1, static_cast<int>(std::lround(source.width))),
                       std::max(1, static_cast<int>(std::lround(source.height)))};
    const SDL_FRect dst = ToFRect(viewport_.CanvasRectToScreen(destination));
    SDL_RenderCopyF(renderer_.get(), t, &src, &dst);
  }

  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices,
                    const DrawStyle& style) override {
    if (clipEmpty_ || vertices.empty() || indices.size() < 3) return;
    // Stays null for geometry without a texture, which SDL fills with the vertex colours alone.
    SDL_Texture* t = nullptr;
    if (texture) {
      sdl::CachedTexture* cached = textures_.Find(texture);
      if (!cached) return;
      t = cached->Get(renderer_.get(), style.grey);
      // Tint comes from the vertex colours here, so the texture's own modulation is set to
      // neutral.
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
    }
    // All indices are checked before anything is drawn, so one bad index drops the whole mesh
    // instead of leaving part of it on screen.
    for (int index : indices) {
      if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
        Log::Warning("Geometry with an index outside its vertices was not drawn");
        return;
      }
    }
    // Clearing keeps the vector's capacity, so repeated meshes do not allocate each time.
    scratch_.clear();
    for (const Vertex& v : vertices) {
      const Vec2 p = viewport_.CanvasToScreen(v.position);
      scratch_.push_back(SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)},
                                    ToSdl(v.color, style.grey),
                                    {static_cast<float>(v.uv.x), static_cast<float>(v.uv.y)}});
    }
    SDL_RenderGeometry(renderer_.get(), t, scratch_.data(), static_cast<int>(scratch_.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }

  // Walks the text with a pen in canvas units. The pen moves by the font metrics and not by
  // picture widths, so drawn text takes the same room that layout measured through fonts().
  void DrawTextRun(const TextRun& run) override {
    if (clipEmpty_ || run.size <= 0.0) return;
    auto draw = [&](const sdl::GlyphPicture& glyph, double penX) {
      // Emoji carry their colours in their pixels and need the grey copy of the texture; text gets
      // its grey through the tint below.
      SDL_Texture* t = glyph.texture->Get(renderer_.get(), run.style.grey && run.face == FontFace::Emoji);
      SDL_Color c = ToSdl(run.color, run.style.grey);
      // The run's colour does not tint emoji; only its alpha applies.
      if (run.face == FontFace::Emoji) c.r = c.g = c.b = 255;
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, c.a);
      // Places the picture so that its yMax lies glyph.top beyond the baseline. With the baseline
      // at 100, top 30 and height 40, y is 90 and yMax is 130.
      const Rect canvas{penX + glyph.left, run.baselineOrigin.y + glyph.top - glyph.height, glyph.width, glyph.height};
      const SDL_FRect dst = ToFRect(viewport_.CanvasRectToScreen(canvas));
      SDL_RenderCopyF(renderer_.get(), t, nullptr, &dst);
    };
    double penX = run.baselineOrigin.x;
    std::size_t i = 0;
    while (i < run.text.size()) {
      const char32_t cp = run.text[i];
      if (run.face == FontFace::Text && IsDevanagari(cp)) {
        // Devanagari is shaped a whole run at a time; everything else is placed glyph by glyph.
        const std::size_t end = DevanagariRunEnd(run.text, i);
        const std::u32string_view shaped = run.text.substr(i, end - i);
        if (auto picture = fonts_->ShapedRun(renderer_.get(), shaped, run.size, viewport_.scale()))
          draw(*picture, penX);
        // The pen moves even when no picture could be made, so the text after the run keeps its
        // place.
        penX += fonts_->ShapedAdvance(run.face, shaped, run.size);
        // The loop ends only because DevanagariRunEnd returns a position past i when the character
        // at i is Devanagari.
        i = end;
        continue;
      }
      const double advance = fonts_->Advance(run.face, cp, run.size);
      // Spaces, tabs and zero-width characters ask for no picture, but their advance is still
      // added below.
      if (!IsZeroWidth(cp) && cp != U' ' && cp != U'\t') {
        if (auto glyph = fonts_->Glyph(renderer_.get(), run.face, cp, run.size, viewport_.scale())) draw(*glyph, penX);
      }
      penX += advance;
      ++i;
    }
  }

  // Stores the new rectangle already cut by the one beneath it, so the top of the stack alone is
  // the clip in force. Pushing 80 to 150 inside 0 to 100 stores 80 to 100.
  void PushClip(const Rect& rect) override {
    const Rect screen = viewport_.CanvasRectToScreen(rect);
    SDL_Rect next{static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)),
                  static_cast<int>(std::ceil(screen.xMax()) - std::floor(screen.x)),
                  static_cast<int>(std::ceil(screen.yMax()) - std::floor(screen.y))};
    if (!clips_.empty()) {
      SDL_Rect both;
      if (SDL_IntersectRect(&clips_.back(), &next, &both) == SDL_TRUE) {
        next = both;
      } else {
        // Rectangles that do not meet still push an entry, so each PushClip keeps its matching
        // PopClip. ApplyClip then sees the zero size and stops drawing.
        next = {0, 0, 0, 0};
      }
    }
    clips_.push_back(next);
    ApplyClip();
  }

  void PopClip() override {
    // The canvas's own clip stays to the end of the frame.
    if (clips_.size() <= 1) {
      Log::Warning("PopClip without a clip pushed");
      return;
    }
    clips_.pop_back();
    ApplyClip();
  }

  void Present() override { SDL_RenderPresent(renderer_.get()); }

  // Returns the output as tightly packed RGBA rows at its size in pixels. For a window call it
  // before Present, as SDL does not promise the back buffer's contents afterwards.
  Result<PixelImage> Capture() override {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
      return Fail(std::string("Cannot capture the screen: ") + SDL_GetError());
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Read the whole output, whatever clip the frame ended with.
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    const int read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4);
    // Restored before the result is checked, so a failed read leaves the clip as it was.
    ApplyClip();
    if (read != 0) return Fail(std::string("Cannot capture the screen: ") + SDL_GetError());
    return image;
  }

  Result<TextureId> CreateTextureFromPng(std::string_view pngBytes) override {
    auto image = DecodePng(pngBytes);
    if (!image) return image.error();
    return CreateTexture(*image);
  }

  Result<PixelImage> DecodePicture(std::string_view pngBytes) override { return DecodePng(pngBytes); }

  Result<TextureId> CreateTexture(const PixelImage& image) override {
    // The byte count must match exactly, because SurfaceOf copies width * 4 bytes for every row
    // without checking again.
    if (image.empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
      return Fail("Cannot make a texture from a picture of " + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + " pixels and " + std::to_string(image.rgba.size()) + " bytes");
    }
    auto id = textures_.Add(sdl::SurfaceOf(image));
    if (!id) return Fail(std::string("Cannot make a texture: ") + SDL_GetError());
    return *id;
  }

  // Each emoji text is rendered once and its id shared by all who ask for it, so destroying that
  // id takes it from every holder. Failures are not remembered; the next call tries again.
  Result<TextureId> EmojiTexture(std::string_view emoji) override {
    if (auto it = emoji_.find(std::string(emoji)); it != emoji_.end()) return it->second;
    auto surface = fonts_->RenderEmoji(emoji);
    if (!surface) return Fail("Cannot make the emoji picture '" + std::string(emoji) + "': " + surface.message());
    auto id = textures_.Add(std::move(surface.value()));
    if (!id) return Fail(std::string("Cannot make the emoji texture: ") + SDL_GetError());
    emoji_.emplace(std::string(emoji), *id);
    return *id;
  }

  std::optional<TextureSize> SizeOf(TextureId texture) const override {
    const sdl::CachedTexture* cached = textures_.Find(texture);
    if (!cached) return std::nullopt;
    return TextureSize{cached->width(), cached->height()};
  }

  // A window is resized; an off-screen renderer draws into a picture of that size kept as its
  // render target (its own surface again when the size is the surface's).
  Status SetOutputSize(int width, int height) override {
    if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide) {
      return Fail("An output of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is refused");
    }
    if (window_) {
      // Window sizes are in screen units, which on a high-DPI display differ from pixels;
      // RefreshViewport below reads the real pixel size.
      SDL_SetWindowSize(window_.get(), width, height);
    } else if (target_) {
      // Goes back to the surface first, so the old picture is no longer the target when it is
      // freed and a matching size needs nothing more.
      DropOutputTexture();
      if (width != target_->w || height != target_->h) {
        output_ = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!output_) return Fail(std::string("Cannot make the off-screen picture: ") + SDL_GetError());
        if (SDL_SetRenderTarget(renderer_.get(), output_) != 0) {
          // Copied before DropOutputTexture, whose SDL calls could replace the error text.
          const std::string why = SDL_GetError();
          DropOutputTexture();
          return Fail("Cannot draw into the off-screen picture: " + why);
        }
      }
    }
    // Clips already on the stack keep their old pixel values until the next BeginFrame, so resize
    // between frames.
    RefreshViewport();
    return {};
  }

  void DestroyTexture(TextureId texture) override {
    // Forgets the emoji entry too; otherwise EmojiTexture would go on returning an id that no
    // longer exists.
    std::erase_if(emoji_, [&](const auto& entry) { return entry.second == texture; });
    textures_.Remove(texture);
  }

 private:
  Rect CanvasRect() const { return {0.0, 0.0, viewport_.referenceSize().x, viewport_.referenceSize().y}; }
  // Touching edges count as covered, so a rectangle equal to the canvas passes.
  static bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
  }

  // The target is unset before its texture is destroyed, which returns drawing to the surface.
  // Clearing the pointer makes a second call do nothing.
  void DropOutputTexture() {
    if (!output_) return;
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_DestroyTexture(output_);
    output_ = nullptr;
  }

  // If SDL cannot tell the size, the last viewport stays in use.
  void RefreshViewport() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0) viewport_ = CanvasViewport({double(w), double(h)});
  }

  // Brings SDL's clip and clipEmpty_ in line with the top of the stack. It must follow each change
  // to clips_ and each temporary lifting of the clip.
  void ApplyClip() {
    // The stack is empty only before the first BeginFrame; drawing is then unclipped.
    if (clips_.empty()) {
      clipEmpty_ = false;
      SDL_RenderSetClipRect(renderer_.get(), nullptr);
      return;
    }
    const SDL_Rect& top = clips_.back();
    // SDL turns clipping off for an empty rectangle; nothing is drawn instead.
    clipEmpty_ = top.w <= 0 || top.h <= 0;
    // For an empty clip SDL keeps its earlier rectangle, which does no harm because the draw
    // methods return early on clipEmpty_.
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_.get(), &top);
  }

  // Opaque fills skip blending: the software renderer blends pixel by pixel, several times
  // slower than a plain fill of the same area.
  void FillScreenRect(const SDL_FRect& r, SDL_Color c) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(renderer_.get(), c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_.get(), &r);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  }

  // A rounded rectangle as one plain rectangle per pixel row of the rounded bands and one for
  // the middle: exact on whole pixels, no seams or overlaps (which would show twice through a
  // translucent colour), and no triangles, the software renderer's slowest path.
  void FillRoundedScreenRect(const SDL_FRect& r, SDL_Color c, float radius) {
    // The edges are rounded, not the width, so neighbours that share an edge meet without a gap.
    // From x 10.4 with width 5.2 the edges are 10 and 16, and a neighbour starting at 15.6 also
    // begins at 16.
    const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.y + r.h));
    // Limited again after rounding so the top and bottom bands cannot overlap: a height of 9
    // allows at most 4, leaving one middle row.
    const int rad = std::min({static_cast<int>(std::lround(radius)), (x1 - x0) / 2, (y1 - y0) / 2});
    if (x1 <= x0 || y1 <= y0) return;
    rows_.clear();
    for (int i = 0; i < rad; ++i) {
      // dy is the distance from the arc's centre to the middle of row i, and the circle equation
      // gives the inset from the side. For rad 4 the rows from the outside in have dy 3.5, 2.5,
      // 1.5 and 0.5 and insets 2, 1, 0 and 0.
      const double dy = rad - (i + 0.5);
      const int inset = static_cast<int>(std::lround(rad - std::sqrt(double(rad) * rad - dy * dy)));
      const float left = static_cast<float>(x0 + inset);
      const float width = static_cast<float>(x1 - x0 - 2 * inset);
      // Row i from the top and its mirror from the bottom share the same inset.
      rows_.push_back({left, static_cast<float>(y0 + i), width, 1.0f});
      rows_.push_back({left, static_cast<float>(y1 - 1 - i), width, 1.0f});
    }
    // The part between the bands at full width. Its height is 0 when the bands already fill the
    // shape, as with height 8 and rad 4.
    rows_.push_back({static_cast<float>(x0), static_cast<float>(y0 + rad), static_cast<float>(x1 - x0),
                     static_cast<float>(y1 - y0 - 2 * rad)});
    SDL_SetRenderDrawBlendMode(renderer_.get(), c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(renderer_.get(), rows_.data(), static_cast<int>(rows_.size()));
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  }

  // Declared first so that it is destroyed last, after everything that still needs the libraries.
  std::unique_ptr<SdlLibraries> libraries_;
  WindowPtr window_;
  // The pixels the software renderer draws into; null for a window. It must outlive renderer_.
  SurfacePtr target_;
  RendererPtr renderer_;
  std::unique_ptr<sdl::SdlFonts> fonts_;
  sdl::TextureStore textures_;
  // Emoji text to its id in textures_; DestroyTexture keeps the two in step.
  std::map<std::string, TextureId> emoji_;
  CanvasViewport viewport_;
  // Clips in screen pixels, the canvas's own at the bottom and each later one already cut by the
  // one below.
  std::vector<SDL_Rect> clips_;
  // True while the top clip has no area; the draw methods check it because SDL cannot express such
  // a clip.
  bool clipEmpty_ = false;
  std::vector<SDL_Vertex> scratch_;
  // Reused between rounded fills to save allocations, as scratch_ is for geometry.
  std::vector<SDL_FRect> rows_;
  SDL_Texture* output_ = nullptr;  // the off-screen picture of a size set after the start
};

}  // namespace

// The locals are declared in order of dependence, so an early return destroys the renderer, then
// the window, then the libraries.
Result<std::unique_ptr<IRenderer>> CreateWindowRenderer(const WindowRendererOptions& options) {
  auto libraries = SdlLibraries::Start(SDL_INIT_VIDEO);
  if (!libraries) return libraries.error();
  if (options.width <= 0 || options.height <= 0) return Fail("A window needs a positive size");
  WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return Fail(std::string("Cannot open the window: ") + SDL_GetError());
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, flags));
  if (!renderer) {
    Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    // The second try asks for the software driver without vsync, and only if this fails too does
    // the call fail.
    renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer) return Fail(std::string("Cannot draw into the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer.get(), &info) == 0)
    Log::Info(std::string("Drawing with SDL's ") + info.name + " renderer");
  return std::unique_ptr<IRenderer>(std::make_unique<SdlRenderer>(std::move(libraries.value()), std::move(window),
                                                                  nullptr, std::move(renderer), options.fonts));
}

Result<std::unique_ptr<IRenderer>> CreateOffscreenRenderer(const OffscreenRendererOptions& options) {
  if (options.width <= 0 || options.height <= 0 || options.width > kMaxPngSide || options.height > kMaxPngSide) {
    return Fail("An off-screen picture of " + std::to_string(options.width) + " x " + std::to_string(options.height) +
                " pixels is refused");
  }
  // No video subsystem is started, so this works on a machine without a display.
  auto libraries = SdlLibraries::Start(0);
  if (!libraries) return libraries.error();
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!target) return Fail(std::string("Cannot make the off-screen picture: ") + SDL_GetError());
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  if (!renderer) return Fail(std::string("Cannot draw off-screen: ") + SDL_GetError());
  // The null window is what sends SetOutputSize down its off-screen path.
  return std::unique_ptr<IRenderer>(std::make_unique<SdlRenderer>(
      std::move(libraries.value()), nullptr, std::move(target), std::move(renderer), options.fonts));
}

}  // namespace lumidell::platform
