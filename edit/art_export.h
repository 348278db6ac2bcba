// The export of the ROM's frames as picture files: each frame's picture box, files, manifest.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/manifest.h"
#include "io/png.h"
#include "rom/io_result.h"
#include "rom/quillox_art.h"
#include "rom/quillox_palette.h"

// Frames of the open ROM written out as files, one per frame, with the
// manifest that says what each file is.

enum class ArtFileFormat { kPng, kBmp };

// The place of a frame's pixels in its picture: art pixel (x, y) is picture
// pixel (x - left, y - top). left and top are the header's, moved out to
// cover any pixel that lies beyond them; the picture runs to the farthest
// pixel that is not transparent (1 x 1 when there is none), as the editor's
// exports do.
struct ArtPictureBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 1, height = 1;
};
ArtPictureBox PictureBoxOf(const art& a);

// The largest picture a frame is exported as, in either direction.
constexpr int32_t kMaxArtPicture = 1024;
// Why a frame with this box is not exported, or empty when it can be.
std::string PictureTooLarge(const ArtPictureBox& box);

// Writes the frame as a file: an indexed PNG of the frame's own indices,
// each pixel the one the editor draws there (a later span over an earlier
// one), with palette slots 0..15, or up to the highest slot used when that
// is above 15; or a 24-bit BMP as the editor writes it; crc32 is that
// of the file written. Refused when the picture would be larger than
// kMaxArtPicture.
IoResult WriteArtFile(const char* path, const art& a, const palette& pal, ArtFileFormat format,
                      uint32_t& crc32);

// "g07-f003.png"
std::string ArtFileName(int32_t group, int32_t frame, ArtFileFormat format);
// "g07-sheet.png"
std::string SheetFileName(int32_t group);

// The pixels of the frame as the PNG export writes them: each the palette
// index the editor draws there (a later span over an earlier one), 0 where
// nothing is drawn and for an index beyond the palette's 97 slots.
IndexedPicture FrameIndices(const art& a, const ArtPictureBox& box);

// Frames of a sheet side by side: at most this many cells in a row.
constexpr int32_t kSheetColumns = 8;

struct ExportRequest {
    std::string dir;  // created when missing
    ArtFileFormat format = ArtFileFormat::kPng;
    int32_t group = -1;  // -1: every group
    int32_t frame = -1;  // -1: every listed frame of the group
    bool force = false;  // replace files the user may not write
    // Each group's frames into one PNG, a grid of cells the size of the
    // largest frame's picture, in the order of the group's list.
    bool sheet = false;
};

struct ExportOutcome : IoResult {
    Manifest manifest;
    int32_t filesWritten = 0;
    // Listed frames that were not written, each with the reason.
    std::vector<std::string> skipped;
};

// Writes every requested frame of the open ROM into dir, and dir/manifest.json.
// Unless forced, nothing is written when a file of one of those names is
// there and may not be replaced.
// A frame that several entries list, drawn with the same palette, is
// written once and listed for each. Fails, with the file and the cause,
// when a file cannot be written; frames that cannot be read are skipped.
// progress(done, total) is called after each listed frame.
ExportOutcome ExportArt(const ExportRequest& request,
                        const std::function<void(int32_t, int32_t)>& progress);
