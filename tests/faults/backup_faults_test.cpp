// Fault tests of the backup before the first write.
// The backup before the first write with its Nth write, read, flush or
// close failing: the failure is told with a reason, an older backup stays
// as it was, no partial file is left beside the ROM, and the ROM itself is
// untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main.h"
#include "edit/rom_guard.h"
#include "faults/fault_rom.h"
#include "faults/stdio_faults.h"
#include "rom/rom_file.h"
#include "rom/rom_open.h"
#include "support/pix_fixtures.h"

namespace fs = std::filesystem;

namespace {

// Larger than one piece of the copy, so it takes several reads and writes.
Bytes RomBytes() {
    Bytes rom(0x180123);
    for (size_t i = 0; i < rom.size(); i++) rom[i] = static_cast<uint8_t>(i * 13 + 5);
    return rom;
}

int FilesIn(const std::string& dir) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    return files;
}

class BackupFaultTest : public RomFaultTest {};

// With an older backup the copy is a dated one beside it, and the older
// one is never touched; without one the copy becomes it.
TEST_F(BackupFaultTest, AFailedBackupLeavesTheOlderOneAndTheRom) {
    const StdioCall calls[] = {StdioCall::Write, StdioCall::Read, StdioCall::Flush,
                               StdioCall::Close};
    const Bytes rom = RomBytes();
    const Bytes older = {'o', 'l', 'd'};
    for (bool firstEver : {true, false}) {
        for (StdioCall call : calls) {
            for (int nth = 1;; nth++) {
                SCOPED_TRACE(std::string(firstEver ? "first ever, " : "later, ") +
                             std::to_string(static_cast<int>(call)) + " #" + std::to_string(nth));
                const std::string dir = ScratchDir();
                WriteBytes(dir + "rom.bin", rom);
                if (!firstEver) WriteBytes(dir + "rom.bin.bak", older);
                const int filesBefore = FilesIn(dir);
                ASSERT_TRUE(OpenRom((dir + "rom.bin").c_str()));
                RomFileState state;
                WatchRomFile(state, dir + "rom.bin");
                ArmStdioFault(call, nth, false);
                const RomBackup result = WriteRomBackup(state);
                const int calls = StdioCalls(call);
                DisarmStdioFaults();
                EXPECT_EQ(ReadBytes(dir + "rom.bin"), rom);
                if (!firstEver) {
                    EXPECT_EQ(ReadBytes(dir + "rom.bin.bak"), older);
                }
                if (result.ok) {
                    EXPECT_EQ(FilesIn(dir), filesBefore + 1);
                    EXPECT_EQ(ReadBytes(result.path), rom);
                    EXPECT_EQ(result.path == dir + "rom.bin.bak", firstEver) << result.path;
                    // No call of this kind was left to fail.
                    EXPECT_LT(calls, nth);
                    break;
                }
                EXPECT_FALSE(result.reason.empty());
                EXPECT_EQ(FilesIn(dir), filesBefore) << "a partial backup was left behind";
                ASSERT_LT(nth, 100) << "the backup never got through";
            }
        }
    }
}

}  // namespace
