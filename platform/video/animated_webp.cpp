/*
 * Opens an animated WebP held in memory and hands out its frames in an endless loop. Open checks
 * the header and canvas size, copies the bytes and builds libwebp's decoder over that copy;
 * NextFrame then decodes one frame per call into a single shared image, overwriting the picture it
 * returned before. The decoder's position and next_ move together, so both go back when the
 * animation wraps.
 */
#include "platform/video/animated_webp.h"

#include <webp/demux.h>

#include <cstring>

namespace lumidell::platform {
namespace {

// Goes from the highest byte down, as the number is little-endian: bytes 34 12 give 0x12, then
// 0x12 << 8 | 0x34 = 0x1234. The caller makes sure the bytes are there.
std::uint32_t Le(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

struct AnimatedWebp::Decoder {
  WebPAnimDecoder* decoder = nullptr;
  ~Decoder() {
    if (decoder) WebPAnimDecoderDelete(decoder);
  }
};

bool LooksLikeAnimatedWebp(std::string_view bytes) {
  // Thirty bytes reach to the end of the canvas size, so Open can read offsets 24 to 29 unchecked.
  if (bytes.size() < 30 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP" ||
      bytes.substr(12, 4) != "VP8X") {
    return false;
  }
  if (static_cast<std::size_t>(Le(bytes, 4, 4)) + 8 > bytes.size()) return false;
  return (static_cast<unsigned char>(bytes[20]) & 0x02) != 0;
}

// Defined here, where Decoder is complete. decoder_ is declared after bytes_ and so destroyed
// before the bytes it reads.
AnimatedWebp::~AnimatedWebp() = default;

Result<std::unique_ptr<AnimatedWebp>> AnimatedWebp::Open(std::string_view bytes) {
  if (!LooksLikeAnimatedWebp(bytes)) return Error{"not an animated WebP file", ErrorKind::Invalid};
  // The canvas size from the VP8X chunk (24 bits each, minus one), before any decoding.
  const long long width = static_cast<long long>(Le(bytes, 24, 3)) + 1;
  const long long height = static_cast<long long>(Le(bytes, 27, 3)) + 1;
  if (width > kMaxVideoSide || height > kMaxVideoSide) {
    return Error{"the video is larger than " + std::to_string(kMaxVideoSide) + " pixels a side", ErrorKind::Invalid};
  }
  std::unique_ptr<AnimatedWebp> video(new AnimatedWebp());
  video->bytes_.assign(bytes);
  // libwebp keeps this pointer, so bytes_ must not change while the decoder lives.
  WebPData data{reinterpret_cast<const std::uint8_t*>(video->bytes_.data()), video->bytes_.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return Error{"libwebp does not match its header"};
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  video->decoder_ = std::make_unique<Decoder>();
  video->decoder_->decoder = WebPAnimDecoderNew(&data, &options);
  if (!video->decoder_->decoder) return Error{"the video cannot be read", ErrorKind::Invalid};
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(video->decoder_->decoder, &info))
    return Error{"the video cannot be read", ErrorKind::Invalid};
  // frame_ is sized from the header and NextFrame copies that many bytes, so the decoder's canvas
  // must agree.
  if (info.canvas_width != width || info.canvas_height != height || info.frame_count == 0 ||
      info.frame_count > kMaxVideoFrames) {
    return Error{"the video has no frames, too many, or a size that does not match its header", ErrorKind::Invalid};
  }
  video->width_ = static_cast<int>(width);
  video->height_ = static_cast<int>(height);
  video->frames_ = info.frame_count;
  video->frame_.width = video->width_;
  video->frame_.height = video->height_;
  video->frame_.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
  return video;
}

Result<AnimatedWebp::Frame> AnimatedWebp::NextFrame() {
  if (next_ >= frames_ || !WebPAnimDecoderHasMoreFrames(decoder_->decoder)) {
    WebPAnimDecoderReset(decoder_->decoder);
    next_ = 0;
  }
  std::uint8_t* pixels = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder_->decoder, &pixels, &timestamp) || !pixels) {
    return Error{"a frame of the video cannot be decoded", ErrorKind::Invalid};
  }
  // The pixels belong to the decoder and last only until its next call.
  std::memcpy(frame_.rgba.data(), pixels, frame_.rgba.size());
  Frame frame{&frame_, timestamp, next_ == 0};
  ++next_;
  return frame;
}

}  // namespace lumidell::platform
