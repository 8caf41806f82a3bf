#pragma once
// A short video as the game plays it: an animated WebP file, decoded one frame at a time as it
// is shown, so memory holds one frame whatever the length. The file is hostile input: the
// signature and the canvas size are checked before anything is decoded, and libwebp's
// demuxer, which checks every chunk against the bytes present, does the decoding.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/render/pixel_image.h"

namespace lumidell::platform {

inline constexpr int kMaxVideoSide = 2048;
inline constexpr std::size_t kMaxVideoFrames = 2000;

// "RIFF" .. "WEBP" "VP8X" with the animation flag, and a length that fits the bytes.
bool LooksLikeAnimatedWebp(std::string_view bytes);

class AnimatedWebp {
 public:
  // Keeps its own copy of the bytes.
  static Result<std::unique_ptr<AnimatedWebp>> Open(std::string_view bytes);
  ~AnimatedWebp();
  AnimatedWebp(const AnimatedWebp&) = delete;
  AnimatedWebp& operator=(const AnimatedWebp&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t frameCount() const { return frames_; }

  // The next frame, composed on the canvas, and when it ends in milliseconds from the start of
  // the video; after the last frame it starts again from the first. An error for a frame that
  // does not decode (the file is damaged past its header).
  struct Frame {
    const PixelImage* image = nullptr;
    int endMs = 0;
    bool first = false;
  };
  Result<Frame> NextFrame();

 private:
  AnimatedWebp() = default;
  struct Decoder;
  std::string bytes_;
  std::unique_ptr<Decoder> decoder_;
  PixelImage frame_;
  int width_ = 0;
  int height_ = 0;
  std::size_t frames_ = 0;
  std::size_t next_ = 0;
};

}  // namespace lumidell::platform
