/*
 * Shapes here are functions giving a signed distance in pixels, and the fill functions evaluate
 * them at pixel centres and turn the distance into coverage. Pictures take another way in: they
 * are resampled to a colour with straight alpha. Both ways end in one blend step, which composites
 * onto the image's 8-bit RGBA and drops pixels outside it, so a shape or box may hang over the
 * edge. Shapes hold copies of their parameters and can outlive the call that made them. Paint
 * order matters, since a later call goes over what earlier ones left.
 */
#include "tools/bundle_packer/paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lumidell::packer {
namespace {

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Source-over blending with straight (not premultiplied) alpha. White at a = 0.5 over opaque black
// gives outA = 1 and channels of 0.5, stored as 128. Over a fully clear pixel da is 0, so the
// source colour is stored undimmed and only the alpha byte becomes 128.
void Blend(platform::PixelImage& image, int x, int y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  const double a = Clamp01(c.a * coverage);
  // Leaving here also keeps outA above zero, and channel divides by it.
  if (a <= 0) return;
  // The cast comes before the multiplication so that the offset is computed in size_t rather than
  // int.
  std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  const double da = p[3] / 255.0;
  const double outA = a + da * (1 - a);
  const auto channel = [&](double src, std::uint8_t dst) {
    const double value = (src * a + (dst / 255.0) * da * (1 - a)) / outA;
    return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0));
  };
  p[0] = channel(c.r, p[0]);
  p[1] = channel(c.g, p[1]);
  p[2] = channel(c.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0));
}

// Takes u and v as fractions of the picture and returns straight alpha. The half-pixel shift is
// there because pixel centres lie at .5: with a width of 4, u = 0.5 gives fx = 1.5, an equal mix
// of columns 1 and 2. The picture must have at least one pixel, or the clamp's upper bound falls
// below its lower one; the callers test empty() first.
Rgba Sample(const platform::PixelImage& picture, double u, double v) {
  // Premultiplied bilinear sampling, so transparent edges do not bleed dark fringes.
  const double fx = std::clamp(u * picture.width - 0.5, 0.0, picture.width - 1.0);
  const double fy = std::clamp(v * picture.height - 0.5, 0.0, picture.height - 1.0);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // On the last column or row the neighbour is the pixel itself, which keeps the reads inside the
  // picture.
  const int x1 = std::min(x0 + 1, picture.width - 1), y1 = std::min(y0 + 1, picture.height - 1);
  const double tx = fx - x0, ty = fy - y0;
  double r = 0, g = 0, b = 0, a = 0;
  const auto add = [&](int x, int y, double w) {
    const std::uint8_t* p = picture.PixelAt(x, y);
    const double pa = p[3] / 255.0 * w;
    r += p[0] / 255.0 * pa;
    g += p[1] / 255.0 * pa;
    b += p[2] / 255.0 * pa;
    a += pa;
  };
  add(x0, y0, (1 - tx) * (1 - ty));
  add(x1, y0, tx * (1 - ty));
  add(x0, y1, (1 - tx) * ty);
  add(x1, y1, tx * ty);
  // Nothing visible was hit, and undoing the premultiplication below would divide by zero.
  if (a <= 0) return {0, 0, 0, 0};
  return {r / a, g / a, b / a, a};
}

}  // namespace

// Gives an opaque colour: "#FF8000" becomes 1, 128/255 (about 0.502) and 0.
Rgba FromHex(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return {0.8, 0.8, 0.8, 1};
  const auto part = [&](int at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  // All digits are tested before part runs, because std::stoi throws on text such as "zz" and
  // reads "1z" as 1.
  for (std::size_t i = 1; i < hex.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return {0.8, 0.8, 0.8, 1};
  }
  return {part(1), part(3), part(5), 1};
}

Rgba Mix(Rgba a, Rgba b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Above 1 the excess is the share of white: a factor of 1.25 takes a channel of 0.4 to 0.4 + 0.6 *
// 0.25 = 0.55, and 2 gives pure white. Alpha is kept either way.
Rgba Shade(Rgba c, double factor) {
  if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  return Mix(c, {1, 1, 1, c.a}, factor - 1);
}

Rgba WithAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

platform::PixelImage Blank(int width, int height) {
  platform::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return image;
}

// Measures to an inner box shrunk by the radius, then takes the radius off, which rounds the
// corners. For a box 100 by 40 with radius 10, hx is 40 and hy is 10: the middle of the right side
// has qx = 10 and gives 0, the centre gives -20. The radius should not exceed half the shorter
// side, or the inner box turns negative.
Shape RoundedRect(double x0, double y0, double x1, double y1, double radius) {
  return [=](double x, double y) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
  };
}

Shape Circle(double cx, double cy, double radius) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
  // Scaled circle distance: close enough near the edge for a one-pixel soft rim.
  return [=](double x, double y) {
    // The result is exact along the shorter axis and too small along the longer one: with rx 30
    // and ry 10, a point 3 pixels beyond the long end gives 1. The soft rim is therefore wider at
    // the long ends.
    const double k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1) * std::min(rx, ry);
  };
}

Shape Convex(std::vector<std::pair<double, double>> points) {
  // Each edge's distance is signed so that the polygon's centre lies on its inner side, which
  // makes the turning order of the points irrelevant.
  double cx = 0, cy = 0;
  for (const auto& [x, y] : points) {
    cx += x / points.size();
    cy += y / points.size();
  }
  struct Edge {
    double ax, ay, nx, ny;
  };
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& [ax, ay] = points[i];
    const auto& [bx, by] = points[(i + 1) % points.size()];
    const double length = std::hypot(bx - ax, by - ay);
    // Repeated points make an edge without direction, and its normal would divide by zero.
    if (length <= 0) continue;
    double nx = (by - ay) / length, ny = -(bx - ax) / length;
    // A positive product means the normal points towards the centre, so it is turned to point
    // outwards.
    if ((cx - ax) * nx + (cy - ay) * ny > 0) {
      nx = -nx;
      ny = -ny;
    }
    edges.push_back({ax, ay, nx, ny});
  }
  return [edges](double x, double y) {
    // The largest edge distance wins, so a point is inside when it is behind all edges. Past a
    // corner this is less than the true distance, which keeps corners sharp when the shape is
    // grown with Offset.
    double worst = -1e9;
    for (const Edge& e : edges) worst = std::max(worst, (x - e.ax) * e.nx + (y - e.ay) * e.ny);
    return worst;
  };
}

// The radius reaches to the corners, not the sides. Rotation is in radians, and 0 puts the first
// corner to the right of the centre.
Shape RegularPolygon(double cx, double cy, double radius, int sides, double rotation) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < sides; ++i) {
    const double angle = rotation + 2 * M_PI * i / sides;
    points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  return Convex(std::move(points));
}

// With by = 3, a point 2 pixels outside gets 2 - 3 = -1 and now counts as inside.
Shape Offset(Shape shape, double by) {
  return [shape = std::move(shape), by](double x, double y) { return shape(x, y) - by; };
}

void Fill(platform::PixelImage& image, const Shape& shape, Rgba color, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width - 1);
  y1 = std::min(y1, image.height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // A pixel centre right on the edge gets half coverage; half a pixel inwards gives 1 and half
      // a pixel outwards 0.
      const double coverage = Clamp01(0.5 - shape(x + 0.5, y + 0.5));
      if (coverage > 0) Blend(image, x, y, color, coverage);
    }
  }
}

void Fill(platform::PixelImage& image, const Shape& shape, Rgba color) {
  Fill(image, shape, color, 0, 0, image.width - 1, image.height - 1);
}

// Rows outside y0..y1 stay unpainted even where the shape covers them. The mix is measured from
// the unclipped y0, so a gradient starting above the image keeps its slope; when y0 equals y1, the
// single row takes the top colour.
void FillGradient(platform::PixelImage& image, const Shape& shape, Rgba top, Rgba bottom, int y0, int y1) {
  for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y) {
    const Rgba c = Mix(top, bottom, y1 > y0 ? double(y - y0) / (y1 - y0) : 0.0);
    for (int x = 0; x < image.width; ++x) {
      const double coverage = Clamp01(0.5 - shape(x + 0.5, y + 0.5));
      if (coverage > 0) Blend(image, x, y, c, coverage);
    }
  }
}

// The box may have fractional bounds; pixels it touches partly are painted without reduced
// coverage, using the nearest edge sample. Sampling reads four source pixels per target pixel, so
// a strong reduction skips source detail.
void Draw(platform::PixelImage& image, const platform::PixelImage& picture, double x, double y, double width,
          double height, double opacity, bool grey) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + height)); ++py) {
    for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + width)); ++px) {
      Rgba c = Sample(picture, (px + 0.5 - x) / width, (py + 0.5 - y) / height);
      if (grey) {
        const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
        c = {l, l, l, c.a};
      }
      Blend(image, px, py, c, opacity);
    }
  }
}

void DrawSilhouette(platform::PixelImage& image, const platform::PixelImage& picture, double x, double y, double width,
                    double height, Rgba color) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + height)); ++py) {
    for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + width)); ++px) {
      const Rgba c = Sample(picture, (px + 0.5 - x) / width, (py + 0.5 - y) / height);
      // The sampled alpha serves as coverage, so it multiplies with the colour's own alpha.
      Blend(image, px, py, color, c.a);
    }
  }
}

// Works on a copy and leaves alpha alone. A quarter of the distance to white is added: a grey of
// 100 becomes 100 + 155 / 4 = 138, black becomes 63 and white stays 255.
platform::PixelImage Greyscale(const platform::PixelImage& picture) {
  platform::PixelImage out = picture;
  for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    const auto l =
        static_cast<std::uint8_t>(std::lround(0.3 * out.rgba[i] + 0.59 * out.rgba[i + 1] + 0.11 * out.rgba[i + 2]));
    // A little lighter, so "not yet open" reads as faded rather than dark.
    const auto faded = static_cast<std::uint8_t>(l + (255 - l) / 4);
    out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = faded;
  }
  return out;
}

}  // namespace lumidell::packer
