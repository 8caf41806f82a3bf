#pragma once
// A few anti-aliased drawing operations on RGBA pictures, enough for the packer's furniture
// tiles and room backdrops. Everything is integer-free of randomness, so the same calls always
// give the same pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/pixel_image.h"

namespace lumidell::packer {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;  // 0..1
};

Rgba FromHex(const std::string& hex);  // "#RRGGBB"; grey on a bad text
Rgba Mix(Rgba a, Rgba b, double t);    // t 0 gives a
Rgba Shade(Rgba c, double factor);     // below 1 darker, above 1 lighter (towards white)
Rgba WithAlpha(Rgba c, double a);

platform::PixelImage Blank(int width, int height);

// Signed distance in pixels from a point to a shape: negative inside.
using Shape = std::function<double(double x, double y)>;
Shape RoundedRect(double x0, double y0, double x1, double y1, double radius);
Shape Circle(double cx, double cy, double radius);
Shape Ellipse(double cx, double cy, double rx, double ry);
// A convex polygon, points in either turning order.
Shape Convex(std::vector<std::pair<double, double>> points);
Shape RegularPolygon(double cx, double cy, double radius, int sides, double rotation);
// Grows (positive) or shrinks a shape.
Shape Offset(Shape shape, double by);

// Paints `color` where the shape is, with a one-pixel soft edge, over what is there. Only the
// box x0..x1, y0..y1 is visited.
void Fill(platform::PixelImage& image, const Shape& shape, Rgba color, int x0, int y0, int x1, int y1);
void Fill(platform::PixelImage& image, const Shape& shape, Rgba color);
// A vertical gradient inside the shape.
void FillGradient(platform::PixelImage& image, const Shape& shape, Rgba top, Rgba bottom, int y0, int y1);

// Draws `picture` scaled (bilinear) into the box, over what is there, with an opacity; with
// `grey` the picture is drawn without colour.
void Draw(platform::PixelImage& image, const platform::PixelImage& picture, double x, double y, double width,
          double height, double opacity = 1.0, bool grey = false);
// Draws the picture in one colour (its alpha only), for shadows and silhouettes.
void DrawSilhouette(platform::PixelImage& image, const platform::PixelImage& picture, double x, double y, double width,
                    double height, Rgba color);

platform::PixelImage Greyscale(const platform::PixelImage& picture);

}  // namespace lumidell::packer
