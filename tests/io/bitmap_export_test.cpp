// Tests of the BMP export: extent, row layout, replacing a file and failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/main.h"
#include "io/export.h"
#include "support/pix_fixtures.h"

namespace {

// Draws into a 61 x 85 preview, has BufToBitmap write it into a scratch folder and checks the raw
// bytes of the file. SetUp makes a new buffer and path for each test, and Export returns what was
// written. Colours hold red in the low byte while the file stores blue first, so 0x123456 is
// expected as the bytes 12 34 56.
class BitmapExport : public testing::Test {
protected:
    void SetUp() override {
        preview.Init(61, 85);
        dir = ScratchDir();
        path = dir + "out.bmp";
    }
    void TearDown() override { preview.Delete(); }
    Bytes Export() {
        IoResult r = BufToBitmap(path.c_str(), preview);
        // Does not stop the test, so the file is read back even after a failed export.
        EXPECT_TRUE(r.ok) << r.reason;
        return ReadBytes(path);
    }
    FrameBuffer preview;
    std::string dir;
    std::string path;
};

void ExpectHeader(const Bytes& b, int32_t w, int32_t h) {
    // Guards the indexing below, but leaves only this helper; the calling test goes on.
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(LE32(b, 2), b.size());
    EXPECT_EQ(LE32(b, 6), 0u);
    EXPECT_EQ(LE32(b, 10), 54u);
    EXPECT_EQ(LE32(b, 14), 40u);
    EXPECT_EQ(static_cast<int32_t>(LE32(b, 18)), w);
    EXPECT_EQ(static_cast<int32_t>(LE32(b, 22)), h);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    // These bytes include the compression and image size fields; a size of 0 is allowed for
    // uncompressed pixels.
    for (size_t i = 30; i < 54; i++) EXPECT_EQ(b[i], 0) << "header byte " << i;
}

TEST_F(BitmapExport, EmptyBufferGivesOneTransparentPixel) {
    Bytes b = Export();
    // 54 header bytes, three colour bytes and one fill byte.
    ASSERT_EQ(b.size(), 58u);
    ExpectHeader(b, 1, 1);
    EXPECT_EQ(Bytes(b.begin() + 54, b.end()), (Bytes{200, 200, 200, 0}));
}

TEST_F(BitmapExport, ExtentRunsFromTheTopLeftToTheFarthestOpaquePixel) {
    preview.SetPixel(10, 4, 0x123456);
    Bytes b = Export();
    // The pixel at (10, 4) makes the picture 11 x 5. A row's 33 bytes are filled to 36, and 54 + 5
    // * 36 = 234.
    ASSERT_EQ(b.size(), 234u);
    ExpectHeader(b, 11, 5);
    // Buffer row 4 is the first row in the file; the pixel is its last.
    const size_t row = 36;
    for (size_t r = 0; r < 5; r++) {
        for (size_t x = 0; x < 11; x++) {
            size_t at = 54 + r * row + 3 * x;
            Bytes want = r == 0 && x == 10 ? Bytes{0x12, 0x34, 0x56} : Bytes{200, 200, 200};
            EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 3), want) << r << "," << x;
        }
        EXPECT_EQ(Bytes(b.begin() + 54 + r * row + 33, b.begin() + 54 + (r + 1) * row),
                  (Bytes{0, 0, 0}));
    }
}

TEST_F(BitmapExport, RowsAreFilledToFourBytesAndStoredBottomUp) {
    struct Case {
        int w;
        size_t rowBytes;
    };
    // Three bytes per pixel, rounded up to a multiple of four: width 3 needs 9 and takes 12, width
    // 4 fits 12 exactly.
    for (Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}}) {
        SCOPED_TRACE("width " + std::to_string(c.w));
        preview.Clear();
        preview.SetPixel(0, 0, 0x0000F8);        // top-left: first pixel of the last row
        preview.SetPixel(c.w - 1, 1, 0xF80000);  // bottom-right: last pixel of the first row
        Bytes b = Export();
        ASSERT_EQ(b.size(), 54 + 2 * c.rowBytes);
        ExpectHeader(b, c.w, 2);
        size_t last = 54 + c.rowBytes;
        EXPECT_EQ(Bytes(b.begin() + last, b.begin() + last + 3), (Bytes{0x00, 0x00, 0xF8}));
        size_t br = 54 + 3 * (c.w - 1);
        EXPECT_EQ(Bytes(b.begin() + br, b.begin() + br + 3), (Bytes{0xF8, 0x00, 0x00}));
    }
}

TEST_F(BitmapExport, FullPreviewGivesTheWholeBuffer) {
    for (int y = 0; y < 85; y++) {
        for (int x = 0; x < 61; x++) preview.SetPixel(x, y, 0x0000F8);
    }
    Bytes b = Export();
    // 61 * 3 = 183 bytes are filled to 184 per row, and 54 + 85 * 184 = 15694.
    EXPECT_EQ(b.size(), 15694u);
    ExpectHeader(b, 61, 85);
}

TEST_F(BitmapExport, ExistingFileIsReplaced) {
    // Longer than the new file, so a tail left from the old one would show in the size.
    WriteBytes(path, Bytes(20000, 0x77));
    EXPECT_EQ(Export().size(), 58u);
}

TEST_F(BitmapExport, UncreatableFileIsReportedAndNothingIsWritten) {
    std::string missing = dir + "no such folder/out.bmp";
    IoResult r = BufToBitmap(missing.c_str(), preview);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(FileExists(missing));
}

#ifndef _WIN32
TEST_F(BitmapExport, WriteFailingHalfWayLeavesNoFile) {
    for (int y = 0; y < 85; y++) {
        for (int x = 0; x < 61; x++) preview.SetPixel(x, y, 0x0000F8);
    }
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    int code = RunInChild(
        [&] {
            IoResult r = BufToBitmap(path.c_str(), preview);
            // Only a number comes back from the child: 1 for an export that claims success, 2 for
            // a failure without a reason, 0 for the wanted failure with one.
            return r.ok ? 1 : r.reason.empty() ? 2 : 0;
        },
        1000);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(FileExists(path)) << "a truncated bitmap must not stay behind";
}
#endif

}  // namespace
