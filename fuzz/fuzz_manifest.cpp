// Fuzz target of the manifest reader.
// manifest.json as `quillox-art import ROM DIR` reads it, over arbitrary
// text: a reader that distrusts the folder it is given.
//
// Input: the text. Whatever is taken must be within the editor's ranges and
// come back the same once written out and read again.
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "io/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Manifest m;
    IoResult r = ParseManifest(text, m);
    FUZZ_CHECK(r.ok || !r.reason.empty());
    if (!r.ok) return 0;
    for (const ManifestEntry& e : m.entries) {
        FUZZ_CHECK(e.group >= 0 && e.group < 80);
        FUZZ_CHECK(e.frame >= 0 && e.frame < 500);
        FUZZ_CHECK(e.offset >= 0);
        FUZZ_CHECK(e.cellX >= 0 && e.cellY >= 0 && e.cellWidth >= 0 && e.cellHeight >= 0);
        FUZZ_CHECK(e.InSheet() == (e.cellHeight > 0));
    }
    const std::string written = ManifestToJson(m);
    Manifest again;
    FUZZ_CHECK(ParseManifest(written, again).ok);
    FUZZ_CHECK(ManifestToJson(again) == written);
    return 0;
}
