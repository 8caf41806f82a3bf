#pragma once
// Campaign artwork made by the tests themselves: solid PNG pictures with a band, and short
// animated WebP videos of solid frames, so no outside media is ever needed. Header-only: a test
// program that uses it links libwebpmux and the PNG codec.

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/pixel_image.h"
#include "platform/render/png.h"

namespace lumidell::testkit {

// A picture of one colour with a white band across its middle.
inline platform::PixelImage SolidPicture(int width, int height, std::uint32_t rgb) {
  platform::PixelImage image{width, height, {}};
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const bool band = y >= height * 9 / 20 && y < height * 11 / 20;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p =
          image.rgba.data() +
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      p[0] = band ? 255 : static_cast<std::uint8_t>(rgb >> 16);
      p[1] = band ? 255 : static_cast<std::uint8_t>(rgb >> 8);
      p[2] = band ? 255 : static_cast<std::uint8_t>(rgb);
      p[3] = 255;
    }
  }
  return image;
}

inline std::string MakePng(int width, int height, std::uint32_t rgb) {
  auto bytes = platform::EncodePng(SolidPicture(width, height, rgb));
  return bytes ? *bytes : std::string();
}

// An animated WebP of one frame per colour, each `frameMs` long, losslessly encoded.
inline std::string MakeAnimatedWebp(int width, int height, const std::vector<std::uint32_t>& colours,
                                    int frameMs = 100) {
  WebPAnimEncoderOptions options;
  if (!WebPAnimEncoderOptionsInit(&options)) return {};
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  if (!encoder) return {};
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  config.quality = 50;
  config.method = 0;
  int timestamp = 0;
  bool ok = true;
  for (std::uint32_t rgb : colours) {
    platform::PixelImage image = SolidPicture(width, height, rgb);
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    ok = ok && WebPPictureImportRGBA(&picture, image.rgba.data(), width * 4) &&
         WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += frameMs;
  }
  ok = ok && WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  ok = ok && WebPAnimEncoderAssemble(encoder, &data);
  std::string bytes = ok ? std::string(reinterpret_cast<const char*>(data.bytes), data.size) : std::string();
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return bytes;
}

}  // namespace lumidell::testkit
