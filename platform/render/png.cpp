/*
 * Turns PNG bytes into RGBA pixels and back through SDL_image. DecodePng runs ReadPngHeader first,
 * so the size limits apply before SDL_image sees the data, and then copies the decoded rows into a
 * tightly packed PixelImage. EncodePng goes the other way: it lays a surface over the caller's
 * pixels and has SDL_image write to a custom SDL_RWops whose callbacks grow a string. SavePng
 * passes that string on to the file writer. PngError logs a failure where it is found, so callers
 * simply hand the error on.
 */
#include "platform/render/png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/render/sdl_handles.h"

namespace lumidell::platform {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t ReadBigEndian32(const unsigned char* p) {
  // Each byte is widened before its shift, so a high first byte does not land in the sign bit of
  // an int. The bytes 00 00 04 38 give 1080.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

Error PngError(std::string message) {
  Log::Error(message);
  return Error{std::move(message)};
}

// Writes into a growing string; SDL_image's PNG writer only needs write, seek and size.
struct StringSink {
  // Not owned: the string must outlive the stream that writes to it.
  std::string* bytes;
  std::size_t position = 0;
};

Sint64 SinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->bytes->size());
}

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  // Seeking from the start, and any whence other than the two below, counts from 0.
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink->position);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink->bytes->size());
  const Sint64 target = base + offset;
  // A refused seek leaves the position as it was. A target past the end is accepted, and the next
  // write fills the gap with zeros.
  if (target < 0) return -1;
  sink->position = static_cast<std::size_t>(target);
  return target;
}

// The stream is write-only, so a read reports no objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<StringSink*>(rw->hidden.unknown.data1);
  const std::size_t length = size * count;
  // Grows but never shrinks, so a write after seeking back overwrites in place: with 20 bytes
  // held, 4 bytes at position 8 leave 20, and 4 bytes at position 20 make 24.
  if (sink->bytes->size() < sink->position + length) sink->bytes->resize(sink->position + length);
  std::memcpy(sink->bytes->data() + sink->position, data, length);
  sink->position += length;
  // SDL counts whole objects here, not bytes.
  return count;
}

int SinkClose(SDL_RWops* rw) {
  // Frees the stream alone; the sink is a local of EncodePng.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

Result<PngHeader> ReadPngHeader(std::string_view bytes) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (bytes.size() < 8 + 8 + 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    return PngError("Not a PNG image (" + std::to_string(bytes.size()) + " bytes without the PNG signature)");
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The data of an IHDR chunk is 13 bytes long by the PNG format.
  if (ReadBigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    return PngError("Damaged PNG image: the header chunk is missing");
  }
  const std::uint32_t width = ReadBigEndian32(p + 16);
  const std::uint32_t height = ReadBigEndian32(p + 20);
  // Compared while still unsigned, so a huge value cannot turn negative in an int first. Both
  // limits count: 8192 x 2048 is exactly kMaxPngPixels and passes, while 8192 x 2049 fits the side
  // limit but is refused.
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kMaxPngSide) ||
      height > static_cast<std::uint32_t>(kMaxPngSide) ||
      static_cast<long long>(width) * static_cast<long long>(height) > kMaxPngPixels) {
    return PngError("PNG image of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels refused: empty or too large");
  }
  return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

Result<PixelImage> DecodePng(std::string_view bytes) {
  auto header = ReadPngHeader(bytes);
  if (!header) return header.error();
  // SDL reads straight from the caller's bytes without copying them, so they must stay valid until
  // the decoding is done.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) return PngError(std::string("Cannot read PNG image: ") + SDL_GetError());
  sdl::SurfacePtr decoded(IMG_LoadPNG_RW(source));
  // The loader leaves the stream open, so it is closed here before the result is tested, on
  // success and failure alike.
  SDL_RWclose(source);
  if (!decoded) return PngError(std::string("Cannot decode PNG image: ") + IMG_GetError());
  sdl::SurfacePtr rgba = sdl::ToRgba(decoded.get());
  if (!rgba) return PngError(std::string("Cannot convert PNG image: ") + SDL_GetError());
  // The limits were applied to the header's numbers, so a surface of another size is refused
  // before its dimensions are used for the buffer.
  if (rgba->w != header->width || rgba->h != header->height)
    return PngError("Damaged PNG image: size does not match its header");

  PixelImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  if (SDL_LockSurface(rgba.get()) != 0) return PngError(std::string("Cannot read PNG pixels: ") + SDL_GetError());
  // Copied row by row because the surface's pitch may be wider than width * 4, and PixelImage has
  // no padding.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4,
                static_cast<const unsigned char*>(rgba->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                static_cast<std::size_t>(image.width) * 4);
  }
  SDL_UnlockSurface(rgba.get());
  return image;
}

Result<std::string> EncodePng(const PixelImage& image) {
  if (image.empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return PngError("Cannot encode a PNG image of " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels from " + std::to_string(image.rgba.size()) + " bytes");
  }
  // SDL only reads from the surface; the cast does not let it write to the caller's pixels.
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                             image.height, 32, image.width * 4,
                                                             SDL_PIXELFORMAT_RGBA32));
  if (!surface) return PngError(std::string("Cannot encode PNG image: ") + SDL_GetError());

  std::string bytes;
  StringSink sink{&bytes};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return PngError(std::string("Cannot encode PNG image: ") + SDL_GetError());
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  // freedst = 1: the writer closes (and so frees) the stream.
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
    return PngError(std::string("Cannot encode PNG image: ") + IMG_GetError());
  return bytes;
}

Status SavePng(const PixelImage& image, const std::filesystem::path& path) {
  // Encoding comes first, so a picture that cannot be encoded leaves the file at the path
  // untouched.
  auto bytes = EncodePng(image);
  if (!bytes) return bytes.error();
  if (auto written = WriteFileAtomic(path, *bytes); !written) return written;
  Log::Info("Saved a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels to " +
            path.string());
  return {};
}

}  // namespace lumidell::platform
