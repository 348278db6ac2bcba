// Fault tests of storing a picture at the end of the ROM.
// A picture stored at the end of the ROM with the Nth write, flush, seek,
// read or close failing: the failure is told, the bytes the ROM had stay as
// they were but for the frame's entry, and the entry points at the new place
// only when the whole frame is there; a success means frame and entry both
// reached the file.
#include <gtest/gtest.h>

#include <string>

#include "app/main.h"
#include "cli/cli_rom.h"
#include "edit/art_import.h"
#include "faults/fault_rom.h"
#include "faults/stdio_faults.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/byte_order.h"
#include "support/files.h"
#include "support/png_builder.h"

namespace {

constexpr int32_t kGroup5Table = 0x0D0270;
constexpr uint32_t kStoredWord = 0x02000000u + kCliRomSize;

// The picture below as stored for frame 1 of group 5, whose box (0, 0) to
// (3, 1) it is placed in from the corner: row 1's span padded with index 0
// to even edges, right 3 widened to 4, no pixel moved.
const Bytes kStored = {0x00, 0x00, 0x00, 0x04, 0x00, 0, 0x01, 0,  //
                       0x00, 0x04, 0x00, 0,    1,    2, 2,    1,  //
                       0x00, 0x04, 0x01, 0,    0,    1, 1,    0,  //
                       0x00, 0x00};

Bytes Picture() {
    PngSpec layout;
    layout.width = 4;
    layout.height = 2;
    layout.colorType = 3;
    layout.palette = {{200, 200, 200}, {248, 0, 0}, {0, 248, 0}};
    layout.transparency = {0};
    layout.samples = {1, 2, 2, 1, 0, 1, 1, 0};
    return BuildPng(layout);
}

class ImportFaultTest : public RomFaultTest {};

TEST_F(ImportFaultTest, AFailedImportLeavesTheRomAsItWas) {
    const StdioCall calls[] = {StdioCall::Write, StdioCall::Flush, StdioCall::Seek, StdioCall::Read,
                               StdioCall::Close};
    const Bytes rom = MakeCliRom().image.bytes;
    for (StdioCall call : calls) {
        for (int nth = 1; nth < 1000; nth++) {
            SCOPED_TRACE(std::to_string(static_cast<int>(call)) + " #" + std::to_string(nth));
            // Removed again after each call: every one holds a ROM and its backup.
            const TempDir scratch("import-fault");
            const std::string dir = scratch.path + "/";
            WriteBytes(dir + "rom.bin", rom);
            WriteBytes(dir + "p.png", Picture());
            ASSERT_TRUE(OpenRom((dir + "rom.bin").c_str()));
            ArtImport imp;
            imp.path = dir + "p.png";
            imp.entries = {{5, 1}};
            ArmStdioFault(call, nth, false);
            const ImportOutcome result = ImportArt(dir + "rom.bin", {imp}, {}, nullptr);
            const int made = StdioCalls(call);
            DisarmStdioFaults();
            std::fclose(ROM);
            ROM = nullptr;
            const Bytes after = ReadBytes(dir + "rom.bin");
            ASSERT_GE(after.size(), rom.size());
            const bool pointed = BE32(after, kGroup5Table + 4) == kStoredWord;
            if (pointed) {
                // The entry points only at a whole frame.
                EXPECT_EQ(Slice(after, rom.size(), 64), kStored) << result.reason;
            }
            Bytes kept = Slice(after, 0, rom.size());
            PutBE32(kept, kGroup5Table + 4, BE32(rom, kGroup5Table + 4));
            EXPECT_TRUE(kept == rom) << "a byte the ROM had changed; " << result.reason;
            if (result.ok) {
                EXPECT_TRUE(pointed);
            } else {
                EXPECT_FALSE(result.reason.empty());
            }
            // Every call of the kind has been made to fail once.
            if (made < nth) {
                EXPECT_TRUE(result.ok);
                break;
            }
        }
    }
}

}  // namespace
