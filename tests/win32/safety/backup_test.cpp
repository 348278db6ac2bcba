// Win32 tests of the backup before the first write of a session.
// Before the first write of a session to the ROM (a frame, an entry, a
// palette, the header repair) the file is copied, as it still is, beside
// itself; a backup that cannot be made is a question, and No writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/safety/safety_window.h"

namespace {

using Backup = SafetyTest;

bool StatusSaysBackupOf(const std::string& rom) {
    return std::string(status).rfind("Backup made: ", 0) == 0 && Names(status, rom + ".bak");
}

TEST_F(Backup, TheFirstWriteOfEachKindBacksTheRomUp) {
    const auto repoint = [this] {
        SendDlgItemMessageA(hMain, IDC_FRAME_LIST, LB_SETCURSEL, 0, 0);
        return Command(hMain, IDC_FRAME_LIST, LBN_DBLCLK,
                       {{kEditor, AnswerInput("A0000"), IsInputBox}});
    };
    const auto palette = [this] {
        return Command(hMain, IDC_COLOR_BOX0 + 3, STN_DBLCLK,
                       {{"Color", PickColor(200, 100, 50)},
                        {"Error", PressButton(IDYES), TextHas("save these changes")}});
    };
    const auto repair = [this] {
        std::vector<ModalSeen> met = CloseMain(hMain, IDYES);
        hMain = CreateMain();
        return met;
    };
    const struct {
        const char* name;
        std::function<std::vector<ModalSeen>()> write;
        bool windowStays;
    } cases[] = {
        {"frame", [this] { return SaveAtEnd(); }, true},
        {"entry", repoint, true},
        {"palette", palette, true},
        {"header repair", repair, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFresh((std::string(c.name) + ".bin").c_str());
        ASSERT_FALSE(Exists(rom + ".bak"));
        const std::vector<ModalSeen> met = c.write();
        ASSERT_TRUE(AllAnswered(met)) << Describe(met);
        EXPECT_NE(ReadBytes(rom), before) << "nothing was written";
        EXPECT_EQ(ReadBytes(rom + ".bak"), before);
        if (c.windowStays) {
            EXPECT_TRUE(StatusSaysBackupOf(rom)) << status;
        }
    }
}

TEST_F(Backup, OnlyTheFirstWriteAfterAnOpenIsBackedUp) {
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    ASSERT_EQ(ReadBytes(rom + ".bak"), before);
    const Bytes mark = {'m', 'a', 'r', 'k'};
    ASSERT_TRUE(WriteBytes(rom + ".bak", mark));
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    EXPECT_EQ(ReadBytes(rom + ".bak"), mark) << "a later write made another backup";

    // Opened again, the ROM is backed up as it now stands, into a copy of
    // its own: the first backup is never replaced.
    const Bytes now = ReadBytes(rom);
    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
    ASSERT_TRUE(AllAnswered(SaveAtEnd()));
    EXPECT_EQ(ReadBytes(rom + ".bak"), mark);
    const std::string made = std::string(status).substr(std::string("Backup made: ").size());
    EXPECT_NE(made, rom + ".bak");
    EXPECT_EQ(ReadBytes(made), now) << status;
}

// A folder of the backup's name: the copy cannot take its place.
TEST_F(Backup, ABackupThatCannotBeWrittenAsksAndNoWritesNothing) {
    ASSERT_TRUE(CreateDirectoryA((rom + ".bak").c_str(), nullptr));
    const auto save = [this](int answer) {
        return Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                       {{"Question", PressButton(IDYES), TextHas("end of the file")},
                        {"Question", PressButton(answer), TextHas("could not be written")},
                        {kEditor, PressButton(IDOK)}});
    };
    std::vector<ModalSeen> met = save(IDNO);
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_EQ(met[1].text.rfind("The backup " + rom + ".bak could not be written (", 0), 0u)
        << met[1].text;
    EXPECT_NE(met[1].text.find("). Write to the ROM without a backup?"), std::string::npos)
        << met[1].text;
    EXPECT_EQ(ReadBytes(rom), before);
    EXPECT_EQ(pointers[0].entries[0], kFrameAt);

    // Asked again at the next write; Yes writes, and then nothing more is asked.
    met = save(IDYES);
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    ASSERT_EQ(met.size(), 2u) << Describe(met);
    EXPECT_GT(ReadBytes(rom).size(), before.size());
    met = save(IDYES);
    ASSERT_TRUE(AllAnswered(met)) << Describe(met);
    EXPECT_EQ(met.size(), 1u) << Describe(met);
}

}  // namespace
