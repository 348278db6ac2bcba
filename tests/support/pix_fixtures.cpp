// Test palettes, ASCII pixel grids drawn and read, and the test's scratch folder.
#include "support/pix_fixtures.h"

#include <gtest/gtest.h>

#include "app/main.h"
#include "support/program_state.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

// Turns rows of characters into pixels and back, so that a test can draw and compare pictures as
// text. A Legend links the two directions: SlotLegend takes its screen colours from a palette, and
// pcolor is '.' both when drawing and when reading. ScratchDir notes its folders in scratchDirs,
// which a restore registered through KeepAroundEachTest empties after the test. Outside Windows, a
// function can also run in a forked child with fewer rights.
const std::vector<int16_t> kTestSlots = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0210,
                                         0x4010, 0x0C63, 0x1084, 0x14A5, 0x18C6,
                                         0x2108, 0x294A, 0x318C, 0x39CE, 0x4210};

namespace {

std::vector<std::string> scratchDirs;

// A test's scratch folders go with it: some hold ROM images of megabytes,
// and the fault tests make hundreds of them.
const bool kScratchDirsGo = KeepAroundEachTest([] {
    // Nothing needs saving before a test; only the returned restore has work to do.
    return std::function<void()>([] {
        for (const std::string& dir : scratchDirs) RemoveTree(dir);
        scratchDirs.clear();
    });
});

}  // namespace

std::string ScratchDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("scratch");
    for (char& c : name) {
        // Parameterised tests have '/' in their names, which would point into a parent folder that
        // does not exist.
        if (c == '/') c = '_';
    }
    const std::string dir = MakeTempDir(name);
    if (!dir.empty()) scratchDirs.push_back(dir);
    return dir + "/";
}

palette MakePalette(const std::vector<int16_t>& slots) {
    palette p{};
    // pcolor is a screen colour while the slots hold ROM colours, hence the conversion. Entries
    // past the fifteenth are ignored.
    p.colors[0] = c256to32(pcolor);
    for (size_t i = 0; i < slots.size() && i < 15; i++) p.colors[i + 1] = slots[i];
    return p;
}

Legend SlotLegend(const palette& p) {
    Legend l;
    const char* digits = "0123456789abcdef";
    for (int s = 1; s < 16; s++) l[digits[s]] = c32to256(p.colors[s]);
    l['x'] = kStranger;
    return l;
}

std::vector<std::vector<uint32_t>> AsciiColors(const std::vector<std::string>& rows,
                                               const Legend& legend) {
    std::vector<std::vector<uint32_t>> colors;
    for (const std::string& r : rows) {
        std::vector<uint32_t> row;
        for (char c : r) row.push_back(c == '.' ? pcolor : legend.at(c));
        colors.push_back(row);
    }
    return colors;
}

void DrawAscii(FrameBuffer& buf, int x0, int y0, const std::vector<std::string>& rows,
               const Legend& legend) {
    // All characters are looked up before the first pixel is set, so one missing from the legend
    // throws with the buffer untouched.
    const std::vector<std::vector<uint32_t>> colors = AsciiColors(rows, legend);
    for (size_t y = 0; y < colors.size(); y++) {
        for (size_t x = 0; x < colors[y].size(); x++) {
            buf.SetPixel(x0 + static_cast<int>(x), y0 + static_cast<int>(y), colors[y][x]);
        }
    }
}

std::vector<std::string> ReadAscii(const FrameBuffer& buf, int x0, int y0, int w, int h,
                                   const Legend& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; y++) {
        std::string row;
        for (int x = 0; x < w; x++) {
            int32_t v = buf.GetPixel(x0 + x, y0 + y);
            char c = v < 0 ? '#' : '?';
            if (v >= 0 && static_cast<uint32_t>(v) == pcolor) c = '.';
            // The map runs in character order and the last match wins: if '2' and 'a' share a
            // colour, the pixel reads 'a'.
            for (const auto& [name, color] : legend) {
                if (v >= 0 && static_cast<uint32_t>(v) == color) c = name;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

#ifndef _WIN32
int RunInChild(const std::function<int()>& fn, long fileSizeLimit) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        if (fileSizeLimit > 0) {
            // With the signal ignored, a write past the limit fails with an error instead of
            // killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(101);
        }
        // _exit skips the exit handlers and stdio buffers inherited from the parent. Only the low
        // 8 bits of the result arrive: 256 reads as 0.
        _exit(fn());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
#endif
