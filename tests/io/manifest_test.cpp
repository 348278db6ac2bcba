// Tests of the export manifest: its text, reading it back and refusals.
#include "io/manifest.h"

#include <gtest/gtest.h>

namespace {

// Builds three entries that strain the format. The first two name the same file, offset and
// checksum under groups 0 and 16, so shared files must survive. The third sits at the ends of its
// ranges: group 79, offset 0x7FFFFFFF, left -32768, right 32767, and a name whose quotes and
// backslash need escaping.
Manifest Sample() {
    Manifest m;
    m.format = "png";
    m.entries.push_back({0, 0, "g00-f000.png", 0x804C4, -8, 7, -12, 0, 0xDEADBEEF});
    m.entries.push_back({16, 0, "g00-f000.png", 0x804C4, -8, 7, -12, 0, 0xDEADBEEF});
    m.entries.push_back({79, 499, "odd \"name\"\\.png", 0x7FFFFFFF, -32768, 32767, 127, -128, 0});
    return m;
}

TEST(Manifest, WrittenTextIsReadBackAsIs) {
    Manifest m = Sample(), back;
    std::string json = ManifestToJson(m);
    IoResult r = ParseManifest(json, back);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(back.format, "png");
    // Stops the test here on a wrong count, because the loop below indexes both lists up to 2.
    ASSERT_EQ(back.entries.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        const ManifestEntry &a = m.entries[i], &b = back.entries[i];
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.file, b.file);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.bottom, b.bottom);
        EXPECT_EQ(a.crc32, b.crc32);
    }
    // Writing the parsed manifest again must give the same text, which also catches a difference
    // in something the loop does not compare.
    EXPECT_EQ(ManifestToJson(back), json);
}

TEST(Manifest, TheTextIsFixedForScriptsAndDiffs) {
    Manifest m;
    m.format = "bmp";
    m.entries.push_back({7, 3, "g07-f003.bmp", 4096, -2, 3, -1, 0, 12});
    EXPECT_EQ(ManifestToJson(m),
              "{\n  \"format\": \"bmp\",\n  \"entries\": [\n    {\"group\": 7, \"frame\": 3, "
              "\"file\": \"g07-f003.bmp\", \"offset\": 4096, \"left\": -2, \"right\": 3, "
              "\"top\": -1, \"bottom\": 0, \"crc32\": 12}\n  ]\n}\n");
}

TEST(Manifest, OtherLayoutOfTheSameShapeIsRead) {
    Manifest m;
    const char* json =
        "{\"entries\":[{\"crc32\":1,\"bottom\":2,\"top\":-3,\"right\":4,\"left\":-5,"
        "\"offset\":6.0,\"file\":\"a\\u0041.png\",\"frame\":7,\"group\":8,\"note\":[null,true]}],"
        "\"format\":\"png\",\"tool\":{\"v\":1e0}}";
    IoResult r = ParseManifest(json, m);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].file, "aA.png");
    EXPECT_EQ(m.entries[0].offset, 6);
    EXPECT_EQ(m.entries[0].top, -3);
}

TEST(Manifest, ALongNameIsWrittenWhole) {
    Manifest m = Sample(), back;
    // A name of 1004 characters; the checksum behind it is compared too, so text cut off after the
    // name would show.
    m.entries[1].file = std::string(1000, 'n') + ".png";
    ASSERT_TRUE(ParseManifest(ManifestToJson(m), back).ok);
    EXPECT_EQ(back.entries[1].file, m.entries[1].file);
    EXPECT_EQ(back.entries[1].crc32, 0xDEADBEEFu);
}

TEST(Manifest, FourDigitEscapesAreRead) {
    Manifest m;
    ASSERT_TRUE(ParseManifest("{\"format\":\"\\u0070\\u006Eg\",\"entries\":[]}", m).ok);
    EXPECT_EQ(m.format, "png");
}

TEST(Manifest, RefusesWhatIsNotOne) {
    // Each text breaks one rule. Group 80 is one past the 79 that Sample() uses, and 1.5 fails
    // where 6.0 is read because it has a fraction.
    const char* bad[] = {
        "",
        "[]",
        "{\"format\":\"png\"}",
        "{\"format\":\"png\",\"entries\":[{\"file\":\"a\"}]}",
        "{\"format\":\"png\",\"entries\":[1]}",
        "{\"format\":\"png\",\"entries\":[{\"group\":80,\"frame\":0,\"file\":\"a\",\"offset\":0,"
        "\"left\":0,\"right\":0,\"top\":0,\"bottom\":0,\"crc32\":0}]}",
        "{\"format\":\"png\",\"entries\":[{\"group\":1.5,\"frame\":0,\"file\":\"a\",\"offset\":0,"
        "\"left\":0,\"right\":0,\"top\":0,\"bottom\":0,\"crc32\":0}]}",
        "{\"format\":\"png\",\"entries\":[]",
        "{\"format\":\"png\",\"entries\":[]} x",
        "{\"format\":\"p\x01ng\",\"entries\":[]}",
        // A name given twice, whose texts were once joined.
        "{\"format\":\"png\",\"format\":\"bmp\",\"entries\":[]}",
        // \u takes exactly four hexadecimal digits, not the quote behind two.
        "{\"format\":\"p\\u41\",\"entries\":[]}",
        "{\"format\":\"p\\u+041\",\"entries\":[]}",
        "{\"format\":\"p\\u 041\",\"entries\":[]}",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]"
        "]",
    };
    for (const char* json : bad) {
        Manifest m;
        // A marker value: a refused parse must leave the caller's manifest as it was, so this has
        // to survive.
        m.format = "kept";
        IoResult r = ParseManifest(json, m);
        EXPECT_FALSE(r.ok) << json;
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(m.format, "kept");
    }
}

}  // namespace

namespace {

TEST(Manifest, AFrameOfASheetCarriesItsCell) {
    Manifest m;
    m.format = "png";
    // The initializer stops at crc32, and the cell fields are set by name afterwards. Entries
    // without a cell are written with no "cell" member at all, as the fixed text of the "bmp"
    // entry shows.
    ManifestEntry e{7, 3, "g07-sheet.png", 4096, -2, 3, -1, 0, 12};
    e.cellX = 40;
    e.cellY = 20;
    e.cellWidth = 8;
    e.cellHeight = 10;
    m.entries.push_back(e);
    const std::string json = ManifestToJson(m);
    EXPECT_EQ(json,
              "{\n  \"format\": \"png\",\n  \"entries\": [\n    {\"group\": 7, \"frame\": 3, "
              "\"file\": \"g07-sheet.png\", \"offset\": 4096, \"left\": -2, \"right\": 3, "
              "\"top\": -1, \"bottom\": 0, \"crc32\": 12, \"cell\": {\"x\": 40, \"y\": 20, "
              "\"width\": 8, \"height\": 10}}\n  ]\n}\n");
    Manifest back;
    ASSERT_TRUE(ParseManifest(json, back).ok);
    ASSERT_TRUE(back.entries[0].InSheet());
    EXPECT_EQ(back.entries[0].cellX, 40);
    EXPECT_EQ(back.entries[0].cellY, 20);
    EXPECT_EQ(back.entries[0].cellWidth, 8);
    EXPECT_EQ(back.entries[0].cellHeight, 10);
    EXPECT_EQ(ManifestToJson(back), json);

    // A sound entry up to the value of its cell. The loop appends one bad cell and then "}]}",
    // which closes the entry, the list and the manifest, so the cell alone can cause the refusal.
    const std::string head =
        "{\"format\": \"png\", \"entries\": [{\"group\": 1, \"frame\": 2, \"file\": \"s.png\", "
        "\"offset\": 3, \"left\": 0, \"right\": 0, \"top\": 0, \"bottom\": 0, \"crc32\": 0, "
        "\"cell\": ";
    // The bad cells are an array instead of an object, a width of 0, a negative x, a missing
    // height and a height of 2000000.
    for (const char* cell : {"[1, 2, 3, 4]", "{\"x\": 0, \"y\": 0, \"width\": 0, \"height\": 1}",
                             "{\"x\": -1, \"y\": 0, \"width\": 1, \"height\": 1}",
                             "{\"x\": 0, \"y\": 0, \"width\": 1}",
                             "{\"x\": 0, \"y\": 0, \"width\": 1, \"height\": 2000000}"}) {
        Manifest bad;
        IoResult r = ParseManifest(head + cell + "}]}", bad);
        EXPECT_FALSE(r.ok) << cell;
        // The reason names the entry by its index from 0, so that a user can find it in a long
        // list.
        EXPECT_NE(r.reason.find("entry 0 has a \"cell\""), std::string::npos) << r.reason;
    }
}

}  // namespace
