// The tools' pixel work over a magnified picture: fill, replace, lines, boxes, flip, pick.
#pragma once
// The artist's tools over a picture held as art pixels in a FrameBuffer:
// at magnification mag, art pixel (x, y) is the mag x mag block whose
// top-left corner is (x * mag, y * mag), clipped at the buffer's edges, and
// its colour is that corner's. Positions are art pixels of the whole
// buffer; what the canvas shows starts at a view offset, which the caller
// adds before calling.
#include <cstdint>
#include <vector>

#include "edit/stroke.h"
#include "gfx/framebuffer.h"

// Art pixels of buf at mag, counting the clipped ones at the edges.
int32_t ArtColumns(const FrameBuffer& buf, int mag);
int32_t ArtRows(const FrameBuffer& buf, int mag);

// The colour of art pixel at (0x00BBGGRR); -1 outside the picture.
int32_t ArtPixelColor(const FrameBuffer& buf, int mag, ArtPoint at);

// Where a pointer lies over the canvas's image: px, py in pixels from the
// image's top-left pixel, the view starting at art pixel view. inside is
// false over the frame around the image and beyond.
struct CanvasSpot {
    bool inside = false;
    ArtPoint art;  // the art pixel under the pointer, view included
};
CanvasSpot SpotOnImage(int32_t px, int32_t py, int32_t imageWidth, int32_t imageHeight, int mag,
                       ArtPoint view);

// Paints art pixel p, drawn with its corner at ((p - origin) * mag). With
// keepGrid the block's first row and column stay as they are, where a
// canvas shows its grid lines.
void PaintArtPixel(FrameBuffer& buf, int mag, ArtPoint origin, ArtPoint p, uint32_t color,
                   bool keepGrid = false);

// Gives the 4-connected art pixels of at's colour, at included, the colour
// color. False, changing nothing, when at lies outside or already has it.
bool FillArea(FrameBuffer& buf, int mag, ArtPoint at, uint32_t color);
// Gives every art pixel of at's colour the colour color; false as FillArea.
bool ReplaceColor(FrameBuffer& buf, int mag, ArtPoint at, uint32_t color);

enum class ShapeKind { kLine, kBox, kFilledBox };
// A line from one end to the other, or the box with the two as corners.
struct ArtShape {
    ShapeKind kind = ShapeKind::kLine;
    ArtPoint from, to;
};
// to moved onto the nearest line through from at a multiple of 45 degrees.
ArtPoint SnapTo45(ArtPoint from, ArtPoint to);
// The art pixels of a line or a box outline, each once; a filled box is
// not listed (DrawShape fills it by rows).
std::vector<ArtPoint> ShapeOutline(const ArtShape& shape);
// The box of art pixels the shape covers, right and bottom exclusive.
PixelRect ShapeBounds(const ArtShape& shape);
// Draws the shape as PaintArtPixel draws each of its art pixels.
void DrawShape(FrameBuffer& buf, int mag, ArtPoint origin, const ArtShape& shape, uint32_t color,
               bool keepGrid = false);

// The box of art pixels that are not transparent (pcolor); empty when all are.
PixelRect OpaqueBounds(const FrameBuffer& buf, int mag);
// Mirrors the art pixels inside the opaque box, left to right
// (horizontal) or top to bottom, so the sprite turns in place. False when
// nothing changes (no opaque pixel).
bool FlipArt(FrameBuffer& buf, int mag, bool horizontal);
