// The backups of the window's sessions are restore points: "<rom>.bak" is
// the ROM as it was before the editor first wrote to it and stays so;
// every later Open's first write keeps a dated copy beside it, of which the
// newest ten stay; the status bar names the copy made, and only while the
// ROM it names is the one open.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/safety/safety_window.h"

namespace {

using RestorePoints = SafetyTest;

const std::regex kDated(R"(rom\.bin\.\d{4}-\d{2}-\d{2}-\d{6}(-[1-9]\d*)?\.bak)");

std::vector<std::string> DatedCopies(const std::string& dir) {
    std::vector<std::string> dated;
    for (const std::string& name : FilesIn(dir)) {
        if (std::regex_match(name, kDated)) dated.push_back(name);
    }
    return dated;
}

bool StatusSaysBackupMade(const std::string& path) {
    return std::string(status) == "Backup made: " + path;
}

TEST_F(RestorePoints, TheFirstBackupStaysAndEachLaterOpenKeepsADatedCopy) {
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    EXPECT_EQ(ReadBytes(rom + ".bak"), before);
    EXPECT_TRUE(StatusSaysBackupMade(rom + ".bak")) << status;
    EXPECT_TRUE(DatedCopies(dir).empty());

    // Three more runs of the editor on the ROM, two of them in one second.
    std::vector<std::string> seen;
    for (int run = 1; run <= 3; run++) {
        SCOPED_TRACE(run);
        const Bytes atOpen = ReadBytes(rom);
        ASSERT_TRUE(OpenThroughWindow(hMain, rom));
        EXPECT_EQ(std::string(status), "Ready") << "the last session's backup is no longer news";
        ASSERT_TRUE(AllAnswered(SaveAtEnd()));
        ASSERT_TRUE(AllAnswered(SaveAtEnd()));
        const std::vector<std::string> dated = DatedCopies(dir);
        ASSERT_EQ(dated.size(), size_t(run)) << "one copy per session";
        std::string made;
        for (const std::string& name : dated) {
            if (std::find(seen.begin(), seen.end(), name) == seen.end()) made = name;
        }
        ASSERT_FALSE(made.empty());
        seen.push_back(made);
        EXPECT_EQ(ReadBytes(dir + "\\" + made), atOpen);
        EXPECT_TRUE(StatusSaysBackupMade(dir + "\\" + made)) << status;
        EXPECT_EQ(ReadBytes(rom + ".bak"), before) << "the first backup was replaced";
    }
}

TEST_F(RestorePoints, TheNewestTenDatedCopiesStay) {
    const Bytes mark = {'m', 'a', 'r', 'k'};
    ASSERT_TRUE(WriteBytes(rom + ".bak", mark));
    std::vector<std::string> old;
    for (int day = 10; day <= 19; day++) {
        old.push_back("rom.bin.2020-02-" + std::to_string(day) + "-093000.bak");
        ASSERT_TRUE(WriteBytes(dir + "\\" + old.back(), mark));
    }
    ASSERT_TRUE(WriteBytes(dir + "\\other.bin.2020-02-01-093000.bak", mark));

    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    const std::vector<std::string> dated = DatedCopies(dir);
    ASSERT_EQ(dated.size(), 10u);
    EXPECT_FALSE(Exists(dir + "\\" + old[0])) << "the oldest copy stays";
    for (size_t i = 1; i < old.size(); i++) EXPECT_TRUE(Exists(dir + "\\" + old[i])) << old[i];
    EXPECT_TRUE(Exists(dir + "\\other.bin.2020-02-01-093000.bak"));
    EXPECT_EQ(ReadBytes(rom + ".bak"), mark);
}

TEST_F(RestorePoints, TheStatusBarsBackupNoticeGoesWithItsRom) {
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    ASSERT_TRUE(StatusSaysBackupMade(rom + ".bak")) << status;
    const std::string first = rom;
    OpenFresh("other.bin");
    EXPECT_EQ(std::string(status), "Ready");
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    EXPECT_TRUE(StatusSaysBackupMade(rom + ".bak")) << status;

    // An Open that fails leaves the ROM and its notice.
    const std::string big = dir + "\\big.bin";
    ASSERT_TRUE(WriteBytes(big, {}));
    ASSERT_TRUE(RunOnHost({"truncate", "-s", "3G", HostPath(big)}));
    const std::vector<ModalSeen> met =
        Command(hMain, IDM_OPEN, 0,
                {{"Load a Quillox Rom", TypeFileName(big)}, {kEditor, PressButton(IDOK)}});
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_TRUE(StatusSaysBackupMade(rom + ".bak")) << status;
    EXPECT_TRUE(Exists(first + ".bak"));
}

// A ROM replaced behind the editor's back by a copy with the same length
// and header is not written, nor backed up; opened again, it is what the
// next session backs up.
TEST_F(RestorePoints, AReplacedRomIsBackedUpOnlyOnceItIsOpenedAgain) {
    Bytes other = before;
    other[0x123456] ^= 0xFF;
    ASSERT_TRUE(RestoreFile(rom, other));
    std::vector<ModalSeen> met = SaveAtEnd();
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_NE(met[1].text.find("Its content has changed"), std::string::npos) << met[1].text;
    EXPECT_EQ(ReadBytes(rom), other);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"rom.bin"});

    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    met = SaveAtEnd();
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(ReadBytes(rom + ".bak"), other);
    EXPECT_GT(ReadBytes(rom).size(), other.size());
}

}  // namespace
