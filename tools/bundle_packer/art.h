#pragma once
// The packer's pictures: items, furniture standing in its room in three looks,
// the empty place's mark, room backdrops in each room's palette, and the avatars.

#include <string>

#include "platform/render/pixel_image.h"
#include "tools/bundle_packer/paint.h"

namespace lumidell::packer {

// How a piece stands in its room: hung on the back wall, against the back wall, or out on the
// floor. Pieces on the floor and against the wall cast a contact shadow below them.
enum class Stand { Wall, Back, Floor };

// One look of a piece: style 1 is the picture as it is, styles 2 and 3 recolour it in their
// tints (painted, and a deep velvet with gilded highlights). A style drawn from a picture of
// its own keeps that picture's colours.
struct Look {
  int style = 1;
  Rgba tint;
  bool ownPicture = false;
};

// The piece in a transparent square of `size`, base down (or centred when hung), no frame.
platform::PixelImage Piece(const platform::PixelImage& picture, Look look, Stand stand, int size);
// The empty place: a dashed ring where the piece will stand and a pale ghost of it.
platform::PixelImage PlaceHereMark(const platform::PixelImage& picture, Stand stand, int size);

// A house's way of building its rooms; the palette gives each room its own colours.
enum class HouseStyle { Cottage, Manor };
struct RoomPalette {
  Rgba wall, floor, rug, window;
};
platform::PixelImage RoomBackdrop(const RoomPalette& palette, HouseStyle style, int width, int height);
// The room's avatar: its backdrop, shrunk, in a rounded frame, with the room's picture.
platform::PixelImage RoomAvatar(const platform::PixelImage& backdrop, const RoomPalette& palette,
                                const platform::PixelImage& picture, int size);
platform::PixelImage HouseAvatar(Rgba tint, const platform::PixelImage& picture, int size);
// An item: its picture with a soft shadow; the board stands it on a tile in the item's tint.
platform::PixelImage ItemIcon(const platform::PixelImage& picture, int size);
// A sealed carton for the board: a closed, taped box with a seal, in one of three woods.
platform::PixelImage SealedCarton(Rgba wood, int size);

// Box-filtered shrink (or bilinear growth) to the given size.
platform::PixelImage Resize(const platform::PixelImage& picture, int width, int height);
// Mean colour distance (0..1 per channel, alpha-weighted) of two equal-sized pictures.
double Difference(const platform::PixelImage& a, const platform::PixelImage& b);

}  // namespace lumidell::packer
