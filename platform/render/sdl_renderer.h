#pragma once
// The SDL back-ends of IRenderer: a resizable window, and the software renderer drawing into a
// picture in memory (screenshots and benchmarks without a display). Both draw the same way, so
// a screenshot looks like the window.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/render/renderer.h"

namespace lumidell::platform {

// One face of a font file; a collection (".ttc") holds several, picked by index.
struct FontFile {
  std::string path;
  long index = 0;
};

struct FontFiles {
  std::string text = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";
  // A bitmap colour font with a single strike, opened at that strike's size and scaled.
  std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  // Faces for the scripts the text face lacks, tried in order for each character it has no glyph
  // for: Vietnamese and Cyrillic marks, Thai, Devanagari, and Chinese, Japanese and Korean.
  std::vector<FontFile> fallbacks = {
      {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0},
      {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0},
      {"/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
  };
};

struct WindowRendererOptions {
  std::string title = "Lumidell";
  // Half the reference canvas, so the window fits an ordinary desktop screen.
  int width = 540;
  int height = 960;
  bool vsync = true;
  FontFiles fonts;
};

struct OffscreenRendererOptions {
  int width = static_cast<int>(kReferenceCanvasSize.x);
  int height = static_cast<int>(kReferenceCanvasSize.y);
  FontFiles fonts;
};

// Fails (logged) when no display or video driver can open a window. A font that cannot be
// opened is logged and leaves its text undrawn; it does not fail the renderer.
Result<std::unique_ptr<IRenderer>> CreateWindowRenderer(const WindowRendererOptions& options);
Result<std::unique_ptr<IRenderer>> CreateOffscreenRenderer(const OffscreenRendererOptions& options);

}  // namespace lumidell::platform
