// An export folder read back for the import, by its manifest and the CRCs it records.
#include "edit/export_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "io/crc32.h"
#include "io/file_names.h"
#include "io/png.h"
#include "io/whole_file.h"

namespace {

// Pictures and manifests are small; anything larger is no export's.
constexpr size_t kMaxPictureFile = 64 << 20;

IoResult LoadManifest(const std::string& dir, Manifest& manifest) {
    const std::string path = (std::filesystem::path(dir) / "manifest.json").string();
    std::vector<uint8_t> text;
    IoResult r = LoadWholeFile(path.c_str(), text, kMaxPictureFile);
    // Parsing is tried after a successful load, so a failure of either step leaves through the one
    // refusal below, which puts the path before the reason and keeps the kind.
    if (r.ok) r = ParseManifest(std::string(text.begin(), text.end()), manifest);
    if (!r.ok) return Refuse(path + ": " + r.reason, r.kind);
    return {};
}

// A picture of a manifest: a file, or a cell of a sheet.
using PictureKey = std::tuple<std::string, int32_t, int32_t>;

// Entries with equal keys share one picture. The cell's size is not part of the key.
PictureKey KeyOf(const ManifestEntry& e) {
    return PictureKey(e.file, e.cellX, e.cellY);
}

// The CRC covers the file's bytes, not its pixels, so a file written again with other bytes counts
// as changed even if it looks the same. On failure same is left as it was.
IoResult SameFile(const std::string& path, const ManifestEntry& e, bool& same) {
    std::vector<uint8_t> bytes;
    IoResult r = LoadWholeFile(path.c_str(), bytes, kMaxPictureFile);
    if (!r.ok) return r;
    same = Crc32(bytes.data(), bytes.size()) == e.crc32;
    return {};
}

// A cell is the same while the sheet is indexed and the cell's indices are
// those exported, however the file was written again.
IoResult SameCell(const std::string& path, const ManifestEntry& e,
                  std::map<std::string, PngPicture>& sheets, bool& same) {
    same = false;
    // Many cells can lie in one sheet, so a decoded sheet is kept for the following entries. A
    // failed read is not kept.
    auto found = sheets.find(path);
    if (found == sheets.end()) {
        PngPicture pic;
        IoResult r = ReadPng(path.c_str(), pic);
        if (!r.ok) return r;
        found = sheets.emplace(path, std::move(pic)).first;
    }
    const PngPicture& pic = found->second;
    const int64_t w = pic.rgb.width;
    // A sheet that lost its indices or no longer holds the whole cell is no error: same stays
    // false and the cell counts as changed. The check must come before the rows are addressed
    // below.
    if (!pic.indexed || e.cellX + e.cellWidth > w || e.cellY + e.cellHeight > pic.rgb.height) {
        return {};
    }
    std::vector<uint8_t> cell;
    for (int64_t y = e.cellY; y < e.cellY + e.cellHeight; y++) {
        // The indices lie row after row, w to a row: in a sheet 100 wide, cell (20, 3) starts at
        // index 320. Taking cellWidth bytes from each row leaves the rest of the sheet out of the
        // CRC, so an edit to one cell does not mark the others.
        const uint8_t* row = &pic.indices[static_cast<size_t>(y * w + e.cellX)];
        cell.insert(cell.end(), row, row + e.cellWidth);
    }
    same = Crc32(cell.data(), cell.size()) == e.crc32;
    return {};
}

}  // namespace

// The table entries are left empty here; ManifestPictures adds them afterwards.
ArtImport PictureOf(const ManifestEntry& e, const std::string& path) {
    ArtImport imp;
    imp.path = path;
    imp.fromExport = true;
    imp.left = e.left;
    imp.top = e.top;
    imp.right = e.right;
    imp.bottom = e.bottom;
    imp.exportedOffset = e.offset;
    imp.cellX = e.cellX;
    imp.cellY = e.cellY;
    imp.cellWidth = e.cellWidth;
    imp.cellHeight = e.cellHeight;
    return imp;
}

IoResult ManifestPictures(const std::string& dir, const std::string& file, bool changedOnly,
                          std::vector<ArtImport>& pictures, UnchangedCount& unchanged) {
    // Both results are reset before anything can fail, so an unreadable manifest leaves no earlier
    // contents behind. A failure at a later picture leaves those gathered up to then.
    pictures.clear();
    unchanged = UnchangedCount{};
    Manifest manifest;
    IoResult r = LoadManifest(dir, manifest);
    if (!r.ok) return r;
    std::map<std::string, PngPicture> sheets;
    std::vector<PictureKey> seen;
    for (const ManifestEntry& e : manifest.entries) {
        if (!file.empty() && e.file != file) continue;
        const PictureKey key = KeyOf(e);
        // A shared picture is handled at its first entry, whose bounds, offset and CRC are the
        // ones used. It is therefore also compared and counted once.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        const std::string path = (std::filesystem::path(dir) / e.file).string();
        if (changedOnly) {
            bool same = false;
            r = e.InSheet() ? SameCell(path, e, sheets, same) : SameFile(path, e, same);
            // One picture that cannot be read ends the whole call; it is not passed over as
            // unchanged.
            if (!r.ok) return Refuse(path + ": " + r.reason, r.kind);
            if (same) {
                (e.InSheet() ? unchanged.cells : unchanged.files)++;
                continue;
            }
        }
        ArtImport imp = PictureOf(e, path);
        // The whole manifest is searched, so entries further down are gathered too. If the first
        // and third entries share a picture, it gets both, and the third is skipped when its turn
        // comes.
        for (const ManifestEntry& other : manifest.entries) {
            if (KeyOf(other) == key) imp.entries.push_back({other.group, other.frame});
        }
        pictures.push_back(imp);
    }
    return {};
}

IoResult ChangedPictures(const std::string& dir, std::vector<ArtImport>& changed,
                         UnchangedCount& unchanged) {
    // The empty name lets the entries of all files through.
    return ManifestPictures(dir, "", true, changed, unchanged);
}

bool ExportedEntry(const std::string& dir, const std::string& file, RomPartRef ref,
                   ManifestEntry& entry) {
    Manifest manifest;
    if (!LoadManifest(dir, manifest).ok) return false;
    const ManifestEntry* found = nullptr;
    for (const ManifestEntry& e : manifest.entries) {
        if (e.file != file) continue;
        // An exact match of group and frame wins wherever it stands in the manifest. Otherwise the
        // file's first entry is used, so a picture can be looked up for a frame it was not
        // exported from. entry is left untouched when the result is false.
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
