#pragma once
// The tutorials' pictures: the highlight's hole and ring, the hand, the speakers' portraits and
// the pictures of the game's loop.

#include <string>
#include <vector>

#include "platform/render/pixel_image.h"
#include "tools/bundle_packer/paint.h"

namespace lumidell::packer {

// A square of the dim colour with a round window cut out of it, soft at the edge: the overlay
// lays the same dim around it, so the window is all that shows of the scene.
platform::PixelImage TutorialHole(int size, Rgba dim);
// A glowing ring that sits on the window's edge.
platform::PixelImage TutorialRing(int size, Rgba ring);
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
