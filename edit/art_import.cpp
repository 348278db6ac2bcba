// Putting picture files back into frames of the open ROM, checking every place before writing.
#include "edit/art_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

#include "edit/art_export.h"
#include "edit/placement.h"
#include "edit/rom_guard.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "gfx/opaque.h"
#include "io/crc32.h"
#include "io/import.h"
#include "io/picture_size.h"
#include "io/png.h"
#include "io/reduce.h"
#include "rom/misc_funcs.h"
#include "rom/quillox_pointer.h"
#include "rom/rom_file.h"

namespace {

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string Who(RomPartRef ref) {
    return "frame " + std::to_string(ref.entry) + " of group " + std::to_string(ref.group);
}

std::string Hex(int64_t offset) {
    return HexText(offset, 6);
}

// The part of the picture that holds the frame, as a portion of the
// bitmap import: the whole picture, or the frame's cell of a sheet.
struct Portion {
    int32_t top = 0, left = 0, bottom = kBitmapWholePicture, right = 0;
};

Portion PortionOf(const ArtImport& imp) {
    Portion p;
    if (imp.cellWidth <= 0) return p;
    p.top = imp.cellY;
    p.left = imp.cellX;
    p.bottom = imp.cellY + imp.cellHeight;
    p.right = imp.cellX + imp.cellWidth;
    return p;
}

IoResult TooLarge(int64_t width, int64_t height) {
    if (width <= kMaxArtPicture && height <= kMaxArtPicture) return {};
    return Refuse("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, more than " + std::to_string(kMaxArtPicture) + " each way",
                  IoKind::kTooLarge);
}

// Draws the picture into buf with the editor's import of its kind.
IoResult DrawPicture(const ArtImport& imp, FrameBuffer& buf, palette& pal, bool takePalette) {
    int64_t width = imp.cellWidth, height = imp.cellHeight;
    if (imp.cellWidth <= 0) {
        // The size from the header first, so the buffer holds all of the picture.
        IoResult sized = PictureFileSize(imp.path.c_str(), width, height);
        if (!sized.ok) return sized;
    }
    IoResult large = TooLarge(width, height);
    if (!large.ok) return large;
    buf.Init(static_cast<int>(std::max<int64_t>(width, 1)),
             static_cast<int>(std::max<int64_t>(height, 1)));
    const int32_t flags = takePalette ? kBitmapPaletteFlag : 0;
    const Portion p = PortionOf(imp);
    const char* path = imp.path.c_str();
    if (IsPngFile(path))
        return PngToBuf(path, buf, pal, flags, p.top, p.left, p.bottom, p.right, 1);
    return BitmapToBuf(path, buf, pal, flags, p.top, p.left, p.bottom, p.right, 1);
}

constexpr const char* kTooManySpans =
    "the picture has a row of more than 500 pixels or needs 500 spans";

// Moves every span of a by (dx, dy).
void MoveSpans(art& a, int32_t dx, int32_t dy) {
    for (int32_t s = 0; s <= a.lastSpan && s < kMaxSpans; s++) {
        span& sp = a.spans[s];
        sp.xStart = static_cast<int16_t>(sp.xStart + dx);
        sp.xEnd = static_cast<int16_t>(sp.xEnd + dx);
        sp.y = static_cast<int16_t>(sp.y + dy);
    }
}

// The picture drawn and captured at 1:1 into a, placed as imp says: an
// exported picture's top-left pixel at the art pixel it names, any other
// picture as the editor places an import, from the corner the canvas shows
// the frame stored there from.
IoResult CaptureUnmagnified(const ArtImport& imp, palette& pal, bool takePalette, art& a) {
    const RomPartRef first = imp.entries.front();
    FrameBuffer buf;
    IoResult drawn = DrawPicture(imp, buf, pal, takePalette);
    if (!drawn.ok) {
        buf.Delete();
        return drawn;
    }
    InitArt(a, pointers[first.group].entries[first.entry]);
    const OpaqueReach reach = FarthestOpaque(buf, 1);
    const int32_t maxX = static_cast<int32_t>(reach.maxX), maxY = static_cast<int32_t>(reach.maxY);
    // An exported picture is captured from art pixel (0, 0) at the buffer's
    // corner and then moved.
    if (imp.fromExport) a.left = a.right = a.top = a.bottom = 0;
    const bool fits = BufToArt(a, pal, buf, 1);
    buf.Delete();
    if (!fits) return Refuse(kTooManySpans, IoKind::kTooLarge);
    DropCaptureTail(a);
    if (!imp.fromExport) return {};
    MoveSpans(a, imp.left, imp.top);
    a.left = static_cast<int16_t>(imp.left);
    a.top = static_cast<int16_t>(imp.top);
    a.right = static_cast<int16_t>(std::max(imp.left + maxX, imp.right));
    a.bottom = static_cast<int16_t>(std::max(imp.top + maxY, imp.bottom));
    return {};
}

// The opaque pixels of a picture: the rows and columns they span, from its
// top-left pixel.
struct PictureReach {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
};

// Where the picture's top-left pixel lies in art coordinates, and the
// header's box, as the capture of the picture sets them: an exported
// picture where its manifest says, any other where the canvas shows the
// frame's corner, the box grown to enclose its pixels.
void PlacePicture(const ArtImport& imp, const PictureReach& reach, art& a, int32_t& originX,
                  int32_t& originY) {
    if (imp.fromExport) {
        originX = imp.left;
        originY = imp.top;
        a.left = static_cast<int16_t>(imp.left);
        a.top = static_cast<int16_t>(imp.top);
        a.right = static_cast<int16_t>(std::max<int32_t>(imp.left + reach.maxX, imp.right));
        a.bottom = static_cast<int16_t>(std::max<int32_t>(imp.top + reach.maxY, imp.bottom));
        return;
    }
    const ArtOrigin origin = RenderOrigin(a);
    originX = static_cast<int32_t>(-origin.x);
    originY = static_cast<int32_t>(-origin.y);
    if (!reach.any) return;
    a.left = static_cast<int16_t>(std::min<int32_t>(a.left, originX + reach.minX));
    a.top = static_cast<int16_t>(std::min<int32_t>(a.top, originY + reach.minY));
    a.right = static_cast<int16_t>(std::max<int32_t>(a.right, originX + reach.maxX));
    a.bottom = static_cast<int16_t>(std::max<int32_t>(a.bottom, originY + reach.maxY));
}

// The indices of the area, rows from the top; clear entries are 0.
IoResult AreaIndices(const PngPicture& pic, const ImportArea& area, std::vector<uint8_t>& out) {
    out.clear();
    for (int64_t y = area.top; y < area.bottom; y++) {
        for (int64_t x = area.left; x < area.right; x++) {
            const uint8_t entry = pic.indices[static_cast<size_t>(y * pic.rgb.width + x)];
            if (pic.clearEntries[entry]) {
                out.push_back(0);
                continue;
            }
            if (entry > 96) {
                return Refuse("a pixel uses palette entry " + std::to_string(entry) +
                              "; a frame's pixels name palette slots 0 to 96");
            }
            out.push_back(entry);
        }
    }
    return {};
}

// The spans of the indices, one per run of non-zero indices, rows from the
// top and runs from the left, the picture's top-left pixel at (originX,
// originY).
bool BuildSpans(const std::vector<uint8_t>& indices, int64_t width, int32_t maxX, int32_t maxY,
                int32_t originX, int32_t originY, art& a) {
    std::fill(std::begin(a.spans), std::end(a.spans), span{});
    int32_t n = 0;
    for (int32_t y = 0; y <= maxY; y++) {
        int32_t count = 0;
        for (int32_t x = 0; x <= maxX + 1; x++) {
            const uint8_t index = x <= maxX ? indices[static_cast<size_t>(y * width + x)] : 0;
            if (index != 0) {
                if (count == kMaxSpanPixels || n >= kMaxSpans - 1) return false;
                a.spans[n].pixels[count++] = index;
                continue;
            }
            if (count == 0) continue;
            a.spans[n].xStart = static_cast<int16_t>(originX + x - count);
            a.spans[n].xEnd = static_cast<int16_t>(originX + x);
            a.spans[n].y = static_cast<int16_t>(originY + y);
            n++;
            count = 0;
        }
    }
    a.lastSpan = static_cast<int16_t>(n > 0 ? n - 1 : 0);
    return true;
}

// An indexed PNG read straight into a, every pixel keeping its entry as
// its palette index; with takePalette entries 1..15 become slots 1..15.
IoResult IndexedArt(const ArtImport& imp, const PngPicture& pic, palette& pal, bool takePalette,
                    art& a) {
    const Portion p = PortionOf(imp);
    ImportArea area;
    IoResult r =
        ChooseImportArea(pic.rgb.width, pic.rgb.height, p.top, p.left, p.bottom, p.right, area);
    if (!r.ok) return r;
    r = TooLarge(area.Width(), area.Height());
    if (!r.ok) return r;
    std::vector<uint8_t> indices;
    r = AreaIndices(pic, area, indices);
    if (!r.ok) return r;
    if (takePalette) {
        for (size_t e = 1; e < pic.entries.size() && e < 16; e++) {
            pal.colors[e] = c256to32(pic.entries[e]);
        }
    }
    PictureReach reach;
    for (int32_t y = 0; y < area.Height(); y++) {
        for (int32_t x = 0; x < area.Width(); x++) {
            if (indices[static_cast<size_t>(y * area.Width() + x)] == 0) continue;
            reach.minX = reach.any ? std::min(reach.minX, x) : x;
            reach.minY = reach.any ? std::min(reach.minY, y) : y;
            reach.maxX = std::max(reach.maxX, x);
            reach.maxY = std::max(reach.maxY, y);
            reach.any = true;
        }
    }
    const RomPartRef first = imp.entries.front();
    InitArt(a, pointers[first.group].entries[first.entry]);
    int32_t originX = 0, originY = 0;
    PlacePicture(imp, reach, a, originX, originY);
    if (!BuildSpans(indices, area.Width(), reach.maxX, reach.maxY, originX, originY, a))
        return Refuse(kTooManySpans, IoKind::kTooLarge);
    return {};
}

// The picture drawn at 1:1 and captured as the editor's save captures it.
IoResult CapturedArt(const ArtImport& imp, palette& pal, bool takePalette, art& a) {
    return CaptureUnmagnified(imp, pal, takePalette, a);
}

// The picture as the frame a save would store, in a; pal becomes the
// palette it was reduced to. An indexed PNG keeps its indices; any other
// picture goes through the colours, as the editor's import does.
IoResult CaptureArt(const ArtImport& imp, palette& pal, bool takePalette, art& a) {
    pal = palettes[imp.entries.front().group];
    PngPicture pic;
    if (IsPngFile(imp.path.c_str())) {
        IoResult read = ReadPng(imp.path.c_str(), pic);
        if (!read.ok) return read;
    }
    IoResult captured = pic.indexed ? IndexedArt(imp, pic, pal, takePalette, a)
                                    : CapturedArt(imp, pal, takePalette, a);
    if (!captured.ok) return captured;
    if (const char* why = CheckArtStorable(a)) return Refuse(why, IoKind::kRefused);
    return {};
}

// What the first pass decides for one import, kept at the same index. The second pass writes to
// target and compares size with a new capture.
struct Planned {
    int32_t target = 0;
    int32_t size = 0;
};

// Where the picture goes and what stands against it there; end is the
// file's length as the earlier pictures of this run leave it.
void PlacePicture(const ArtImport& imp, const art& a, const ImportOptions& options,
                  const RomMap& map, int64_t& end, Planned& plan,
                  std::vector<std::string>& problems) {
    const RomPartRef first = imp.entries.front();
    const int32_t current = pointers[first.group].entries[first.entry];
    const std::string file = NameOf(imp.path) + ": ";
    plan.size = StoredArtSize(a);
    switch (options.place) {
        case ArtPlace::kEnd:
            plan.target = static_cast<int32_t>(end);
            break;
        case ArtPlace::kInPlace:
            plan.target = current;
            break;
        case ArtPlace::kOffset:
            plan.target = options.offset;
            break;
    }
    if (imp.exportedOffset >= 0 && imp.exportedOffset != current) {
        problems.push_back(file + Who(first) + " lies at " + Hex(current) + ", not at " +
                           Hex(imp.exportedOffset) + " as when it was exported");
    }
    if (plan.target < 0 || plan.target > INT32_MAX - plan.size) {
        problems.push_back(file + "the frame cannot be stored at " + Hex(plan.target));
        return;
    }
    const Placement placement = CheckPlacement(map, plan.target, plan.size, first, end);
    if (!placement.hits.empty()) {
        problems.push_back(file + "at " + Hex(plan.target) + " the frame would overwrite " +
                           DescribeHits(placement.hits));
    } else if (placement.spill > 0) {
        problems.push_back(file + "the frame takes " + std::to_string(placement.spill) +
                           " bytes more than the one stored at " + Hex(current) +
                           " and would overwrite the bytes behind it");
    }
    if (GrowsTooMuch(placement)) {
        problems.push_back(file + "at " + Hex(plan.target) + " the frame would grow the ROM from " +
                           std::to_string(placement.fromLength) + " to " +
                           std::to_string(placement.toLength) + " bytes");
    }
    end = std::max<int64_t>(end, placement.toLength);
}

// Points the entry at offset, in the file and in every group's record that
// reads the same table.
IoResult PointEntry(RomPartRef ref, int32_t offset) {
    pointer& table = pointers[ref.group];
    table.entries[ref.entry] = offset;
    IoResult written = WritePointer(table, ref.entry);
    // A write told as failed may have reached the file all the same: the
    // entry is read back and the message says where it points.
    if (!written.ok) {
        ReadPointerEntry(table, ref.entry);
        return Refuse(
            written.reason + "; " + Who(ref) + " now points at " + Hex(table.entries[ref.entry]),
            written.kind);
    }
    for (pointer& other : pointers) {
        if (other.address == table.address) other.entries[ref.entry] = offset;
    }
    return {};
}

IoResult StorePicture(const ArtImport& imp, const ImportOptions& options, const Planned& plan,
                      art& a, std::string& line) {
    palette pal;
    IoResult captured = CaptureArt(imp, pal, options.takePalette, a);
    if (!captured.ok) return Refuse(NameOf(imp.path) + ": " + captured.reason, captured.kind);
    // The checks were made on the first reading of the picture.
    if (StoredArtSize(a) != plan.size) {
        return Refuse(NameOf(imp.path) + ": the picture changed while it was being stored",
                      IoKind::kRefused);
    }
    IoResult r = WriteArt(a, plan.target);
    if (!r.ok) return Refuse("the frame could not be written: " + r.reason, r.kind);
    for (const RomPartRef& ref : imp.entries) {
        r = PointEntry(ref, plan.target);
        if (!r.ok) return Refuse("the pointer table could not be written: " + r.reason, r.kind);
    }
    if (options.takePalette) {
        const RomPartRef first = imp.entries.front();
        pal.colors[0] = palettes[first.group].colors[0];
        palettes[first.group] = pal;
        r = WritePalette(palettes[first.group]);
        if (!r.ok) return Refuse("the palette could not be written: " + r.reason, r.kind);
    }
    line = NameOf(imp.path) + ": " + Who(imp.entries.front());
    if (imp.entries.size() > 1) {
        const size_t more = imp.entries.size() - 1;
        line += " and " + std::to_string(more) + (more == 1 ? " more entry" : " more entries");
    }
    line += " stored at " + Hex(plan.target) + ", " + std::to_string(plan.size) + " bytes";
    return {};
}

}  // namespace

ImportOutcome ImportArt(const std::string& romPath, const std::vector<ArtImport>& imports,
                        const ImportOptions& options,
                        const std::function<void(int32_t, int32_t)>& progress) {
    ImportOutcome outcome;
    RomFileState file;
    WatchRomFile(file, romPath);
    RomMap map;
    BuildRomMap(map, pointers, palettes);
    std::unique_ptr<art> a(new art);
    std::vector<Planned> plans(imports.size());
    int64_t end = file.length;
    // A picture that cannot be stored stops the run even when forced.
    bool unreadable = false;
    for (size_t i = 0; i < imports.size(); i++) {
        palette pal;
        IoResult captured = CaptureArt(imports[i], pal, options.takePalette, *a);
        if (!captured.ok) {
            outcome.problems.push_back(NameOf(imports[i].path) + ": " + captured.reason);
            unreadable = true;
            continue;
        }
        PlacePicture(imports[i], *a, options, map, end, plans[i], outcome.problems);
    }
    if (unreadable || (!outcome.problems.empty() && !options.force)) {
        ImportOutcome refused = Refuse<ImportOutcome>("nothing was written", IoKind::kRefused);
        refused.problems = outcome.problems;
        refused.forceWouldWrite = !unreadable;
        return refused;
    }
    if (imports.empty()) return outcome;

    const RomBackup backup = BackUpBeforeWriting(file);
    if (!backup.ok) return Refuse<ImportOutcome>(backup.reason, backup.kind);
    outcome.backup = backup.path;
    for (size_t i = 0; i < imports.size(); i++) {
        std::string line;
        IoResult r = StorePicture(imports[i], options, plans[i], *a, line);
        if (!r.ok) {
            outcome.ok = false;
            outcome.reason = r.reason +
                             "; the pictures before it were stored, the ROM as it was "
                             "is in " +
                             outcome.backup;
            return outcome;
        }
        outcome.stored.push_back(line);
        if (progress) progress(static_cast<int32_t>(i + 1), static_cast<int32_t>(imports.size()));
    }
    return outcome;
}
