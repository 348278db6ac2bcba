// Benchmarks of the editor's work that needs no window.
// The editor's costs that do not need a window: opening, selecting, the
// paint pipeline's pixel work, zoom, shift, undo, saving, the exit check, the
// check of the ROM file before a write, the range check of a typed position
// and the imports and exports.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main.h"
#include "bench/bench_support.h"
#include "edit/art_tools.h"
#include "edit/history.h"
#include "edit/placement.h"
#include "edit/playback.h"
#include "edit/rom_guard.h"
#include "edit/rom_map.h"
#include "gfx/art-buf.h"
#include "io/export.h"
#include "io/import.h"
#include "io/png.h"
#include "rom/fix_checksum.h"
#include "rom/misc_funcs.h"
#include "rom/rom_file.h"
#include "support/bmp_builder.h"
#include "support/files.h"

namespace {

constexpr int kPicture = 100;  // the imported bitmap is kPicture x kPicture
constexpr int kScTiles = 100;

size_t BufferBytes(const FrameBuffer& b) {
    return static_cast<size_t>(b.width) * b.height * 4;
}

// Bytes an import draws at magnification 3: art pixels times 9 buffer pixels.
size_t DrawnBytes(int artPixels) {
    return static_cast<size_t>(artPixels) * 9 * 4;
}

palette& ThePalette() {
    return palettes[TheFrame().group];
}

// What the main window's paint does to the buffers, grid on.
void PaintPixels() {
    CopyGridBuf(fbuf, showbuf, defgrcol, artMag);
    MagBuf(fbuf, artMag, prevbuf, 1);
}

void BM_Open(benchmark::State& state) {
    const std::string& path = ReadCopy();
    double base = FreadBaseline(0, RomBytes());
    CaseTime t;
    for (auto _ : state) {
        bool opened = false;
        EndIteration(state, t, SecondsOf([&] { opened = ReopenRom(path); }));
        if (!opened) state.SkipWithError("the ROM could not be opened");
    }
    ReportRatio(state, t, base, "fread of the whole ROM");
}
BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SelectFrame(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    const BenchFrame& f = TheFrame();
    double base = FreadBaseline(f.offset, static_cast<size_t>(f.storedBytes));
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([&] {
                         InitArt(curArt, pointers[f.group].entries[f.frame]);
                         ArtToBuf(curArt, palettes[f.group], fbuf);
                     }));
    }
    ReportRatio(state, t, base, "fread of the frame's bytes");
}
BENCHMARK(BM_SelectFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PaintPixels(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    double base = MemcpyBaseline(BufferBytes(showbuf) + BufferBytes(prevbuf));
    CaseTime t;
    for (auto _ : state) EndIteration(state, t, SecondsOf(PaintPixels));
    ReportRatio(state, t, base, "memcpy of showbuf and prevbuf");
}
BENCHMARK(BM_PaintPixels)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One zoom step per iteration, in and out by turns between 3 and 4.
void BM_Zoom(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    double base = MemcpyBaseline(BufferBytes(fbuf));
    palette& pal = ThePalette();
    CaseTime t;
    for (auto _ : state) {
        int step = artMag == 3 ? 1 : -1;
        bool captured = true;
        EndIteration(state, t, SecondsOf([&] {
                         captured = BufToArt(curArt, pal, fbuf);
                         fbuf.Clear();
                         artMag += step;
                         ArtToBuf(curArt, pal, fbuf);
                     }));
        if (!captured) state.SkipWithError("the frame could not be captured");
    }
    artMag = 3;
    ReportRatio(state, t, base, "memcpy of fbuf");
}
BENCHMARK(BM_Zoom)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Right, down, left, up by one art pixel, the frame drawn afresh after each
// round; with asStep as the window's command does it, one undo step taken
// around each, so the step's own costs show beside the shift's.
void ShiftRounds(benchmark::State& state, bool asStep) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    double base = MemcpyBaseline(BufferBytes(fbuf));
    palette& pal = ThePalette();
    History history;
    const int32_t moves[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int64_t i = 0;
    CaseTime t;
    for (auto _ : state) {
        const int32_t* m = moves[i++ % 4];
        EndIteration(state, t, SecondsOf([&] {
                         if (asStep) BeginStep(history, fbuf, artMag, {}, pal);
                         ShiftBuf(fbuf, long{m[0]} * artMag, long{m[1]} * artMag);
                         if (asStep) EndShiftStep(history, m[0], m[1], pal);
                     }));
        if (i % 4 == 0) ShowTheFrame(3);
    }
    ReportRatio(state, t, base, "memcpy of fbuf");
}

void BM_Shift(benchmark::State& state) {
    ShiftRounds(state, false);
}
BENCHMARK(BM_Shift)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShiftStep(benchmark::State& state) {
    ShiftRounds(state, true);
}
BENCHMARK(BM_ShiftStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Fill of the whole editing area: every art pixel of fbuf one colour, at
// magnification 3, filled from the top-left corner with another by turns.
void BM_FillWholeArea(benchmark::State& state) {
    InitBuffers();
    artMag = 3;
    fbuf.Clear();
    double base = MemcpyBaseline(BufferBytes(fbuf));
    const uint32_t colors[2] = {0x0000F8, 0x00F800};
    int64_t i = 0;
    CaseTime t;
    for (auto _ : state) {
        bool filled = false;
        EndIteration(state, t, SecondsOf([&] {
                         filled = FillArea(fbuf, 3, {0, 0}, colors[i++ % 2]);
                     }));
        if (!filled) state.SkipWithError("the fill changed nothing");
    }
    ReportRatio(state, t, base, "memcpy of fbuf");
}
BENCHMARK(BM_FillWholeArea)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of the animation preview: a stored frame read from the ROM and
// drawn at the preview's 2x, as each tick of the player does.
void BM_PreviewFrame(benchmark::State& state) {
    UseRom(ReadCopy());
    const BenchFrame& f = TheFrame();
    FrameBuffer picture;
    picture.Init(183, 255);
    double base = FreadBaseline(f.offset, static_cast<size_t>(f.storedBytes));
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([&] {
                         InitArt(curArt, pointers[f.group].entries[f.frame]);
                         ArtToBuf(curArt, palettes[f.group], picture, kStartPlayMag);
                     }));
    }
    picture.Delete();
    ReportRatio(state, t, base, "fread of the frame's bytes");
}
BENCHMARK(BM_PreviewFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One undo or redo by turns of the largest step there is: every art pixel of
// fbuf changed at magnification 3 (an import over the whole buffer).
void BM_Undo(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    double base = MemcpyBaseline(BufferBytes(fbuf));
    palette& pal = ThePalette();
    History history;
    BeginStep(history, fbuf, artMag, {}, pal);
    const int32_t columns = fbuf.width / artMag, rows = fbuf.height / artMag;
    for (int32_t y = 0; y < rows; y++) {
        for (int32_t x = 0; x < columns; x++) {
            DrawArtPixel(fbuf, x, y, c32to256(pal.colors[1 + (x + y) % 15]) ^ 0x040404);
        }
    }
    if (!EndStep(history, fbuf, artMag, {}, pal)) {
        state.SkipWithError("the change made no step");
        return;
    }
    int64_t i = 0;
    CaseTime t;
    for (auto _ : state) {
        HistoryChange change;
        const bool undo = i++ % 2 == 0;
        EndIteration(state, t, SecondsOf([&] {
                         change = undo ? Undo(history, fbuf, artMag, {}, pal)
                                       : Redo(history, fbuf, artMag, {}, pal);
                     }));
        if (!change.done) state.SkipWithError("nothing to undo or redo");
    }
    ReportRatio(state, t, base, "memcpy of fbuf");
}
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Capture, WriteArt at the end of the file and WritePointer, as the save
// command does; both writes flush. A fresh copy of the ROM now and then keeps
// the file from growing without end.
void BM_SaveAtEnd(benchmark::State& state) {
    const std::string copies[2] = {ScratchPath("bench-save-a.bin"),
                                   ScratchPath("bench-save-b.bin")};
    int which = 0;
    if (!CopyRom(copies[which]) || !ReopenRom(copies[which])) {
        state.SkipWithError("no scratch copy of the ROM");
        return;
    }
    ShowTheFrame(3);
    const BenchFrame& f = TheFrame();
    auto save = [&] {
        BufToArt(curArt, palettes[f.group], fbuf);
        int32_t end = lof();
        WriteArt(curArt, end);
        pointers[f.group].entries[f.frame] = end;
        WritePointer(pointers[f.group], f.frame);
    };
    int32_t before = lof();
    save();
    size_t written = static_cast<size_t>(lof() - before) + 4;
    double base = FwriteBaseline(written);
    int64_t i = 0;
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf(save));
        if (++i % 2048 != 0) continue;
        which = 1 - which;
        CopyRom(copies[which]);
        ReopenRom(copies[which]);
    }
    UseRom(ReadCopy());
    for (const std::string& c : copies) std::remove(c.c_str());
    ReportRatio(state, t, base, "fwrite and fflush of the bytes saved");
}
BENCHMARK(BM_SaveAtEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);

int asked = 0;
bool AnswerNo(const char*, const char*) {
    asked++;
    return false;
}
void TellNothing(const char*, const char*) {}

void BM_ExitCheck(benchmark::State& state) {
    UseRom(ReadCopy());
    double base = FreadBaseline(0, RomBytes());
    asked = 0;
    CaseTime t;
    for (auto _ : state) {
        EndIteration(state, t, SecondsOf([] { CheckRomSum(AnswerNo, TellNothing); }));
    }
    ReportRatio(state, t, base,
                asked ? "fread of the whole ROM (header stale)" : "fread of the whole ROM");
}
BENCHMARK(BM_ExitCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The check of the ROM file before a write when its modification time
// cannot vouch for it (as after the editor's own write): the whole file read
// and summed. The same reading and summing follows each write of its own.
void BM_FileCheck(benchmark::State& state) {
    const std::string& path = ReadCopy();
    UseRom(path);
    RomFileState file;
    WatchRomFile(file, path);
    file.timeSettled = false;
    double base = FreadBaseline(0, RomBytes());
    CaseTime t;
    for (auto _ : state) {
        std::string change;
        EndIteration(state, t, SecondsOf([&] { change = RomFileChange(file); }));
        if (!change.empty()) state.SkipWithError(change.c_str());
    }
    ReportRatio(state, t, base, "fread of the whole ROM");
}
BENCHMARK(BM_FileCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the editor knows lies where in the ROM, built on open and again
// after every save (tables, palettes, every listed frame measured in the
// file), and one typed position checked against it.
void BM_RangeCheck(benchmark::State& state) {
    UseRom(ReadCopy());
    const BenchFrame& f = TheFrame();
    double base = FreadBaseline(0, RomBytes());
    CaseTime t;
    for (auto _ : state) {
        RomMap map;
        Placement placement;
        EndIteration(state, t, SecondsOf([&] {
                         BuildRomMap(map, pointers, palettes);
                         placement = CheckPlacement(map, 0x100, f.storedBytes, {f.group, f.frame},
                                                    int64_t(RomBytes()));
                     }));
        if (placement.hits.empty()) state.SkipWithError("a save over the header hit nothing");
    }
    ReportRatio(state, t, base, "fread of the whole ROM");
}
BENCHMARK(BM_RangeCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame at 1:1 as the window's PNG export writes it, from fbuf.
void BM_PngExport(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    std::string path = ScratchPath("bench-frame.png");
    BufToPng(path.c_str(), fbuf, ThePalette(), artMag);
    double base = FwriteBaseline(ReadBytes(path).size());
    CaseTime t;
    for (auto _ : state) {
        IoResult r;
        EndIteration(state, t,
                     SecondsOf([&] { r = BufToPng(path.c_str(), fbuf, ThePalette(), artMag); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    std::remove(path.c_str());
    ReportRatio(state, t, base, "fwrite and fflush of the PNG's bytes");
}
BENCHMARK(BM_PngExport)->UseManualTime()->Unit(benchmark::kMicrosecond);

// That PNG imported whole into the cleared fbuf, each pixel its own slot.
void BM_PngImport(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    std::string path = ScratchPath("bench-frame.png");
    BufToPng(path.c_str(), fbuf, ThePalette(), artMag);
    const IndexedPicture pic = BufToIndices(fbuf, ThePalette(), artMag);
    double base = MemcpyBaseline(DrawnBytes(pic.width * pic.height));
    CaseTime t;
    for (auto _ : state) {
        palette pal = ThePalette();
        fbuf.Clear();
        IoResult r;
        EndIteration(state, t, SecondsOf([&] {
                         r = PngToBuf(path.c_str(), fbuf, pal, 0, 0, 0, kBitmapWholePicture, 0,
                                      artMag);
                     }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    std::remove(path.c_str());
    ReportRatio(state, t, base, "memcpy of the pixels drawn");
}
BENCHMARK(BM_PngImport)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 24-bit picture of soft bands: a few hundred colours, as a scanned
// sprite has.
std::string WriteBitmap() {
    std::string path = ScratchPath("bench-picture.bmp");
    BmpPicture bmp;
    bmp.rows.assign(kPicture, std::vector<uint32_t>(kPicture));
    for (int y = 0; y < kPicture; y++) {
        for (int x = 0; x < kPicture; x++) {
            // Rows are stored bottom-up: y counts from the bottom row here.
            const auto blue = static_cast<uint8_t>((x + y) / 25 * 60);
            const auto green = static_cast<uint8_t>(y / 8 * 20);
            const auto red = static_cast<uint8_t>(x / 8 * 20);
            bmp.rows[kPicture - 1 - y][x] = uint32_t{blue} << 16 | uint32_t{green} << 8 | red;
        }
    }
    return WriteBytes(path, BuildBmp(bmp)) ? path : "";
}

void BM_BitmapImport(benchmark::State& state) {
    UseRom(ReadCopy());
    InitBuffers();
    artMag = 3;
    std::string path = WriteBitmap();
    double base = MemcpyBaseline(DrawnBytes(kPicture * kPicture));
    CaseTime t;
    for (auto _ : state) {
        palette pal = ThePalette();
        fbuf.Clear();
        IoResult r;
        EndIteration(state, t, SecondsOf([&] {
                         r = BitmapToBuf(path.c_str(), fbuf, pal, kBitmapPaletteFlag, 0, 0,
                                         kBitmapWholePicture, 0);
                     }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    std::remove(path.c_str());
    ReportRatio(state, t, base, "memcpy of the pixels drawn");
}
BENCHMARK(BM_BitmapImport)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TileExport(benchmark::State& state) {
    UseRom(ReadCopy());
    ShowTheFrame(3);
    PaintPixels();
    std::string path = ScratchPath("bench-tiles.bin");
    std::string tpl = ScratchPath("bench-tiles.tpl");
    BufToUArt(path.c_str(), prevbuf, ThePalette());
    double base = FwriteBaseline(ReadBytes(path).size() + ReadBytes(tpl).size());
    CaseTime t;
    for (auto _ : state) {
        IoResult r;
        EndIteration(state, t,
                     SecondsOf([&] { r = BufToUArt(path.c_str(), prevbuf, ThePalette()); }));
        if (!r.ok) state.SkipWithError(r.reason.c_str());
    }
    std::remove(path.c_str());
    std::remove(tpl.c_str());
    ReportRatio(state, t, base, "fwrite and fflush of the tile and TPL bytes");
}
BENCHMARK(BM_TileExport)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Tiles from all over the image, placed on the 10 x 10 grid the SC format
// allows.
std::string WriteScFile() {
    std::string path = ScratchPath("bench-tiles.sc");
    std::string text = "$Tiles for the benchmark\n$Data:\n";
    for (int i = 0; i < kScTiles; i++) {
        char line[64];
        unsigned offset = 0x80000u + static_cast<unsigned>(i) * 0x4E20u;
        std::snprintf(line, sizeof line, "Tile = %d, %d, 0x%06X\n", i % 10, i / 10, offset);
        text += line;
    }
    return WriteText(path, text) ? path : "";
}

void BM_ScImport(benchmark::State& state) {
    UseRom(ReadCopy());
    InitBuffers();
    artMag = 3;
    std::string sc = WriteScFile();
    double base = MemcpyBaseline(DrawnBytes(kScTiles * 64));
    CaseTime t;
    for (auto _ : state) {
        fbuf.Clear();
        ScResult r;
        EndIteration(state, t, SecondsOf([&] {
                         r = ROMArtViaSCToBuf(ReadCopy().c_str(), sc.c_str(), fbuf, ThePalette());
                     }));
        if (!r.ok || r.tilesDrawn != kScTiles) state.SkipWithError("the SC import failed");
    }
    std::remove(sc.c_str());
    ReportRatio(state, t, base, "memcpy of the pixels drawn");
}
BENCHMARK(BM_ScImport)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
