#pragma once
// The tutorials' pictures: the highlight's hole and ring, the hand, the speakers' portraits and
// the pictures of the game's loop.

#include <string>
#include <vector>

#include "platform/render/pixel_image.h"
#include "tools/bundle_packer/paint.h"

namespace lumidell::packer {

// The highlight's frame: the overlay's dim leaves a square window open, and this picture, laid
// over the window with kRingInset of its side beyond the window on every side, rounds the
// window's corners off with the same dim, and draws a glowing band along the window's edge that
// covers where the dim and the window meet.
inline constexpr double kRingInset = 0.09;
platform::PixelImage TutorialRing(int size, Rgba ring, Rgba dim);
// The pointing hand, with a light outline so it reads on the dim and on the board.
platform::PixelImage TutorialHand(const platform::PixelImage& hand, int size);
// A speaker of the stories and speech boxes: the character on a soft round glow in `tint`.
platform::PixelImage Portrait(const platform::PixelImage& person, Rgba tint, int size);

// One row of a loop picture: pictures shown left to right with an arrow between the first
// ones and the last (two pictures of the same kind merge: a plus between them).
struct LoopRow {
  std::vector<platform::PixelImage> pictures;
  bool merge = false;
};
// The loop in rows, each on a card with a band at its top for the caption, arrows between the
// rows, in `width` x `height`.
platform::PixelImage LoopPicture(const std::vector<LoopRow>& rows, Rgba card, Rgba accent, int width, int height);

}  // namespace lumidell::packer
