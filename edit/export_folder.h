// Reading an export folder back for the import: which pictures and sheet cells changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "edit/art_import.h"
#include "io/manifest.h"
#include "rom/io_result.h"

// A folder the export wrote, read back for the import: by its manifest,
// which of its pictures (files, and the frames' cells of sheets) to store.

// Pictures of a manifest left as they were exported: files, and the cells
// of sheets.
struct UnchangedCount {
    int32_t files = 0;
    int32_t cells = 0;
};

// The pictures dir/manifest.json lists, each a file or a frame's cell of a
// sheet, with the entries that list it; with file (a name inside dir) only
// that file's. With changedOnly, only those whose bytes differ from the
// exported ones by CRC32, for a cell those of its pixel indices (so a sheet
// saved again by a program that keeps indices changes only where a pixel
// did); unchanged counts the rest. Refused when the manifest, or a file
// that must be compared, cannot be read.
IoResult ManifestPictures(const std::string& dir, const std::string& file, bool changedOnly,
                          std::vector<ArtImport>& pictures, UnchangedCount& unchanged);
// ManifestPictures of every changed picture.
IoResult ChangedPictures(const std::string& dir, std::vector<ArtImport>& changed,
                         UnchangedCount& unchanged);

// The picture a manifest entry names, at path, placed as the export left it.
ArtImport PictureOf(const ManifestEntry& e, const std::string& path);

// The manifest entry of dir/manifest.json for file (a name inside dir) and
// entry ref; ref.group < 0 takes the file's first entry. False when there
// is no manifest or it does not list the file so.
bool ExportedEntry(const std::string& dir, const std::string& file, RomPartRef ref,
                   ManifestEntry& entry);
