// Win32 fault tests of the cause the window's box tells for a failed write.
// What the window says when a write fails the way msvcrt reports a full
// disk, a file made immutable and a disk that fills part-way through a
// write: its box names the file and ends with the cause in the system's
// words, whatever msvcrt's own errno for the call was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "res/resource.h"
#include "support/files.h"
#include "win32/faults/fault_window.h"
#include "win32/faults/msvcrt_faults.h"
#include "win32/faults/window_test.h"

namespace {

struct Cause {
    const char* name;
    FaultCause cause;
    const char* says;
};

const Cause kCauses[] = {
    {"a full disk", FaultCause::DiskFull, "No space left on device"},
    {"a file made immutable", FaultCause::Refused, "Operation not permitted"},
    {"a disk that fills part-way through the write", FaultCause::PartWayFull,
     "No space left on device"},
};

// One command of the window that writes: it runs with `arm` called right
// before its write.
struct Operation {
    const char* name;
    const char* heading;  // the box's first line
    std::function<std::vector<ModalSeen>(HWND, const ModalAction& arm)> run;
    const char* file;  // the file its box names; nullptr for the ROM
};

std::vector<Operation> Operations(const std::string& dir) {
    return {
        {"save at the end", "The art could not be written; the pointer table is unchanged.",
         [](HWND hMain, const ModalAction& arm) {
             return Command(
                 hMain, IDC_SAVE_ART, BN_CLICKED,
                 {{"Question", Then({arm, PressButton(IDYES)}), TextHas("end of the file")},
                  {kEditor, PressButton(IDOK)}});
         },
         nullptr},
        {"palette write", "The palette could not be written; the change stays in the editor only.",
         [](HWND hMain, const ModalAction& arm) {
             return Command(hMain, IDC_COLOR_BOX0 + 3, STN_DBLCLK,
                            {{"Color", PickColor(8, 200, 16)},
                             {"Error", Then({arm, PressButton(IDYES)}), TextHas("save these")},
                             {kEditor, PressButton(IDOK)}});
         },
         nullptr},
        {"bitmap export", "The bitmap could not be exported.",
         [dir](HWND hMain, const ModalAction& arm) {
             return Command(hMain, IDC_EXPORT_BITMAP, BN_CLICKED,
                            {{"Export a Bitmap File", Then({arm, TypeFileName(dir + "\\out.bmp")})},
                             {kEditor, PressButton(IDOK)}});
         },
         "out.bmp"},
        {"PNG export", "The bitmap could not be exported.",
         [dir](HWND hMain, const ModalAction& arm) {
             return Command(hMain, IDC_EXPORT_BITMAP, BN_CLICKED,
                            {{"Export a Bitmap File", Then({arm, TypeFileName(dir + "\\out.png")})},
                             {kEditor, PressButton(IDOK)}});
         },
         "out.png"},
        {"palette file export", "The palette could not be exported.",
         [dir](HWND hMain, const ModalAction& arm) {
             return Command(
                 hMain, IDM_EXPORT_PALETTE, 0,
                 {{"Export a Palette File", Then({arm, TypeFileName(dir + "\\out.pal")})},
                  {kEditor, PressButton(IDOK)}});
         },
         "out.pal"},
        {"tile export", "The tiles could not be exported.",
         [dir](HWND hMain, const ModalAction& arm) {
             return Command(
                 hMain, IDC_EXPORT_PIXELS, BN_CLICKED,
                 {{"Export a Uncompressed Art File", Then({arm, TypeFileName(dir + "\\out.bin")})},
                  {kEditor, PressButton(IDOK)}});
         },
         "out.bin"},
    };
}

class CauseTest : public WindowTest {};

}  // namespace

TEST_F(CauseTest, TheBoxOfAFailedWriteNamesTheFileAndTheCause) {
    for (const Operation& op : Operations(dir)) {
        for (const Cause& c : kCauses) {
            SCOPED_TRACE(std::string(op.name) + " on " + c.name);
            const std::string rom = Fresh();
            ASSERT_TRUE(OpenThroughWindow(hMain, rom));
            // The session's first write to the ROM backs it up; the write
            // whose cause is told is the one after it.
            if (!op.file) {
                ASSERT_TRUE(AllAnswered(op.run(hMain, [](HWND) {})));
            }
            const FaultCause cause = c.cause;
            const std::vector<ModalSeen> met = op.run(hMain, [cause](HWND) {
                ArmFault(StdioFault::Write, 1, cause, cause != FaultCause::PartWayFull);
            });
            const bool hit = FaultHit();
            DisarmFaults();
            ASSERT_TRUE(AllAnswered(met)) << Describe(met);
            ASSERT_TRUE(hit) << "the write was not reached";
            ASSERT_FALSE(met.empty());
            const std::string text = met.back().text;
            const std::string file = op.file ? dir + "\\" + op.file : rom;
            EXPECT_EQ(met.back().caption, kEditor);
            EXPECT_EQ(text.rfind(std::string(op.heading) + "\n\n", 0), 0u) << text;
            EXPECT_TRUE(Names(text, file)) << text;
            const std::string tail = std::string("\n\n") + c.says;
            EXPECT_TRUE(text.size() > tail.size() &&
                        text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
                << text;
        }
    }
}
