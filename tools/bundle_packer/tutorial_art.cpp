/*
 * Composes the tutorial pictures on transparent canvases, painting from back to front: shadows and
 * glows first, then the subject. Changing the order of calls therefore changes what covers what.
 * The ring, hand and portrait use fractions of the side and scale with it, while the loop picture
 * has fixed pixel margins, gaps and bands. The ring is also the exception in method: it works out
 * the final colour of each pixel itself and stores it directly instead of blending onto the
 * canvas.
 */
#include "tools/bundle_packer/tutorial_art.h"

#include <algorithm>
#include <cmath>

namespace lumidell::packer {

using platform::PixelImage;

namespace {

// Rises from 0 at edge0 to 1 at edge1 with a flat slope at both ends; a quarter of the way gives
// 0.15625. The two edges must differ, as their distance is the divisor.
double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Overwrites the pixel and does no bounds check, so the caller must stay inside the image.
void Put(PixelImage& image, int x, int y, Rgba c) {
  std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
}

// Draws a picture fitted into a square box centred at (cx, cy), with a soft contact shadow.
void DrawFitted(PixelImage& image, const PixelImage& picture, double cx, double cy, double box) {
  if (picture.empty()) return;
  // The longer side fills the box and the proportions stay: 200 by 100 in a box of 50 becomes 50
  // by 25.
  const double fit = box / std::max(picture.width, picture.height);
  const double w = picture.width * fit, h = picture.height * fit;
  // Drawn before the picture, which then hides the part of the shadow behind it.
  Fill(image, Ellipse(cx, cy + h / 2 - box * 0.02, w * 0.36, box * 0.05), {0.15, 0.1, 0.06, 0.16});
  Draw(image, picture, cx - w / 2, cy - h / 2, w, h);
}

// The size is the arrow's full length, and without down it points right. The shaft runs 5% of the
// size into the head, so their soft edges leave no seam at the joint. A translucent colour would
// show that overlap as a darker strip.
void Arrow(PixelImage& image, double cx, double cy, double size, Rgba colour, bool down) {
  if (down) {
    Fill(image, RoundedRect(cx - size * 0.14, cy - size * 0.5, cx + size * 0.14, cy + size * 0.05, size * 0.06),
         colour);
    Fill(image, Convex({{cx - size * 0.42, cy}, {cx + size * 0.42, cy}, {cx, cy + size * 0.5}}), colour);
  } else {
    Fill(image, RoundedRect(cx - size * 0.5, cy - size * 0.14, cx + size * 0.05, cy + size * 0.14, size * 0.06),
         colour);
    Fill(image, Convex({{cx, cy - size * 0.42}, {cx, cy + size * 0.42}, {cx + size * 0.5, cy}}), colour);
  }
}

void Plus(PixelImage& image, double cx, double cy, double size, Rgba colour) {
  Fill(image, RoundedRect(cx - size * 0.5, cy - size * 0.13, cx + size * 0.5, cy + size * 0.13, size * 0.1), colour);
  Fill(image, RoundedRect(cx - size * 0.13, cy - size * 0.5, cx + size * 0.13, cy + size * 0.5, size * 0.1), colour);
}

}  // namespace

PixelImage TutorialRing(int size, Rgba ring, Rgba dim) {
  PixelImage image = Blank(size, size);
  const double s = size;
  const double pad = s * kRingInset;
  // The band reaches this far to either side of the window's edge, so it is twice as wide in all.
  // At size 200, pad is 18, band 7 and glow 12.
  const double band = s * 0.035, glow = s * 0.06;
  // Corners no rounder than the band covers: where the window's edge leaves the band, the dim
  // of the corners would meet the dim around the window in a seam.
  const Shape window = RoundedRect(pad, pad, s - pad, s - pad, band * 2.3);
  // The same compositing as Blend, but kept in doubles, so the three layers are rounded to bytes
  // once, in Put.
  const auto over = [](Rgba top, Rgba under) {
    const double a = top.a + under.a * (1 - top.a);
    if (a <= 0) return Rgba{0, 0, 0, 0};
    const auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return Rgba{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double d = window(px, py);
      // Dim is added only within the square, where d is positive just in the cut-off corners.
      // Beyond the square the overlay already dims, and a second layer would show as a darker
      // frame.
      const bool inSquare = px >= pad && px <= s - pad && py >= pad && py <= s - pad;
      Rgba c{0, 0, 0, 0};
      // The window's corners, dimmed like the rest.
      if (inSquare) c = WithAlpha(dim, dim.a * Smooth(-0.75, 0.75, d));
      // A soft light on both sides of the band, then the band itself.
      const double halo = 0.5 * (1.0 - Smooth(band, band + glow, std::abs(d)));
      // The halo is at half strength where the band ends and fades to nothing a glow's width
      // further out: at size 200 it is 0.5 at 7 pixels from the edge, 0.25 at 13 and 0 at 19. The
      // band goes over it next and hides its inner part.
      c = over(WithAlpha(Shade(ring, 1.25), halo), c);
      const double core = 1.0 - Smooth(band - 0.75, band + 0.75, std::abs(d));
      c = over(WithAlpha(ring, core), c);
      Put(image, x, y, c);
    }
  }
  return image;
}

PixelImage TutorialHand(const PixelImage& hand, int size) {
  PixelImage image = Blank(size, size);
  if (hand.empty()) return image;
  const double s = size;
  // At 84% of the side, the longer dimension leaves 8% free at both ends, enough for the rim's
  // 2.5% and the shadow's 3% shift.
  const double fit = s * 0.84 / std::max(hand.width, hand.height);
  const double w = hand.width * fit, h = hand.height * fit;
  const double x = (s - w) / 2, y = (s - h) / 2;
  // A light rim: the silhouette drawn a little larger all round, then the hand on it.
  for (int k = 0; k < 8; ++k) {
    // Eight copies, 45 degrees apart, together form an outline of nearly even width.
    const double a = k * 3.14159265358979323846 / 4;
    DrawSilhouette(image, hand, x + std::cos(a) * s * 0.025, y + std::sin(a) * s * 0.025, w, h, {1, 0.98, 0.92, 1});
  }
  // Comes after the rim so that it darkens the rim at the lower right, and before the hand so that
  // the hand itself stays unshaded.
  DrawSilhouette(image, hand, x + s * 0.015, y + s * 0.03, w, h, {0.15, 0.1, 0.06, 0.25});
  Draw(image, hand, x, y, w, h);
  return image;
}

PixelImage Portrait(const PixelImage& person, Rgba tint, int size) {
  PixelImage image = Blank(size, size);
  const double s = size;
  // A soft glow behind the character, brighter in the middle.
  for (int i = 0; i < 12; ++i) {
    // The discs shrink from 0.46 to 0.24 of the side and pile up: the outermost ring has 12%
    // opacity, while the middle under all twelve reaches 1 - 0.88^12, about 78%.
    const double r = s * (0.46 - i * 0.02);
    Fill(image, Circle(s / 2, s * 0.47, r), WithAlpha(Shade(tint, 1.0 + i * 0.04), 0.12));
  }
  Fill(image, Ellipse(s / 2, s * 0.9, s * 0.3, s * 0.045), {0.15, 0.1, 0.06, 0.22});
  if (!person.empty()) {
    // The figure is aligned by its bottom edge to 0.9 of the side, the shadow's centre line, so
    // figures of different heights stand on the same ground. Without a person, the glow and shadow
    // remain.
    const double fit = s * 0.8 / std::max(person.width, person.height);
    const double w = person.width * fit, h = person.height * fit;
    Draw(image, person, (s - w) / 2, s * 0.9 - h, w, h);
  }
  return image;
}

PixelImage LoopPicture(const std::vector<LoopRow>& rows, Rgba card, Rgba accent, int width, int height) {
  PixelImage image = Blank(width, height);
  if (rows.empty()) return image;
  const double margin = 20, gap = 60, band = 64;
  const double n = static_cast<double>(rows.size());
  // What is left after margins and gaps is shared equally. Two rows in a height of 600 get (600 -
  // 40 - 60) / 2 = 250 each; the second starts at 330 and ends at 580, a margin above the bottom.
  // The height must leave each row more than the 64-pixel band.
  const double rowHeight = (height - 2 * margin - (n - 1) * gap) / n;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double top = margin + static_cast<double>(i) * (rowHeight + gap);
    const double left = margin, right = width - margin;
    Fill(image, RoundedRect(left, top + 6, right, top + rowHeight + 6, 36), {0.23, 0.12, 0.06, 0.18});
    Fill(image, RoundedRect(left, top, right, top + rowHeight, 36), card);
    Fill(image, RoundedRect(left + 14, top + 10, right - 14, top + band, 24), WithAlpha(Shade(accent, 1.45), 0.9));
    const LoopRow& row = rows[i];
    const double artTop = top + band, artHeight = rowHeight - band;
    const double cy = artTop + artHeight / 2;
    const double box = std::min(artHeight * 0.78, 170.0);
    const std::size_t count = row.pictures.size();
    // An empty row keeps its card and band. The test is needed because count * 2 - 1 would wrap
    // around for an unsigned 0.
    if (count > 0) {
      // Pictures and signs take equal slots across the card.
      const std::size_t slots = count * 2 - 1;
      // Three pictures on a canvas 640 wide make five slots of (600 - 40) / 5 = 112, the first
      // centred at 96.
      const double slot = (right - left - 40) / static_cast<double>(slots);
      for (std::size_t k = 0; k < slots; ++k) {
        const double cx = left + 20 + slot * (static_cast<double>(k) + 0.5);
        // Even slots hold pictures and odd ones signs. A merge row has its plus in the first sign
        // slot alone, so three pictures read as A plus B, arrow, C.
        if (k % 2 == 0) {
          DrawFitted(image, row.pictures[k / 2], cx, cy, std::min(box, slot * 1.1));
        } else if (row.merge && k == 1) {
          Plus(image, cx, cy, std::min(56.0, slot * 0.5), Shade(accent, 0.8));
        } else {
          Arrow(image, cx, cy, std::min(70.0, slot * 0.6), Shade(accent, 0.8), false);
        }
      }
    }
    // At 0.9 of the gap the arrow fits between two cards, and the last row has none below it.
    if (i + 1 < rows.size()) Arrow(image, width / 2.0, top + rowHeight + gap / 2, gap * 0.9, accent, true);
  }
  return image;
}

}  // namespace lumidell::packer
