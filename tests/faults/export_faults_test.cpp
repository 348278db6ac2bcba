// Fault tests of the exports.
// The exports with their Nth write, flush, seek or close failing, with and
// without an older file of the same name: a failure is reported with a
// reason and leaves the older file or none, never a part of the new one; a
// success leaves exactly the file a fault-free export writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "faults/stdio_faults.h"
#include "gfx/framebuffer.h"
#include "io/export.h"
#include "rom/quillox_palette.h"
#include "support/pix_fixtures.h"

namespace {

const StdioCall kCalls[] = {StdioCall::Write, StdioCall::Flush, StdioCall::Seek, StdioCall::Close};
const char* const kCallNames[] = {"write", "flush", "seek", "close"};

struct Export {
    const char* name;
    std::function<IoResult(const std::string& path)> run;
    std::vector<std::string> files;  // names of the files it writes, beside path
};

class ExportFaultTest : public testing::Test {
protected:
    FrameBuffer preview;
    palette pal = MakePalette({0x001F, 0x03E0, 0x7C00});

    void SetUp() override {
        preview.Init(61, 85);
        DrawAscii(preview, 2, 3, {"rrg..", "r.bbb", "rrg.."},
                  {{'r', c32to256(0x001F)}, {'g', c32to256(0x03E0)}, {'b', c32to256(0x7C00)}});
    }
    void TearDown() override {
        DisarmStdioFaults();
        preview.Delete();
    }

    std::vector<Export> Exports() {
        return {
            {"BufToBitmap",
             [this](const std::string& p) { return BufToBitmap(p.c_str(), preview); },
             {"out.bin"}},
            {"BufToUArt",
             [this](const std::string& p) { return BufToUArt(p.c_str(), preview, pal); },
             {"out.bin", "out.tpl"}},
            {"PaletteToFile",
             [this](const std::string& p) { return PaletteToFile(p.c_str(), pal); },
             {"out.bin"}},
        };
    }
};

// What each of the files holds now; empty for one that is absent.
std::vector<Bytes> Contents(const std::string& dir, const std::vector<std::string>& files,
                            std::vector<bool>& present) {
    std::vector<Bytes> contents;
    present.clear();
    for (const std::string& f : files) {
        present.push_back(FileExists(dir + f));
        contents.push_back(present.back() ? ReadBytes(dir + f) : Bytes{});
    }
    return contents;
}

}  // namespace

TEST_F(ExportFaultTest, AFailedExportLeavesTheOlderFileOrNone) {
    const Bytes older = {'o', 'l', 'd'};
    for (const Export& e : Exports()) {
        std::string dir = ScratchDir();
        DisarmStdioFaults();
        ASSERT_TRUE(e.run(dir + "out.bin").ok) << e.name << " fails without a fault";
        std::vector<bool> present;
        std::vector<Bytes> good = Contents(dir, e.files, present);
        int counts[4];
        for (int c = 0; c < 4; c++) counts[c] = StdioCalls(kCalls[c]);
        ASSERT_GT(counts[0], 0) << e.name << ": stdio is not wrapped";

        for (bool withOlder : {false, true}) {
            for (int c = 0; c < 4; c++) {
                for (int nth = 1; nth <= counts[c]; nth++) {
                    std::string where = std::string(e.name) + ", " + kCallNames[c] + " " +
                                        std::to_string(nth) + " failing" +
                                        (withOlder ? ", older files there" : "");
                    dir = ScratchDir();
                    for (const std::string& f : e.files)
                        if (withOlder) WriteBytes(dir + f, older);
                    ArmStdioFault(kCalls[c], nth, false);
                    IoResult r = e.run(dir + "out.bin");
                    DisarmStdioFaults();
                    std::vector<Bytes> now = Contents(dir, e.files, present);
                    if (r.ok) {
                        EXPECT_EQ(now, good) << where << ": success claimed, bytes lost";
                        continue;
                    }
                    EXPECT_FALSE(r.reason.empty()) << where;
                    for (size_t i = 0; i < e.files.size(); i++) {
                        bool older_or_none = !present[i] || (withOlder && now[i] == older);
                        EXPECT_TRUE(older_or_none)
                            << where << ": " << e.files[i] << " left behind or lost";
                    }
                }
            }
        }
    }
}

TEST_F(ExportFaultTest, AnExportOverAFileSizeLimitFailsAndLeavesNoFile) {
    enum { kWritten, kRefused, kRefusedSilently };
    auto exportInChild = [](const Export& e, const std::string& dir, long limit) {
        return RunInChild(
            [&] {
                IoResult r = e.run(dir + "out.bin");
                return r.ok ? kWritten : r.reason.empty() ? kRefusedSilently : kRefused;
            },
            limit);
    };
    for (const Export& e : Exports()) {
        std::string dir = ScratchDir();
        // The child drops to an unprivileged user, who must be able to write here.
        chmod(dir.c_str(), 0777);
        ASSERT_EQ(exportInChild(e, dir, 1 << 20), kWritten) << e.name << " fails in a child";
        dir = ScratchDir();
        chmod(dir.c_str(), 0777);
        // Every file these exports write is larger than 20 bytes.
        EXPECT_EQ(exportInChild(e, dir, 20), kRefused) << e.name;
        for (const std::string& f : e.files)
            EXPECT_FALSE(FileExists(dir + f)) << e.name << ": " << f << " left behind";
    }
}
