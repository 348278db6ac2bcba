// Writing frames of the open ROM as PNG or BMP files, with the manifest of what each one is.
#include "edit/art_export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "edit/rom_map.h"
#include "gfx/framebuffer.h"
#include "io/crc32.h"
#include "io/export.h"
#include "io/png.h"
#include "io/whole_file.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

namespace {

// The palette slot a pixel of the frame is drawn with: an index beyond the
// palette's 97 slots draws as slot 0, transparent.
uint8_t DrawnSlot(int16_t index) {
    // Both ends are inclusive: 96 stays 96, while 97 and -1 become 0. The range test also keeps
    // the narrowing cast from wrapping a large index onto a valid slot.
    return index >= 0 && index <= 96 ? static_cast<uint8_t>(index) : 0;
}

// Visits the pixels in stored span order, so where spans overlap the later one has the last word.
// The picture box, the indices and the BMP drawing all go through here and so agree on which
// pixels a frame has. lastSpan is inclusive, and kMaxSpans bounds the walk when the stored value
// is larger.
template <typename Visit>
void EachPixel(const art& a, Visit visit) {
    for (int32_t s = 0; s <= a.lastSpan && s < kMaxSpans; s++) {
        const span& sp = a.spans[s];
        // xEnd is exclusive: xStart 10 and xEnd 13 visit x = 10, 11, 12 with pixels[0] to
        // pixels[2]. The second test stops the reading at kMaxSpanPixels, and a span with xEnd at
        // or before xStart gives nothing.
        for (int32_t x = sp.xStart; x < sp.xEnd && x - sp.xStart < kMaxSpanPixels; x++) {
            visit(x, sp.y, sp.pixels[x - sp.xStart]);
        }
    }
}

}  // namespace

// The box must come from PictureBoxOf for the same frame, since the bounds test below relies on
// it.
IndexedPicture FrameIndices(const art& a, const ArtPictureBox& box) {
    IndexedPicture pic;
    pic.width = box.width;
    pic.height = box.height;
    pic.indices.assign(static_cast<size_t>(box.width) * box.height, 0);
    EachPixel(a, [&](int32_t x, int32_t y, int16_t index) {
        int32_t px = x - box.left, py = y - box.top;
        // Only the far edges need a test: left and top lie at or before each pixel, so px and py
        // are never negative. What falls outside is transparent, because the box reaches to the
        // farthest drawn pixel.
        if (px < box.width && py < box.height) {
            pic.indices[static_cast<size_t>(py) * box.width + px] = DrawnSlot(index);
        }
    });
    return pic;
}

namespace {

// Drawn as the editor draws a frame at 1:1, placed by the box.
void DrawFrame(const art& a, const palette& pal, const ArtPictureBox& box, FrameBuffer& buf) {
    EachPixel(a, [&](int32_t x, int32_t y, int16_t index) {
        // The same rule as DrawnSlot, so the BMP and the PNG treat an index beyond the palette
        // alike.
        int16_t color = index >= 0 && index <= 96 ? pal.colors[index] : pal.colors[0];
        buf.SetPixel(x - box.left, y - box.top, c32to256(color));
    });
}

// Why listed frame f of group g cannot be read, or empty when it can.
std::string WhyNoFrame(int32_t g, int32_t f, int32_t length) {
    // Both exports ask this before InitArt, so that no frame is read from an offset outside the
    // file. A reason given here makes the frame skipped; it does not stop the export.
    const int32_t offset = pointers[g].entries[f];
    if (!NamesFrame(pointers[g], f)) return "the group's table holds no frame";
    if (!FrameOffsetInFile(offset, length)) {
        return "its offset " + std::to_string(offset) + " lies outside the file";
    }
    return "";
}

std::string Path(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace

// Takes two passes because the size is measured from the final left and top. With a header left of
// -10 and drawn pixels from x = -12 to 5, left becomes -12 and width 5 + 12 + 1 = 18. right and
// bottom stay as the header has them.
ArtPictureBox PictureBoxOf(const art& a) {
    ArtPictureBox box;
    box.left = a.left;
    box.top = a.top;
    box.right = a.right;
    box.bottom = a.bottom;
    // Transparent pixels count here too, although they do not widen the picture below;
    // FrameIndices depends on it.
    EachPixel(a, [&](int32_t x, int32_t y, int16_t) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
    });
    EachPixel(a, [&](int32_t x, int32_t y, int16_t index) {
        if (DrawnSlot(index) == 0) return;
        box.width = std::max(box.width, x - box.left + 1);
        box.height = std::max(box.height, y - box.top + 1);
    });
    return box;
}

std::string ArtFileName(int32_t group, int32_t frame, ArtFileFormat format) {
    char name[32];
    // The widths are minimums, so a larger number lengthens the name. Even two numbers of 11
    // characters make 29 with the rest, which fits the buffer with its end mark.
    std::snprintf(name, sizeof name, "g%02d-f%03d.%s", static_cast<int>(group),
                  static_cast<int>(frame), format == ArtFileFormat::kPng ? "png" : "bmp");
    return name;
}

// The name ends in png whatever format is requested, since a sheet is written only as an indexed
// PNG.
std::string SheetFileName(int32_t group) {
    char name[32];
    std::snprintf(name, sizeof name, "g%02d-sheet.png", static_cast<int>(group));
    return name;
}

std::string PictureTooLarge(const ArtPictureBox& box) {
    // The limit itself is allowed: 1024 x 1024 passes, 1025 x 1 does not.
    if (box.width <= kMaxArtPicture && box.height <= kMaxArtPicture) return "";
    return "the frame's picture would be " + std::to_string(box.width) + " x " +
           std::to_string(box.height) + " pixels, more than " + std::to_string(kMaxArtPicture) +
           " each way";
}

// crc32 has a meaning only when the result is ok: the PNG branch sets it before the file is
// written.
IoResult WriteArtFile(const char* path, const art& a, const palette& pal, ArtFileFormat format,
                      uint32_t& crc32) {
    ArtPictureBox box = PictureBoxOf(a);
    std::string tooLarge = PictureTooLarge(box);
    if (!tooLarge.empty()) return Refuse(tooLarge, IoKind::kTooLarge);
    std::vector<uint8_t> bytes;
    if (format == ArtFileFormat::kPng) {
        IoResult encoded = EncodeIndexedPng(FrameIndices(a, box), pal, bytes);
        if (!encoded.ok) return encoded;
        crc32 = Crc32(bytes.data(), bytes.size());
        return WriteWholeFile(path, bytes);
    }
    FrameBuffer buf;
    buf.Init(box.width, box.height);
    DrawFrame(a, pal, box, buf);
    IoResult written = BufToBitmap(path, buf);
    // Released before the result is looked at, so a failed write frees the buffer as well.
    buf.Delete();
    if (!written.ok) return written;
    // BufToBitmap writes straight to the file, so the bytes are read back to take their checksum.
    IoResult read = LoadWholeFile(path, bytes, SIZE_MAX);
    if (!read.ok) return read;
    crc32 = Crc32(bytes.data(), bytes.size());
    return {};
}

namespace {

using WrittenFiles = std::map<std::pair<int32_t, int32_t>, ManifestEntry>;

// Writes or lists frame f of group g; failed only when a file cannot be
// written. Files are known by frame offset and palette offset.
IoResult ExportFrame(const ExportRequest& request, int32_t g, int32_t f, int32_t length, art& frame,
                     WrittenFiles& written, ExportOutcome& outcome) {
    int32_t offset = pointers[g].entries[f];
    std::string who = "frame " + std::to_string(f) + " of group " + std::to_string(g);
    // The palette is part of the key because it is part of the file: one frame listed in two
    // groups with different palettes gives two files, with the same palette one.
    auto key = std::make_pair(offset, palettes[g].offset);
    auto done = written.find(key);
    if (done != written.end()) {
        // The copy keeps the file name, offset, box and checksum of the first writing; only the
        // place in the tables differs. filesWritten stays as it is.
        ManifestEntry e = done->second;
        e.group = g;
        e.frame = f;
        outcome.manifest.entries.push_back(e);
        return {};
    }
    const std::string missing = WhyNoFrame(g, f, length);
    if (!missing.empty()) {
        outcome.skipped.push_back(who + ": " + missing);
        return {};
    }
    InitArt(frame, offset);
    ArtPictureBox box = PictureBoxOf(frame);
    std::string tooLarge = PictureTooLarge(box);
    if (!tooLarge.empty()) {
        outcome.skipped.push_back(who + ": " + tooLarge);
        return {};
    }
    ManifestEntry e;
    e.group = g;
    e.frame = f;
    e.file = ArtFileName(g, f, request.format);
    e.offset = offset;
    e.left = box.left;
    e.top = box.top;
    e.right = box.right;
    e.bottom = box.bottom;
    std::string path = Path(request.dir, e.file);
    IoResult r = WriteArtFile(path.c_str(), frame, palettes[g], request.format, e.crc32);
    if (!r.ok) return FailedWhile(path + ": ", r);
    // Recorded only once the file is there, so a later entry cannot be listed against a file that
    // was never written.
    written[key] = e;
    outcome.manifest.entries.push_back(e);
    outcome.filesWritten++;
    return {};
}

// The frames of one group gathered for its sheet, each distinct frame once.
struct Sheet {
    std::vector<ManifestEntry> entries;  // every listed frame, cells still to come
    std::vector<IndexedPicture> pictures;
    // An index into pictures, kept in step with entries: frames A, B, A give three entries, two
    // pictures and pictureOf 0, 1, 0.
    std::vector<size_t> pictureOf;  // for each entry
};

// The grid: cells as large as the largest picture, kSheetColumns a row.
IndexedPicture LayOutSheet(Sheet& sheet) {
    // Needs at least one picture, or columns would be 0 and the divisions below would fail;
    // WriteSheet returns early for an empty sheet.
    int32_t cellWidth = 1, cellHeight = 1;
    for (const IndexedPicture& p : sheet.pictures) {
        cellWidth = std::max(cellWidth, p.width);
        cellHeight = std::max(cellHeight, p.height);
    }
    const int32_t count = static_cast<int32_t>(sheet.pictures.size());
    const int32_t columns = std::min(count, kSheetColumns);
    IndexedPicture grid;
    grid.width = columns * cellWidth;
    // Rounds the row count up: 10 pictures in 8 columns make (10 + 7) / 8 = 2 rows. The division
    // must come before the multiplication by cellHeight.
    grid.height = (count + columns - 1) / columns * cellHeight;
    grid.indices.assign(static_cast<size_t>(grid.width) * grid.height, 0);
    std::vector<uint32_t> crcs;
    for (int32_t k = 0; k < count; k++) {
        const IndexedPicture& p = sheet.pictures[k];
        // With 8 columns, picture 9 goes to column 9 % 8 = 1 and row 9 / 8 = 1, both counted from
        // 0.
        const int32_t x0 = k % columns * cellWidth, y0 = k / columns * cellHeight;
        // Each cell is built by itself so that its checksum covers the picture and its padding of
        // zeros. For a sheet the manifest's crc32 is thus that of the cell's indices, not of the
        // file.
        std::vector<uint8_t> cell(static_cast<size_t>(cellWidth) * cellHeight, 0);
        for (int32_t y = 0; y < p.height; y++) {
            for (int32_t x = 0; x < p.width; x++) {
                cell[static_cast<size_t>(y) * cellWidth + x] = p.indices[y * p.width + x];
            }
        }
        for (int32_t y = 0; y < cellHeight; y++) {
            std::copy_n(&cell[static_cast<size_t>(y) * cellWidth], cellWidth,
                        &grid.indices[static_cast<size_t>(y0 + y) * grid.width + x0]);
        }
        crcs.push_back(Crc32(cell.data(), cell.size()));
    }
    // Entries that share a picture get the same cell and the same checksum.
    for (size_t i = 0; i < sheet.entries.size(); i++) {
        ManifestEntry& e = sheet.entries[i];
        const int32_t k = static_cast<int32_t>(sheet.pictureOf[i]);
        e.cellX = k % columns * cellWidth;
        e.cellY = k / columns * cellHeight;
        e.cellWidth = cellWidth;
        e.cellHeight = cellHeight;
        e.crc32 = crcs[k];
    }
    return grid;
}

// Writes the group's sheet and lists its frames; nothing for a group of
// no exportable frame.
IoResult WriteSheet(const ExportRequest& request, int32_t g, Sheet& sheet, ExportOutcome& outcome) {
    if (sheet.pictures.empty()) return {};
    IndexedPicture grid = LayOutSheet(sheet);
    // A sheet the import could not read back is not written.
    if (static_cast<int64_t>(grid.width) * grid.height > kMaxPngPixels) {
        outcome.skipped.push_back("group " + std::to_string(g) + ": its sheet would be " +
                                  std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                                  " pixels, more than " + std::to_string(kMaxPngPixels) +
                                  " in all");
        sheet = Sheet{};
        return {};
    }
    std::vector<uint8_t> bytes;
    const std::string path = Path(request.dir, SheetFileName(g));
    IoResult r = EncodeIndexedPng(grid, palettes[g], bytes);
    if (r.ok) r = WriteWholeFile(path.c_str(), bytes);
    if (!r.ok) return FailedWhile(path + ": ", r);
    // The entries join the manifest only after the sheet is written.
    for (const ManifestEntry& e : sheet.entries) outcome.manifest.entries.push_back(e);
    outcome.filesWritten++;
    // One Sheet serves all groups in turn, so it must be emptied here; otherwise the next group
    // would inherit these entries and pictures.
    sheet = Sheet{};
    return {};
}

// Takes wanted frame i into the sheet of its group, and writes the sheet
// after the group's last frame.
IoResult SheetFrame(const ExportRequest& request,
                    const std::vector<std::pair<int32_t, int32_t>>& wanted, size_t i,
                    int32_t length, art& frame, Sheet& sheet, ExportOutcome& outcome) {
    const int32_t g = wanted[i].first, f = wanted[i].second;
    const int32_t offset = pointers[g].entries[f];
    // Relies on wanted holding the frames of a group side by side, as ExportArt builds it.
    const bool lastOfGroup = i + 1 == wanted.size() || wanted[i + 1].first != g;
    // Each way out that is not a failure must go through finish: if the group's last frame is
    // skipped or a repeat, the sheet of the frames before it still has to be written.
    auto finish = [&]() {
        return lastOfGroup ? WriteSheet(request, g, sheet, outcome) : IoResult{};
    };
    for (size_t k = 0; k < sheet.entries.size(); k++) {
        // The offset alone identifies a repeat here, because a sheet holds one group and so one
        // palette.
        if (sheet.entries[k].offset != offset) continue;
        ManifestEntry e = sheet.entries[k];
        e.frame = f;
        sheet.entries.push_back(e);
        sheet.pictureOf.push_back(sheet.pictureOf[k]);
        return finish();
    }
    const std::string who = "frame " + std::to_string(f) + " of group " + std::to_string(g);
    const std::string missing = WhyNoFrame(g, f, length);
    if (!missing.empty()) {
        outcome.skipped.push_back(who + ": " + missing);
        return finish();
    }
    InitArt(frame, offset);
    const ArtPictureBox box = PictureBoxOf(frame);
    const std::string tooLarge = PictureTooLarge(box);
    if (!tooLarge.empty()) {
        outcome.skipped.push_back(who + ": " + tooLarge);
        return finish();
    }
    ManifestEntry e;
    e.group = g;
    e.frame = f;
    e.file = SheetFileName(g);
    e.offset = offset;
    e.left = box.left;
    e.top = box.top;
    e.right = box.right;
    e.bottom = box.bottom;
    sheet.entries.push_back(e);
    // The size before the push is the index the new picture is about to get, so this line must
    // stay ahead of the next.
    sheet.pictureOf.push_back(sheet.pictures.size());
    sheet.pictures.push_back(FrameIndices(frame, box));
    return finish();
}

// Every file the export may write, checked before the first is written;
// forced, those it may not are made writable, since Windows will not
// rename over a read-only file.
IoResult MayReplaceAll(const ExportRequest& request,
                       const std::vector<std::pair<int32_t, int32_t>>& wanted) {
    // The names cover frames that may later be skipped or listed under another entry's file, so a
    // protected file of such a name also stops an unforced export.
    std::vector<std::string> names = {"manifest.json"};
    for (const auto& gf : wanted) {
        names.push_back(request.sheet ? SheetFileName(gf.first)
                                      : ArtFileName(gf.first, gf.second, request.format));
    }
    for (const std::string& name : names) {
        const std::string path = Path(request.dir, name);
        IoResult r = MayReplaceFile(path.c_str());
        if (r.ok) continue;
        if (!request.force) {
            r.reason += "; nothing was written (--force replaces it)";
            return FailedWhile(name + ": ", r);
        }
        // A failed change of permissions is not reported here; the write of that file meets it
        // later.
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    return {};
}

}  // namespace

ExportOutcome ExportArt(const ExportRequest& request,
                        const std::function<void(int32_t, int32_t)>& progress) {
    ExportOutcome outcome;
    outcome.manifest.format = request.format == ArtFileFormat::kPng ? "png" : "bmp";
    std::error_code made;
    std::filesystem::create_directories(request.dir, made);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (made) {
        return FailedWhile<ExportOutcome>(request.dir + ": ",
                                          FilesystemFailed(made, "the folder could not be made"));
    }

    std::vector<std::pair<int32_t, int32_t>> wanted;
    for (int32_t g = 0; g < 80; g++) {
        if (request.group >= 0 && g != request.group) continue;
        int32_t listed = ListedEntryCount(pointers[g]);
        for (int32_t f = 0; f < listed; f++) {
            // A requested frame beyond the listed ones matches nothing; the export then succeeds
            // with a manifest of no entries.
            if (request.frame < 0 || f == request.frame) wanted.push_back({g, f});
        }
    }
    IoResult replaceable = MayReplaceAll(request, wanted);
    if (!replaceable.ok) return FailedWhile<ExportOutcome>("", replaceable);
    int32_t length = lof();
    WrittenFiles written;
    Sheet sheet;
    // One art object is reused for all frames, so whatever is needed from a frame must be taken
    // before the next InitArt.
    std::unique_ptr<art> frame(new art);
    for (size_t i = 0; i < wanted.size(); i++) {
        IoResult r = request.sheet ? SheetFrame(request, wanted, i, length, *frame, sheet, outcome)
                                   : ExportFrame(request, wanted[i].first, wanted[i].second, length,
                                                 *frame, written, outcome);
        // Files already written stay in the folder, but this run writes no manifest for them.
        if (!r.ok) return FailedWhile<ExportOutcome>("", r);
        if (progress) progress(static_cast<int32_t>(i + 1), static_cast<int32_t>(wanted.size()));
    }
    // Written last, since its entries and checksums are known only once the pictures have been
    // written.
    std::string json = ManifestToJson(outcome.manifest);
    std::string path = Path(request.dir, "manifest.json");
    IoResult r = WriteWholeFile(path.c_str(), std::vector<uint8_t>(json.begin(), json.end()));
    if (!r.ok) return FailedWhile<ExportOutcome>(path + ": ", r);
    return outcome;
}
