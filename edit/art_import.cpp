#include "edit/art_import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "edit/art_export.h"
#include "edit/placement.h"
#include "edit/rom_guard.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "io/import.h"
#include "io/png.h"
#include "io/whole_file.h"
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
    return "0x" + OffsetText(offset);
}

// The picture's size from its header, so the buffer it is drawn into holds
// all of it. A file that is no BMP or PNG is left to its reader to refuse,
// and counts as 1 x 1 here.
IoResult PictureSize(const std::string& path, int64_t& width, int64_t& height) {
    width = 1;
    height = 1;
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return CallFailed(CallError(), "the file could not be opened");
    std::vector<uint8_t> head(26);
    errno = 0;
    head.resize(std::fread(head.data(), 1, head.size(), f));
    const int err = CallError();
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return CallFailed(err, "the file could not be read");
    if (head.size() >= 24 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' &&
        head[3] == 'G') {
        width = GetBE32(&head[16]);
        height = GetBE32(&head[20]);
    } else if (head.size() >= 26 && head[0] == 'B' && head[1] == 'M') {
        width = static_cast<int32_t>(GetLE32(&head[18]));
        height = std::abs(static_cast<int64_t>(static_cast<int32_t>(GetLE32(&head[22]))));
    }
    return {};
}

// Draws the picture into buf with the editor's import of its kind.
IoResult DrawPicture(const std::string& path, FrameBuffer& buf, palette& pal, bool takePalette) {
    int64_t width = 1, height = 1;
    IoResult sized = PictureSize(path, width, height);
    if (!sized.ok) return sized;
    if (width > kMaxArtPicture || height > kMaxArtPicture) {
        return Refuse("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, more than " + std::to_string(kMaxArtPicture) + " each way");
    }
    buf.Init(static_cast<int>(std::max<int64_t>(width, 1)),
             static_cast<int>(std::max<int64_t>(height, 1)));
    const int32_t flags = takePalette ? kBitmapPaletteFlag : 0;
    if (IsPngFile(path.c_str())) {
        return PngToBuf(path.c_str(), buf, pal, flags, 0, 0, kBitmapWholePicture, 0);
    }
    return BitmapToBuf(path.c_str(), buf, pal, flags, 0, 0, kBitmapWholePicture, 0);
}

// The farthest opaque column and row of buf, 0 when there is none.
void OpaqueExtent(const FrameBuffer& buf, int32_t& maxX, int32_t& maxY) {
    maxX = 0;
    maxY = 0;
    for (int32_t y = 0; y < buf.height; y++) {
        for (int32_t x = 0; x < buf.width; x++) {
            if (static_cast<uint32_t>(buf.GetPixel(x, y)) == pcolor) continue;
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
}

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
    IoResult drawn = DrawPicture(imp.path, buf, pal, takePalette);
    if (!drawn.ok) {
        buf.Delete();
        return drawn;
    }
    InitArt(a, pointers[first.group].entries[first.entry]);
    int32_t maxX = 0, maxY = 0;
    OpaqueExtent(buf, maxX, maxY);
    // An exported picture is captured from art pixel (0, 0) at the buffer's
    // corner and then moved.
    if (imp.fromExport) a.left = a.right = a.top = a.bottom = 0;
    const bool fits = BufToArt(a, pal, buf, 1);
    buf.Delete();
    if (!fits) return Refuse("the picture has a row of more than 500 pixels or needs 500 spans");
    DropCaptureTail(a);
    if (!imp.fromExport) return {};
    MoveSpans(a, imp.left, imp.top);
    a.left = static_cast<int16_t>(imp.left);
    a.top = static_cast<int16_t>(imp.top);
    a.right = static_cast<int16_t>(std::max(imp.left + maxX, imp.right));
    a.bottom = static_cast<int16_t>(std::max(imp.top + maxY, imp.bottom));
    return {};
}

// The picture as the frame a save would store, in a; pal becomes the
// palette it was reduced to.
IoResult CaptureArt(const ArtImport& imp, palette& pal, bool takePalette, art& a) {
    pal = palettes[imp.entries.front().group];
    const int32_t mag = artMag;
    artMag = 1;
    IoResult captured = CaptureUnmagnified(imp, pal, takePalette, a);
    artMag = mag;
    if (!captured.ok) return captured;
    if (const char* why = CheckArtStorable(a)) return Refuse(why);
    return {};
}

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
    if (plan.target <= 0 || plan.target > INT32_MAX - plan.size) {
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
        return Refuse(written.reason + "; " + Who(ref) + " now points at " +
                      Hex(table.entries[ref.entry]));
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
    if (!captured.ok) return Refuse(NameOf(imp.path) + ": " + captured.reason);
    // The checks were made on the first reading of the picture.
    if (StoredArtSize(a) != plan.size) {
        return Refuse(NameOf(imp.path) + ": the picture changed while it was being stored");
    }
    IoResult r = WriteArt(a, plan.target);
    if (!r.ok) return Refuse("the frame could not be written: " + r.reason);
    for (const RomPartRef& ref : imp.entries) {
        r = PointEntry(ref, plan.target);
        if (!r.ok) return Refuse("the pointer table could not be written: " + r.reason);
    }
    if (options.takePalette) {
        const RomPartRef first = imp.entries.front();
        pal.colors[0] = palettes[first.group].colors[0];
        palettes[first.group] = pal;
        r = WritePalette(palettes[first.group]);
        if (!r.ok) return Refuse("the palette could not be written: " + r.reason);
    }
    line = NameOf(imp.path) + ": " + Who(imp.entries.front());
    if (imp.entries.size() > 1) {
        const size_t more = imp.entries.size() - 1;
        line += " and " + std::to_string(more) + (more == 1 ? " more entry" : " more entries");
    }
    line += " stored at " + Hex(plan.target) + ", " + std::to_string(plan.size) + " bytes";
    return {};
}

// Pictures and manifests are small; anything larger is no export's.
constexpr size_t kMaxPictureFile = 64 << 20;

IoResult LoadManifest(const std::string& dir, Manifest& manifest) {
    const std::string path = (std::filesystem::path(dir) / "manifest.json").string();
    std::vector<uint8_t> text;
    IoResult r = LoadWholeFile(path.c_str(), text, kMaxPictureFile);
    if (r.ok) r = ParseManifest(std::string(text.begin(), text.end()), manifest);
    if (!r.ok) return Refuse(path + ": " + r.reason);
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
        ImportOutcome refused = Refuse<ImportOutcome>("nothing was written");
        refused.problems = outcome.problems;
        refused.forceWouldWrite = !unreadable;
        return refused;
    }
    if (imports.empty()) return outcome;

    IoResult backup = BackUpBeforeWriting(file);
    if (!backup.ok) return Refuse<ImportOutcome>(backup.reason);
    outcome.backup = BackupPath(romPath);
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

IoResult ChangedPictures(const std::string& dir, std::vector<ArtImport>& changed,
                         int32_t& unchanged) {
    changed.clear();
    unchanged = 0;
    Manifest manifest;
    IoResult r = LoadManifest(dir, manifest);
    if (!r.ok) return r;
    std::vector<std::string> seen;
    for (const ManifestEntry& e : manifest.entries) {
        if (std::find(seen.begin(), seen.end(), e.file) != seen.end()) continue;
        seen.push_back(e.file);
        const std::string path = (std::filesystem::path(dir) / e.file).string();
        std::vector<uint8_t> bytes;
        r = LoadWholeFile(path.c_str(), bytes, kMaxPictureFile);
        if (!r.ok) return Refuse(path + ": " + r.reason);
        if (Crc32(bytes.data(), bytes.size()) == e.crc32) {
            unchanged++;
            continue;
        }
        ArtImport imp;
        imp.path = path;
        imp.fromExport = true;
        imp.left = e.left;
        imp.top = e.top;
        imp.right = e.right;
        imp.bottom = e.bottom;
        imp.exportedOffset = e.offset;
        for (const ManifestEntry& other : manifest.entries) {
            if (other.file == e.file) imp.entries.push_back({other.group, other.frame});
        }
        changed.push_back(imp);
    }
    return {};
}

bool ExportedEntry(const std::string& dir, const std::string& file, RomPartRef ref,
                   ManifestEntry& entry) {
    Manifest manifest;
    if (!LoadManifest(dir, manifest).ok) return false;
    const ManifestEntry* found = nullptr;
    for (const ManifestEntry& e : manifest.entries) {
        if (e.file != file) continue;
        if (e.group == ref.group && e.frame == ref.entry) {
            entry = e;
            return true;
        }
        if (found == nullptr) found = &e;
    }
    if (found == nullptr) return false;
    entry = *found;
    return true;
}
