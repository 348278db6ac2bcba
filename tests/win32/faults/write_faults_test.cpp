// Win32 fault tests of every write path of the window.
// Every write path of the window with its Nth write, flush, seek or close
// failing the way msvcrt fails them: the window says so, naming the file;
// the pointer table never points at a frame that is not in the file; no
// export claims success or leaves a half-written file; and nothing outside
// what the operation was asked to write changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "support/files.h"
#include "support/pix_fixtures.h"
#include "win32/faults/fault_window.h"
#include "win32/faults/msvcrt_faults.h"
#include "win32/faults/window_test.h"
#include "win32/soak/frame_reader.h"

namespace {

constexpr uint32_t kBase = 0x02000000;
// More calls than any operation here makes; a loop that gets this far has
// lost track of its fault.
constexpr int kMaxNth = 40;

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
    return text;
}

ModalAction Arm(StdioFault fault, int nth) {
    return [fault, nth](HWND) { ArmFault(fault, nth); };
}

bool IsMessage(HWND box) {
    return !IsInputBox(box);
}

// The editor's own error box among the boxes met, if one came.
const ModalSeen* ErrorBox(const std::vector<ModalSeen>& met) {
    for (const ModalSeen& m : met) {
        if (m.caption == kEditor && !m.text.empty()) return &m;
    }
    return nullptr;
}

// Group 0's palette write either failed and the error box names the ROM,
// or every slot it wrote is in the file; nothing else of the ROM changed.
// When the backup failed and the user said No, nothing changed at all.
void ExpectPaletteWriteOutcome(const Bytes& before, const Bytes& after,
                               const std::vector<ModalSeen>& met, const std::string& rom) {
    ExpectBackupWholeOrAbsent(rom, before);
    if (BackupFailed(met)) {
        EXPECT_EQ(after, before) << "written although the user said No";
        return;
    }
    const palette& pal = palettes[0];
    EXPECT_EQ(StrayChanges(before, after, {{size_t(pal.offset), 30}}), std::vector<size_t>());
    if (const ModalSeen* error = ErrorBox(met)) {
        EXPECT_TRUE(Names(error->text, rom)) << error->text;
        return;
    }
    for (int s = 1; s <= 15; ++s) {
        EXPECT_EQ(BE16(after, size_t(pal.offset) + 2 * (s - 1)), uint16_t(pal.colors[s]))
            << "a palette write was reported as done but slot " << s << " is not stored";
    }
}

class WriteFaults : public WindowTest, public testing::WithParamInterface<StdioFault> {
protected:
    std::string Context(const char* what, int nth) const {
        return std::string(what) + " with " + Name(GetParam()) + " call " + std::to_string(nth) +
               " failing";
    }
};

enum class SaveAt { End, Typed, InPlace };

// Saves the frame; the fault is armed in the last answer before the write,
// so the calls of reading before it are not counted. The backup of the
// session's first write comes first, under the same fault.
std::vector<ModalSeen> Save(HWND hMain, SaveAt mode, ModalAction arm) {
    ModalAction none = [](HWND) {};
    return Command(
        hMain, IDC_SAVE_ART, BN_CLICKED,
        {{"Question",
          Then({mode == SaveAt::End ? arm : none, PressButton(mode == SaveAt::End ? IDYES : IDNO)}),
          TextHas("end of the file")},
         {kEditor,
          mode == SaveAt::Typed ? Then({arm, AnswerInput(Hex(kTypedAt))}) : PressButton(IDCANCEL),
          IsInputBox},
         {"Question", Then({mode == SaveAt::InPlace ? arm : none, PressButton(IDYES)}),
          TextHas("larger")},
         DeclineWritingWithoutBackup(),
         {kEditor, PressButton(IDOK), IsMessage}});
}

TEST_P(WriteFaults, FrameSaveNeverPointsAtAFrameThatDidNotReachTheFile) {
    const size_t entryAt = size_t(pdata[0]);
    const struct {
        SaveAt mode;
        const char* name;
    } modes[] = {{SaveAt::End, "save at the end"},
                 {SaveAt::Typed, "save at a typed position"},
                 {SaveAt::InPlace, "save in place"}};
    for (const auto& m : modes) {
        const std::string rom = Fresh();
        const Bytes before = ReadBytes(rom);
        const int32_t target = m.mode == SaveAt::End     ? int32_t(before.size())
                               : m.mode == SaveAt::Typed ? kTypedAt
                                                         : kFrameAt;
        // Each round opens the ROM afresh, so its save is the session's first
        // and the fault's count runs over the backup, then the save.
        for (int nth = 1; nth <= kMaxNth; ++nth) {
            SCOPED_TRACE(Context(m.name, nth));
            ASSERT_TRUE(RestoreFile(rom, before));
            ASSERT_TRUE(OpenThroughWindow(hMain, rom));
            const std::vector<ModalSeen> met = Save(hMain, m.mode, Arm(GetParam(), nth));
            const bool hit = FaultHit();
            DisarmFaults();
            const Bytes after = ReadBytes(rom);
            ASSERT_TRUE(AllAnswered(met)) << Describe(met);
            ExpectBackupWholeOrAbsent(rom, before);
            if (BackupFailed(met)) {
                EXPECT_EQ(after, before) << "written although the user said No";
                continue;
            }
            EXPECT_EQ(
                StrayChanges(before, after, {{size_t(target), StoredBytes(curArt)}, {entryAt, 4}}),
                std::vector<size_t>());
            const uint32_t entry = BE32(after, entryAt);
            const bool frameThere = DecodeFrame(after, target) == FrameOf(curArt);
            if (entry != BE32(before, entryAt)) {
                EXPECT_EQ(entry, kBase + target);
                EXPECT_TRUE(frameThere) << "the table points at a frame that is not in the file";
            }
            const ModalSeen* error = ErrorBox(met);
            if (error) {
                EXPECT_TRUE(Names(error->text, rom)) << error->text;
            } else {
                EXPECT_EQ(entry, kBase + target) << "a save was reported as done but is not";
                EXPECT_TRUE(frameThere);
                EXPECT_EQ(uint32_t(pointers[0].entries[0]), uint32_t(target));
            }
            if (!hit) break;
        }
    }
}

// msvcrt's seek after the entry's write already puts the 4 bytes into the
// file; when the flush after it then fails, the window must not go on
// believing the old entry while the file holds the new one.
TEST_F(WindowTest, WindowTableAgreesWithTheFileWhenThePointerFlushFails) {
    const std::string rom = Fresh();
    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    // A first save settles the backup; the second flush of the next save is
    // the pointer's, the frame's went through.
    ASSERT_TRUE(AllAnswered(Save(hMain, SaveAt::End, [](HWND) {})));
    const std::vector<ModalSeen> met = Save(hMain, SaveAt::End, Arm(StdioFault::Flush, 2));
    DisarmFaults();
    ASSERT_NE(ErrorBox(met), nullptr) << Describe(met);
    const Bytes after = ReadBytes(rom);
    EXPECT_EQ(uint32_t(pointers[0].entries[0]) + kBase, BE32(after, size_t(pdata[0])));
}

TEST_P(WriteFaults, PaletteSaveChangesOnlyThePaletteAndSaysWhenItFailed) {
    const std::string rom = Fresh();
    for (int nth = 1; nth <= kMaxNth; ++nth) {
        SCOPED_TRACE(Context("palette save", nth));
        // Opened afresh each round: the backup comes first, under the fault,
        // in place of the round before's.
        DeleteFileA((rom + ".bak").c_str());
        ASSERT_TRUE(OpenThroughWindow(hMain, rom));
        const Bytes before = ReadBytes(rom);
        const int slot = 1 + nth % 15;
        const std::vector<ModalSeen> met =
            Command(hMain, IDC_COLOR_BOX0 + slot, STN_DBLCLK,
                    {{"Color", PickColor(8 * nth % 256, 255 - nth, 16 * nth % 256)},
                     {"Error", Then({Arm(GetParam(), nth), PressButton(IDYES)}),
                      TextHas("save these changes")},
                     DeclineWritingWithoutBackup(),
                     {kEditor, PressButton(IDOK)}});
        const bool hit = FaultHit();
        DisarmFaults();
        const Bytes after = ReadBytes(rom);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ExpectPaletteWriteOutcome(before, after, met, rom);
        if (!hit) break;
    }
}

// Presses a button of a box nested in the dialog, then waits until the box
// is gone and the dialog has either ended or is held by a further box, so
// the script never meets the dialog in the moment between the two.
ModalAction PressInside(const HWND* dialog, int id) {
    return [dialog, id](HWND box) {
        PressButton(id)(box);
        for (int tries = 0; tries < 1000; ++tries) {
            const HWND d = *dialog;
            const bool boxGone = !IsWindow(box) || !IsWindowVisible(box);
            const bool dialogDone = !IsWindow(d) || !IsWindowVisible(d) || !IsWindowEnabled(d);
            if (boxGone && dialogDone) return;
            Sleep(10);
        }
    };
}

// The bitmap import's "Write palette to actual ROM?" answered Yes: only the
// palette changes, and a failed write is reported naming the ROM file.
TEST_P(WriteFaults, BitmapPaletteWriteChangesOnlyThePaletteAndNamesTheRomWhenItFailed) {
    const std::string rom = Fresh();
    HWND dialog = nullptr;
    auto checkPaletteAndAccept = [&dialog](HWND box) {
        dialog = box;
        SendMessageA(GetDlgItem(box, IDC_BI_IMPORT_PALETTE), BM_CLICK, 0, 0);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    for (int nth = 1; nth <= kMaxNth; ++nth) {
        SCOPED_TRACE(Context("bitmap palette write", nth));
        // Opened afresh each round: the backup comes first, under the fault,
        // in place of the round before's.
        DeleteFileA((rom + ".bak").c_str());
        ASSERT_TRUE(OpenThroughWindow(hMain, rom));
        // Two colours of their own each round, so every write changes the
        // file; a file of its own, never one the round before still shows.
        const std::string bmp = dir + "\\colours" + std::to_string(nth) + ".bmp";
        const uint32_t level = uint32_t(8 + 8 * nth % 248);
        BmpPicture picture;
        picture.rows.assign(2, std::vector<uint32_t>(3, level));
        picture.rows[1].assign(3, level << 16);
        WriteBytes(bmp, BuildBmp(picture));
        const Bytes before = ReadBytes(rom);
        const std::vector<ModalSeen> met =
            Command(hMain, IDC_IMPORT_BITMAP, BN_CLICKED,
                    {{"Bitmap Importing Options", PostClick(IDC_BI_BROWSE), true},
                     {"Import a Bitmap File", TypeFileName(bmp)},
                     {"Bitmap Importing Options", checkPaletteAndAccept, true},
                     {"Question", Then({Arm(GetParam(), nth), PressInside(&dialog, IDYES)}),
                      TextHas("Write palette")},
                     {"Question", PressInside(&dialog, IDNO), TextHas("could not be written")},
                     {kEditor, PressInside(&dialog, IDOK), IsMessage}});
        const bool hit = FaultHit();
        DisarmFaults();
        const Bytes after = ReadBytes(rom);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_TRUE(Took(met, 3)) << "the palette question did not come";
        ExpectPaletteWriteOutcome(before, after, met, rom);
        if (!hit) break;
    }
}

TEST_P(WriteFaults, ChecksumRepairIsRightOrSaysItWasNotFixed) {
    for (int nth = 1; nth <= kMaxNth; ++nth) {
        SCOPED_TRACE(Context("checksum repair", nth));
        const std::string rom = Fresh();
        ASSERT_TRUE(OpenThroughWindow(hMain, rom));
        const Bytes before = ReadBytes(rom);
        const std::vector<ModalSeen> met = CloseMain(hMain, IDYES, Arm(GetParam(), nth));
        hMain = nullptr;
        const bool hit = FaultHit();
        DisarmFaults();
        const Bytes after = ReadBytes(rom);
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        ASSERT_TRUE(Took(met, 0)) << "the exit check did not ask about the stale header";
        EXPECT_EQ(
            StrayChanges(before, after, {{size_t(kRomSumOffset), 2}, {size_t(kRomEndOffset), 4}}),
            std::vector<size_t>());
        const bool repaired = BE16(after, kRomSumOffset) == WordSum(after) &&
                              BE32(after, kRomEndOffset) == after.size() - 1;
        ExpectBackupWholeOrAbsent(rom, before);
        if (Took(met, 3)) {
            EXPECT_TRUE(Names(met.back().text, rom)) << met.back().text;
            EXPECT_EQ(after, before) << "written after the editor said it wrote nothing";
        } else if (BackupFailed(met)) {
            EXPECT_EQ(after, before) << "repaired although the user said No";
            EXPECT_FALSE(Took(met, 2)) << "a repair that was not made is said to have failed";
        } else if (Took(met, 2)) {
            EXPECT_EQ(met.back().text, kRomSumNotFixed);
        } else {
            EXPECT_TRUE(repaired)
                << "the repair was not reported as failed but the header is wrong";
        }
        hMain = CreateMain();
        ASSERT_NE(hMain, nullptr);
        if (!hit) break;
    }
}

TEST_P(WriteFaults, BitmapExportIsWholeOrAbsentAndSaysWhenItFailed) {
    const std::string rom = Fresh();
    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    const Bytes romBefore = ReadBytes(rom);
    UpdateWindow(hMain);
    const std::string reference = dir + "\\reference.bmp";
    Command(hMain, IDC_EXPORT_BITMAP, BN_CLICKED,
            {{"Export a Bitmap File", TypeFileName(reference)}});
    const Bytes whole = ReadBytes(reference);
    ASSERT_FALSE(whole.empty());
    for (int nth = 1; nth <= kMaxNth; ++nth) {
        SCOPED_TRACE(Context("bitmap export", nth));
        const std::string path = dir + "\\b" + std::to_string(nth) + ".bmp";
        ArmFault(GetParam(), nth);
        const std::vector<ModalSeen> met =
            Command(hMain, IDC_EXPORT_BITMAP, BN_CLICKED,
                    {{"Export a Bitmap File", TypeFileName(path)}, {kEditor, PressButton(IDOK)}});
        const bool hit = FaultHit();
        DisarmFaults();
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        const ModalSeen* error = ErrorBox(met);
        if (error) {
            EXPECT_TRUE(Names(error->text, path)) << error->text;
            EXPECT_FALSE(Exists(path)) << "a failed export left a file behind";
        } else {
            EXPECT_EQ(ReadBytes(path), whole) << "an export reported as done is not whole";
        }
        if (!hit) break;
    }
    EXPECT_EQ(ReadBytes(rom), romBefore);
}

// Both files or neither: a failure anywhere, the palette file's included
// (a full disk while it is written), leaves no part of the export behind
// and older files of those names as they were.
TEST_P(WriteFaults, TileExportAndItsPaletteFileAreWholeOrAbsent) {
    const std::string rom = Fresh();
    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    const Bytes romBefore = ReadBytes(rom);
    UpdateWindow(hMain);
    Command(hMain, IDC_EXPORT_PIXELS, BN_CLICKED,
            {{"Export a Uncompressed Art File", TypeFileName(dir + "\\reference.bin")}});
    const Bytes tiles = ReadBytes(dir + "\\reference.bin");
    const Bytes tpl = ReadBytes(dir + "\\reference.tpl");
    ASSERT_FALSE(tiles.empty());
    ASSERT_FALSE(tpl.empty());
    const Bytes olderTiles = {'o', 'l', 'd'}, olderTpl = {'T', 'P', 'L'};
    for (int nth = 1; nth <= kMaxNth; ++nth) {
        SCOPED_TRACE(Context("tile export", nth));
        const std::string stem = dir + "\\t" + std::to_string(nth);
        // Every other round replaces older files of the names.
        const bool older = nth % 2 == 1;
        if (older) {
            ASSERT_TRUE(WriteBytes(stem + ".bin", olderTiles));
            ASSERT_TRUE(WriteBytes(stem + ".tpl", olderTpl));
        }
        const std::vector<std::string> files = FilesIn(dir);
        ArmFault(GetParam(), nth);
        const std::vector<ModalSeen> met =
            Command(hMain, IDC_EXPORT_PIXELS, BN_CLICKED,
                    {{"Export a Uncompressed Art File", TypeFileName(stem + ".bin")},
                     {kEditor, PressButton(IDOK)}});
        const bool hit = FaultHit();
        DisarmFaults();
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        const ModalSeen* error = ErrorBox(met);
        if (!error) {
            EXPECT_EQ(ReadBytes(stem + ".bin"), tiles) << "an export reported as done is not whole";
            EXPECT_EQ(ReadBytes(stem + ".tpl"), tpl) << "an export reported as done is not whole";
        } else {
            EXPECT_TRUE(Names(error->text, stem + ".bin") || Names(error->text, stem + ".tpl"))
                << error->text;
            EXPECT_EQ(FilesIn(dir), files) << "a failed export left a file behind";
            EXPECT_EQ(Exists(stem + ".bin"), older);
            EXPECT_EQ(Exists(stem + ".tpl"), older);
            if (older) {
                EXPECT_EQ(ReadBytes(stem + ".bin"), olderTiles) << "the older tiles were lost";
                EXPECT_EQ(ReadBytes(stem + ".tpl"), olderTpl) << "the older palette was lost";
            }
        }
        if (!hit) break;
    }
    EXPECT_EQ(ReadBytes(rom), romBefore);
}

std::string FaultName(const testing::TestParamInfo<StdioFault>& info) {
    switch (info.param) {
        case StdioFault::Write:
            return "Write";
        case StdioFault::Flush:
            return "Flush";
        case StdioFault::Seek:
            return "Seek";
        case StdioFault::QuietSeek:
            return "QuietSeek";
        case StdioFault::Close:
            return "Close";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryCall, WriteFaults,
                         testing::Values(StdioFault::Write, StdioFault::Flush, StdioFault::Seek,
                                         StdioFault::QuietSeek, StdioFault::Close),
                         FaultName);

}  // namespace
