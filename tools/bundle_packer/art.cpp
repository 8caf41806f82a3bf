/*
 * Draws the pictures a pack needs in code: styled items, placement marks, room backdrops, avatars,
 * icons and a sealed carton. The drawing functions start from a Blank image and paint back to
 * front, so the order of the Fill and Draw calls decides what covers what. Shapes are functions of
 * (x, y) that give a signed distance, negative inside, and small helpers here wrap them into
 * outlines, dashes, unions and clipped parts. Item pictures go through Restyle for colour and
 * FitIn for position, and the avatars and icons scale them on their own. Resize and Difference
 * work on the RGBA bytes directly, and no state is kept between calls.
 */
#include "tools/bundle_packer/art.h"

#include <algorithm>
#include <cmath>

namespace lumidell::packer {
namespace {

using platform::PixelImage;

// The weights add up to 1, so white has luma 1 and a grey has the luma of its channels;
// AtBrightness relies on this when it lightens towards white.
double Luma(Rgba c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// The tint's hue at the given saturation and value.
Rgba Deepen(Rgba c, double saturation, double value) {
  // Hue is measured in sixths of a turn, 0 to 6: red at 0, green at 2, blue at 4. Only the hue of
  // `c` survives; its own saturation and value are dropped.
  const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  double h = 0;
  // A grey has no hue and would divide by zero here, so it keeps h = 0 and comes out as a red of
  // the asked saturation.
  if (mx > mn) {
    if (mx == c.r)
      h = std::fmod((c.g - c.b) / (mx - mn) + 6.0, 6.0);
    else if (mx == c.g)
      h = (c.b - c.r) / (mx - mn) + 2.0;
    else
      h = (c.r - c.g) / (mx - mn) + 4.0;
  }
  // The largest channel ends up at `value` and the smallest at `m`. With saturation 0.5 and value
  // 0.8, chroma is 0.4 and m is 0.4, so a pure green tint becomes (0.4, 0.8, 0.4).
  const double chroma = value * saturation, x = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1)), m = value - chroma;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

// The colour `target` at the brightness `l`, so a recoloured picture keeps its shading.
Rgba AtBrightness(Rgba target, double l) {
  // The floor of 1e-3 keeps a black target from dividing by zero.
  const double lt = std::max(Luma(target), 1e-3);
  // Darker than the target: scale all channels alike, which keeps the hue. A target of luma 0.4
  // asked for 0.2 has its channels halved.
  if (l <= lt) return {target.r * l / lt, target.g * l / lt, target.b * l / lt, 1};
  // Lighter than the target: scaling could push a channel past 1, so it moves towards white
  // instead. Luma 0.4 asked for 0.7 goes 0.3 / 0.6, half the way.
  return Mix(target, {1, 1, 1, 1}, (l - lt) / std::max(1 - lt, 1e-3));
}

// Recolours pixel by pixel towards a deepened tint while following each pixel's own luma. Style 1
// and own pictures come back unchanged, style 3 gets the darker velvet treatment, and any other
// style value takes the second set of numbers.
PixelImage Restyle(const PixelImage& picture, const Look& look) {
  if (look.style == 1 || look.ownPicture) return picture;
  const bool velvet = look.style == 3;
  const Rgba target = velvet ? Deepen(look.tint, 0.62, 0.6) : Deepen(look.tint, 0.5, 0.8);
  const double strength = velvet ? 0.88 : 0.8;
  PixelImage out = picture;
  // Steps over whole RGBA pixels and writes only the first three bytes, so the alpha and with it
  // the outline of the picture stay as they were.
  for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    const Rgba c{out.rgba[i] / 255.0, out.rgba[i + 1] / 255.0, out.rgba[i + 2] / 255.0, 1};
    const double l = Luma(c);
    Rgba r = Mix(c, AtBrightness(target, l), strength);
    // Velvet highlights shift to gold in proportion to their luma above 0.72: 0.82 gives a share
    // of 0.26, and full white 0.73. It tests the original luma, not that of the recoloured pixel.
    if (velvet && l > 0.72) r = Mix(r, {1.0, 0.84, 0.42, 1}, std::min(1.0, (l - 0.72) * 2.6));
    out.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(r.r, 0.0, 1.0) * 255));
    out.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(r.g, 0.0, 1.0) * 255));
    out.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(r.b, 0.0, 1.0) * 255));
  }
  return out;
}

struct Fit {
  double x, y, w, h;
};

// Where the picture goes in a square of `s`: standing on the square's base, or centred when hung.
Fit FitIn(const PixelImage& picture, Stand stand, double s) {
  // Must come before the divisions below; an empty picture gets a zero-sized fit in the middle of
  // the square.
  if (picture.empty()) return {s / 2, s / 2, 0, 0};
  // The tighter limit wins, so the proportions hold. In a square of 100, a 200x100 picture scales
  // by min(0.44, 0.84) to 88x44; standing, its top is at 93.5 - 44 = 49.5, and hung, at 28.
  const double fit = std::min(s * 0.88 / picture.width, s * 0.84 / picture.height);
  const double w = picture.width * fit, h = picture.height * fit;
  const double y = stand == Stand::Wall ? (s - h) / 2 : s * 0.935 - h;
  return {(s - w) / 2, y, w, h};
}

void ContactShadow(PixelImage& image, const Fit& at, double s) {
  const double cx = at.x + at.w / 2, cy = at.y + at.h - s * 0.006;
  // The minimum radii keep a visible shadow under a very narrow picture.
  const double rx = std::max(at.w * 0.46, s * 0.12), ry = std::max(s * 0.028, rx * 0.16);
  // Six faint ellipses are stacked, from 1.45 times the width down to the plain size. The middle
  // is covered by all six and the rim by one, which gives the soft edge.
  for (int i = 5; i >= 0; --i) {
    Fill(image, Ellipse(cx, cy, rx * (1 + 0.09 * i), ry * (1 + 0.3 * i)), {0.18, 0.11, 0.06, 0.075});
  }
}

void Sparkle(PixelImage& image, double cx, double cy, double r, Rgba color) {
  // Two thin diamonds, one upright and one lying, cross to make a four-pointed star.
  Fill(image, Convex({{cx, cy - r}, {cx + r * 0.28, cy}, {cx, cy + r}, {cx - r * 0.28, cy}}), color);
  Fill(image, Convex({{cx - r, cy}, {cx, cy - r * 0.28}, {cx + r, cy}, {cx, cy + r * 0.28}}), color);
}

// A ring cut into `dashes` dashes around its centre.
Shape Dashed(Shape ring, double cx, double cy, int dashes) {
  return [ring = std::move(ring), cx, cy, dashes](double x, double y) {
    // Maps the angle to 0..dashes. With 18 dashes each one spans 20 degrees, of which the first
    // 62%, about 12.4 degrees, is drawn; in the gaps the returned 1.0 counts as outside.
    const double turn = (std::atan2(y - cy, x - cx) + M_PI) / (2 * M_PI) * dashes;
    const double part = turn - std::floor(turn);
    return part < 0.62 ? ring(x, y) : 1.0;
  };
}

// Turns a shape into a band of twice `halfWidth` centred on its edge. The band is even only if the
// shape returns real distances, which is why the ring uses TrueEllipse.
Shape Outline(Shape shape, double halfWidth) {
  return [shape = std::move(shape), halfWidth](double x, double y) { return std::abs(shape(x, y)) - halfWidth; };
}

// An ellipse's distance with its gradient taken into account, so an outline of it keeps its
// width all the way round.
Shape TrueEllipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double dx = x - cx, dy = y - cy;
    const double k = std::hypot(dx / rx, dy / ry);
    const double g = std::hypot(dx / (rx * rx), dy / (ry * ry));
    // Dividing by the gradient turns the relative radius into pixels. With radii 100 and 25, the
    // points (110, 0) and (0, 35) from the centre both give 10. At the centre itself the gradient
    // vanishes, so the smaller radius stands in as the depth.
    return g > 1e-9 ? (k - 1) * k / g : -std::min(rx, ry);
  };
}

// The smaller distance wins, so a point is inside if either shape holds it; Intersect takes the
// larger and needs both.
Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

}  // namespace

// Renders one item into a square of `size`: shadow first, then the restyled picture over it. An
// empty picture gives the Blank image.
PixelImage Piece(const PixelImage& picture, Look look, Stand stand, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  const Fit at = FitIn(picture, stand, s);
  if (picture.empty()) return image;
  if (stand == Stand::Wall) {
    for (int i = 0; i < 3; ++i) {
      // Three faint silhouettes step further down and, at 0.6 of that, to the right, so a hung
      // picture casts a shadow on the wall rather than on a floor.
      const double o = s * (0.012 + 0.01 * i);
      DrawSilhouette(image, picture, at.x + o * 0.6, at.y + o, at.w, at.h, {0.18, 0.11, 0.06, 0.09});
    }
  } else {
    ContactShadow(image, at, s);
  }
  Draw(image, Restyle(picture, look), at.x, at.y, at.w, at.h);
  // The same test as in Restyle, so a picture passed through unchanged gets no sparkles either.
  if (look.style == 3 && !look.ownPicture) {
    Sparkle(image, at.x + at.w * 0.86, at.y + at.h * 0.1, s * 0.05, {1, 0.95, 0.7, 0.95});
    Sparkle(image, at.x + at.w * 0.12, at.y + at.h * 0.32, s * 0.032, {1, 0.95, 0.7, 0.85});
  }
  return image;
}

PixelImage PlaceHereMark(const PixelImage& picture, Stand stand, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  // Shares FitIn with Piece, so for the same picture, stand and size the ghost lies exactly where
  // the item will be drawn.
  const Fit at = FitIn(picture, stand, s);
  if (!picture.empty()) DrawSilhouette(image, picture, at.x, at.y, at.w, at.h, {1, 1, 1, 0.3});
  const double lw = std::max(2.0, s * 0.011);
  Shape ring;
  double cx = s / 2, cy;
  if (stand == Stand::Wall) {
    // FitIn centres hung pictures, so the middle of the square is also the point round which the
    // dashes turn.
    cy = s / 2;
    ring = RoundedRect(at.x - s * 0.03, at.y - s * 0.03, at.x + at.w + s * 0.03, at.y + at.h + s * 0.03, s * 0.08);
  } else {
    const double rx = std::min(std::max(at.w * 0.5, s * 0.2), s * 0.46);
    const double ry = std::max(rx * 0.24, s * 0.05);
    // Lifts the ring where its lower edge would leave the image. For size 200 and the widest rx of
    // 92, ry is 22.1 and lw 2.2, so cy becomes 171.3 instead of 185. The 3 lw margin covers the
    // dark band, which reaches 1.7 lw.
    cy = std::min(at.y + at.h - s * 0.01, s - ry - lw * 3);
    ring = TrueEllipse(cx, cy, rx, ry);
  }
  // The wider dark band goes under the white one with the same centre and dash count, so the
  // dashes line up and each white one gets a dark rim.
  Fill(image, Dashed(Outline(ring, lw * 1.7), cx, cy, 18), {0.2, 0.13, 0.08, 0.3});
  Fill(image, Dashed(Outline(ring, lw), cx, cy, 18), {1, 1, 1, 0.95});
  // A plus in a white disc over the ghost: "something goes here".
  const double px = at.x + at.w / 2, py = at.y + at.h * 0.5, r = s * 0.075;
  Fill(image, Circle(px, py + r * 0.12, r * 1.08), {0.2, 0.13, 0.08, 0.25});
  Fill(image, Circle(px, py, r), {1, 1, 1, 0.95});
  const Rgba green{0.33, 0.66, 0.31, 1};
  Fill(image, RoundedRect(px - r * 0.56, py - r * 0.15, px + r * 0.56, py + r * 0.15, r * 0.12), green);
  Fill(image, RoundedRect(px - r * 0.15, py - r * 0.56, px + r * 0.15, py + r * 0.56, r * 0.12), green);
  return image;
}

// Paints an empty room from the back wall forward. Most positions are absolute pixels: the window
// is centred on x = 540, the middle of a 1080-wide image, and the rug reaches y = 1370. Another
// size moves the right wall and the floor's lower edge but does not scale the layout.
PixelImage RoomBackdrop(const RoomPalette& p, HouseStyle style, int width, int height) {
  PixelImage image = Blank(width, height);
  const double W = width, H = height, left = 140, right = W - 140, base = 930, corner = 1080;
  const Rgba sideWall = Shade(p.wall, 0.84), trim = Shade(p.window, 1.0), skirting = Shade(p.window, 0.92);
  const auto backWall = RoundedRect(left, -10, right, base, 0);
  FillGradient(image, backWall, Shade(p.wall, 1.12), p.wall, 0, int(base));
  if (style == HouseStyle::Cottage) {
    for (double x = left + 30; x < right; x += 64) {
      Fill(image, RoundedRect(x, -10, x + 26, base, 0), WithAlpha(Shade(p.wall, 0.93), 0.55), int(x), 0, int(x + 27),
           int(base));
    }
  } else {
    // Panelled: a dado rail, a darker wainscot with raised panels, tall frames above.
    Fill(image, RoundedRect(left, 640, right, base, 0), Shade(p.wall, 0.86));
    Fill(image, RoundedRect(left, 628, right, 648, 4), trim);
    // Stops before a panel would cross the right edge. At width 1080 the panels start at 166, 334,
    // 502 and 670; the next, at 838, would need 988 and the wall ends at 940.
    for (double x = left + 26; x + 150 <= right; x += 168) {
      Fill(image, RoundedRect(x, 676, x + 142, base - 54, 10), Shade(p.wall, 0.8));
      Fill(image, RoundedRect(x + 8, 684, x + 134, base - 62, 8), Shade(p.wall, 0.9));
    }
    // The right frame starts at right - 200 because it is 170 wide, leaving the same 30 pixel
    // margin as on the left.
    for (double x : {left + 30.0, right - 200.0}) {
      Fill(image, Outline(RoundedRect(x, 90, x + 170, 590, 12), 4), WithAlpha(Shade(p.wall, 1.25), 0.9));
    }
  }
  // The side walls slope from the back wall's base to `corner` at the image edge. The floor
  // polygon uses the same points, so the two meet without a gap; change them together.
  Fill(image, Convex({{0, -10}, {left, -10}, {left, base}, {0, corner}}), sideWall);
  Fill(image, Convex({{W, -10}, {right, -10}, {right, base}, {W, corner}}), sideWall);

  // The window.
  const double wx0 = 395, wx1 = 685, wy0 = style == HouseStyle::Cottage ? 140 : 110, wy1 = 470;
  // The arch radius is half the window's width, so in the manor the circle meets the straight
  // sides exactly where the rectangle begins.
  const double mid = (wx0 + wx1) / 2, arch = (wx1 - wx0) / 2;
  const Shape pane = style == HouseStyle::Cottage
                         ? RoundedRect(wx0, wy0, wx1, wy1, 6)
                         : Union(Circle(mid, wy0 + arch, arch), RoundedRect(wx0, wy0 + arch, wx1, wy1, 4));
  // The frame is filled first and the pane painted over it, leaving only the rim in the trim
  // colour.
  Fill(image, Offset(pane, 16), trim);
  FillGradient(image, pane, {0.55, 0.78, 0.95, 1}, {0.9, 0.96, 0.98, 1}, int(wy0), int(wy1));
  // Everything seen through the glass, and the bars, is intersected with the pane so that nothing
  // spills onto the frame or past the arch.
  Fill(image, Intersect(Circle(wx0 + 80, wy0 + 90, 34), pane), {1, 0.97, 0.82, 0.9});
  Fill(image, Intersect(Ellipse(wx1 - 70, wy1 - 60, 80, 26), pane), {1, 1, 1, 0.8});
  Fill(image, Intersect(RoundedRect(mid - 7, wy0 - 10, mid + 7, wy1, 2), pane), trim);
  Fill(image, Intersect(RoundedRect(wx0, (wy0 + wy1) / 2 + 20, wx1, (wy0 + wy1) / 2 + 34, 2), pane), trim);
  Fill(image, RoundedRect(wx0 - 20, wy1 + 10, wx1 + 20, wy1 + 34, 8), Shade(trim, 0.88));
  const Rgba curtain = Shade(p.rug, 1.08);
  if (style == HouseStyle::Cottage) {
    Fill(image, Convex({{wx0 - 60, wy0 - 40}, {wx0 + 20, wy0 - 40}, {wx0 - 10, wy1 + 40}, {wx0 - 70, wy1 + 40}}),
         curtain);
    Fill(image, Convex({{wx1 - 20, wy0 - 40}, {wx1 + 60, wy0 - 40}, {wx1 + 70, wy1 + 40}, {wx1 + 10, wy1 + 40}}),
         curtain);
    Fill(image, RoundedRect(wx0 - 90, wy0 - 58, wx1 + 90, wy0 - 42, 8), Shade(p.window, 0.6));
  } else {
    // Drapes tied back at the sides, and a pelmet.
    Fill(image, Convex({{wx0 - 80, wy0 - 30}, {wx0 + 10, wy0 - 30}, {wx0 - 30, 330}, {wx0 - 64, 330}}), curtain);
    // Each drape is two quads sharing the edge at y = 330, where the tie sits; move both quads and
    // the tie together.
    Fill(image, Convex({{wx0 - 64, 330}, {wx0 - 30, 330}, {wx0 - 20, wy1 + 60}, {wx0 - 96, wy1 + 60}}), curtain);
    Fill(image, Convex({{wx1 - 10, wy0 - 30}, {wx1 + 80, wy0 - 30}, {wx1 + 64, 330}, {wx1 + 30, 330}}), curtain);
    Fill(image, Convex({{wx1 + 30, 330}, {wx1 + 64, 330}, {wx1 + 96, wy1 + 60}, {wx1 + 20, wy1 + 60}}), curtain);
    Fill(image, RoundedRect(wx0 - 40, 322, wx0 - 16, 338, 6), Shade(p.window, 0.7));
    Fill(image, RoundedRect(wx1 + 16, 322, wx1 + 40, 338, 6), Shade(p.window, 0.7));
    Fill(image, RoundedRect(wx0 - 100, wy0 - 52, wx1 + 100, wy0 - 18, 12), Shade(curtain, 0.82));
  }

  // The floor: planks in the cottage, tiles in perspective in the manor.
  const auto floor = Convex({{0, corner}, {left, base}, {right, base}, {W, corner}, {W, H + 10}, {0, H + 10}});
  FillGradient(image, floor, Shade(p.floor, 0.9), Shade(p.floor, 1.08), int(base), int(H));
  if (style == HouseStyle::Cottage) {
    // The step grows before it is added, so the gaps widen towards the viewer: lines at 956, about
    // 986, then 1021.
    for (double y = base + 26, step = 26; y < H; step *= 1.16, y += step) {
      const auto line = RoundedRect(-10, y, W + 10, y + 3, 0);
      Fill(image, Intersect(line, floor), WithAlpha(Shade(p.floor, 0.8), 0.7), 0, int(y) - 1, width - 1, int(y) + 4);
    }
  } else {
    // The horizon lies 420 above the floor's far edge, so inside the floor `depth` is at least 420
    // and the divisions below cannot hit zero.
    const double horizon = base - 420;
    const auto tiles = [&](double x, double y) {
      if (floor(x, y) > 0) return 1.0;
      const double depth = y - horizon;
      // Rows change where 3600 / depth passes a whole number: at depth 450 and 514, or y = 960 and
      // 1024, so they get taller towards the viewer.
      const int row = static_cast<int>(std::floor(3600.0 / depth));
      // A tile is depth / 4.2 wide, 100 pixels at the far edge. The added 100 is even, so it
      // shifts the columns without swapping the colours.
      const int column = static_cast<int>(std::floor((x - W / 2) / depth * 4.2 + 100));
      return (row + column) % 2 == 0 ? -1.0 : 1.0;
    };
    Fill(image, tiles, WithAlpha(Shade(p.floor, 0.84), 0.8), 0, int(base), width - 1, height - 1);
  }
  Fill(image, RoundedRect(left, base - 26, right, base, 0), skirting);
  Fill(image, Convex({{0, corner - 26}, {left, base - 26}, {left, base}, {0, corner}}), Shade(skirting, 0.9));
  Fill(image, Convex({{W, corner - 26}, {right, base - 26}, {right, base}, {W, corner}}), Shade(skirting, 0.9));

  // The rug.
  if (style == HouseStyle::Cottage) {
    Fill(image, Ellipse(W / 2, 1235, 360, 118), Shade(p.rug, 0.82));
    Fill(image, Ellipse(W / 2, 1235, 330, 100), p.rug);
    Fill(image, Ellipse(W / 2, 1235, 250, 70), WithAlpha(Shade(p.rug, 1.35), 0.8));
  } else {
    Fill(image, Convex({{300, 1110}, {780, 1110}, {900, 1370}, {180, 1370}}), Shade(p.rug, 0.8));
    Fill(image, Convex({{318, 1122}, {762, 1122}, {872, 1356}, {208, 1356}}), p.rug);
    Fill(image, Outline(Convex({{350, 1145}, {730, 1145}, {820, 1330}, {260, 1330}}), 5), Shade(p.rug, 1.4));
  }
  return image;
}

// Layers a frame, a rounded cut-out of the backdrop and, if there is one, the picture standing in
// front.
PixelImage RoomAvatar(const PixelImage& backdrop, const RoomPalette& p, const PixelImage& picture, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  Fill(image, RoundedRect(s * 0.04, s * 0.04, s * 0.96, s * 0.96, s * 0.16), Shade(p.window, 0.9));
  // The middle of the room, a square from the window down to the rug.
  const int side = std::min(backdrop.width, backdrop.height);
  PixelImage square = Blank(side, side);
  // Starts a fifth of the way down, but never so low that the square runs past the bottom. For
  // 1080x1920 that is min(840, 384) = 384; a backdrop wider than tall starts at 0.
  const int top = std::max(0, std::min(backdrop.height - side, backdrop.height / 5));
  for (int y = 0; y < side; ++y) {
    std::copy_n(backdrop.PixelAt(0, top + y), static_cast<std::size_t>(side) * 4,
                square.rgba.data() + static_cast<std::size_t>(y) * side * 4);
  }
  const int inner = static_cast<int>(s * 0.84);
  const PixelImage room = Resize(square, inner, inner);
  const auto hole = RoundedRect(s * 0.08, s * 0.08, s * 0.92, s * 0.92, s * 0.13);
  const double o = s * 0.08;
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      // Samples at the pixel's centre and turns the distance into coverage: half a pixel inside is
      // 1, on the edge 0.5, half a pixel outside 0. This smooths the rounded corners.
      const double coverage = std::clamp(0.5 - hole(x + o + 0.5, y + o + 0.5), 0.0, 1.0);
      if (coverage <= 0) continue;
      const std::uint8_t* src = room.PixelAt(x, y);
      std::uint8_t* dst = image.rgba.data() + (static_cast<std::size_t>(y + int(o)) * size + x + int(o)) * 4;
      const double a = src[3] / 255.0 * coverage;
      // Blends colour only; the alpha stays that of the frame already painted underneath.
      for (int k = 0; k < 3; ++k) dst[k] = static_cast<std::uint8_t>(std::lround(src[k] * a + dst[k] * (1 - a)));
    }
  }
  if (!picture.empty()) {
    // The longer side becomes half the avatar, and the picture's foot rests at 0.8 of the height,
    // where the shadow is centred.
    const double fit = s * 0.5 / std::max(picture.width, picture.height);
    const double w = picture.width * fit, h = picture.height * fit;
    Fill(image, Ellipse(s / 2, s * 0.8, w * 0.45, s * 0.045), {0.18, 0.11, 0.06, 0.3});
    Draw(image, picture, (s - w) / 2, s * 0.8 - h, w, h);
  }
  return image;
}

PixelImage HouseAvatar(Rgba tint, const PixelImage& picture, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  // The darker disc is larger by 0.03 of the size and shows as a rim round the gradient disc.
  Fill(image, Circle(s / 2, s / 2, s * 0.46), Shade(tint, 0.8));
  FillGradient(image, Circle(s / 2, s / 2, s * 0.43), Shade(tint, 1.3), tint, 0, size);
  if (!picture.empty()) {
    // At 0.62 the corners of a square picture lie about 0.44 from the centre, still within the
    // outer disc's 0.46.
    const double fit = s * 0.62 / std::max(picture.width, picture.height);
    const double w = picture.width * fit, h = picture.height * fit;
    DrawSilhouette(image, picture, (s - w) / 2 + s * 0.015, (s - h) / 2 + s * 0.03, w, h, {0.2, 0.12, 0.06, 0.2});
    Draw(image, picture, (s - w) / 2, (s - h) / 2, w, h);
  }
  return image;
}

PixelImage ItemIcon(const PixelImage& picture, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  if (!picture.empty()) {
    // Scaling by the longer side keeps the proportions and leaves at least 5% free on each side
    // for the shadows.
    const double fit = s * 0.9 / std::max(picture.width, picture.height);
    const double w = picture.width * fit, h = picture.height * fit;
    Fill(image, Ellipse(s / 2, (s + h) / 2 - s * 0.02, w * 0.36, s * 0.045), {0.15, 0.1, 0.06, 0.16});
    DrawSilhouette(image, picture, (s - w) / 2 + s * 0.01, (s - h) / 2 + s * 0.025, w, h, {0.15, 0.1, 0.06, 0.18});
    Draw(image, picture, (s - w) / 2, (s - h) / 2, w, h);
  }
  return image;
}

// Most parts are painted twice, a darker larger shape and then a lighter one inset, which leaves
// an edge line. The order matters: lid over box, tape over both, seal last.
PixelImage SealedCarton(Rgba wood, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  const Rgba tape{0.93, 0.84, 0.62, 1}, seal{0.78, 0.16, 0.18, 1};
  Fill(image, Ellipse(s / 2, s * 0.9, s * 0.4, s * 0.05), {0.2, 0.12, 0.06, 0.3});
  // The box: front and lid, both closed.
  Fill(image, RoundedRect(s * 0.1, s * 0.28, s * 0.9, s * 0.9, s * 0.05), Shade(wood, 0.72));
  FillGradient(image, RoundedRect(s * 0.13, s * 0.31, s * 0.87, s * 0.87, s * 0.04), Shade(wood, 1.08),
               Shade(wood, 0.9), int(s * 0.31), int(s * 0.87));
  // The lid is wider than the box and overlaps its top, from 0.28 to 0.36, hiding the joint.
  Fill(image, RoundedRect(s * 0.06, s * 0.14, s * 0.94, s * 0.36, s * 0.05), Shade(wood, 0.7));
  FillGradient(image, RoundedRect(s * 0.09, s * 0.17, s * 0.91, s * 0.33, s * 0.04), Shade(wood, 1.25),
               Shade(wood, 1.02), int(s * 0.17), int(s * 0.33));
  for (double x : {0.3, 0.7}) {
    Fill(image, RoundedRect(s * (x - 0.004), s * 0.38, s * (x + 0.004), s * 0.84, 1),
         WithAlpha(Shade(wood, 0.75), 0.7));
  }
  // Tape over the lid and down the front, crossed, and a wax seal where they meet.
  Fill(image, RoundedRect(s * 0.41, s * 0.12, s * 0.59, s * 0.9, s * 0.01), Shade(tape, 0.85));
  Fill(image, RoundedRect(s * 0.43, s * 0.12, s * 0.57, s * 0.9, s * 0.01), tape);
  Fill(image, RoundedRect(s * 0.1, s * 0.52, s * 0.9, s * 0.64, s * 0.01), Shade(tape, 0.85));
  Fill(image, RoundedRect(s * 0.1, s * 0.535, s * 0.9, s * 0.625, s * 0.01), tape);
  // The seal's dark disc is larger and sits slightly lower, so more of it shows below and gives
  // the wax some thickness.
  Fill(image, Circle(s * 0.5, s * 0.6, s * 0.14), Shade(seal, 0.7));
  Fill(image, Circle(s * 0.5, s * 0.585, s * 0.125), seal);
  Fill(image, Outline(Circle(s * 0.5, s * 0.585, s * 0.085), s * 0.012), Shade(seal, 1.35));
  Sparkle(image, s * 0.5, s * 0.585, s * 0.06, Shade(seal, 1.5));
  Fill(image, Ellipse(s * 0.45, s * 0.53, s * 0.04, s * 0.022), {1, 1, 1, 0.45});
  return image;
}

// Averages the block of source pixels behind each target pixel, weighting colour by alpha so that
// clear pixels do not tint the edges.
PixelImage Resize(const PixelImage& picture, int width, int height) {
  PixelImage out = Blank(width, height);
  if (picture.empty() || width <= 0 || height <= 0) return out;
  const double sx = double(picture.width) / width, sy = double(picture.height) / height;
  for (int y = 0; y < height; ++y) {
    // Going from 100 to 40 the step is 2.5, so the first blocks are 0-1 and 2-4. When enlarging,
    // the +1 keeps every block at least one pixel, which repeats source pixels.
    const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int v = y0; v < std::min(y1, picture.height); ++v) {
        for (int u = x0; u < std::min(x1, picture.width); ++u) {
          const std::uint8_t* p = picture.PixelAt(u, v);
          const double pa = p[3] / 255.0;
          r += p[0] * pa;
          g += p[1] * pa;
          b += p[2] * pa;
          a += pa;
          ++n;
        }
      }
      std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      // Colour is divided by the summed alpha, but alpha by the pixel count. One opaque red and
      // one clear pixel give full red at alpha 128, not a darker red.
      if (a > 0) {
        q[0] = static_cast<std::uint8_t>(std::lround(r / a));
        q[1] = static_cast<std::uint8_t>(std::lround(g / a));
        q[2] = static_cast<std::uint8_t>(std::lround(b / a));
      }
      q[3] = static_cast<std::uint8_t>(std::lround(n ? a / n * 255 : 0));
    }
  }
  return out;
}

double Difference(const PixelImage& a, const PixelImage& b) {
  // Pictures of different sizes, or an empty `a`, count as wholly different; past this point one
  // index fits both buffers.
  if (a.width != b.width || a.height != b.height || a.empty()) return 1.0;
  double sum = 0, weight = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    // Pixels clear in both pictures are skipped, so a wide transparent margin does not water down
    // the result.
    const double w = std::max(a.rgba[i + 3], b.rgba[i + 3]) / 255.0;
    if (w <= 0) continue;
    double d = 0;
    // Compares colour times alpha, hence 255 * 255 = 65025 as the scale; colours hidden under zero
    // alpha do not count. Opaque white against white at alpha 128 gives about 0.5.
    for (int k = 0; k < 3; ++k) d += std::abs(a.rgba[i + k] * a.rgba[i + 3] - b.rgba[i + k] * b.rgba[i + 3]) / 65025.0;
    sum += d / 3;
    weight += w;
  }
  // Two pictures without a visible pixel count as equal.
  return weight > 0 ? sum / weight : 0.0;
}

}  // namespace lumidell::packer
