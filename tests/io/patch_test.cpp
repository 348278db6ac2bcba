// Tests of IPS and BPS patches: making, applying, their limits and refusals.
#include "io/patch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "io/crc32.h"

namespace {

using B = PatchBytes;

// Stops at the first zero byte, so binary parts of a patch are given as byte lists and joined with
// Cat().
B Text(const char* s) {
    return B(s, s + std::strlen(s));
}

B Cat(std::initializer_list<B> parts) {
    B out;
    for (const B& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Lowest byte first, the order in which BPS stores its checksums.
B LE32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A BPS patch from its header and actions, with its three sums.
B Bps(const B& source, const B& target, const B& body) {
    // The third sum covers everything before it, including the other two, so it can be computed
    // only once p is complete. The body is not checked against source or target, which lets the
    // refusal tests build patches with valid sums but wrong contents.
    B p = Cat({Text("BPS1"), body, LE32(Crc32(source.data(), source.size())),
               LE32(Crc32(target.data(), target.size()))});
    return Cat({p, LE32(Crc32(p.data(), p.size()))});
}

// Offsets at which the records of an IPS patch start, read independently of
// the code under test; the patch must be well formed.
std::vector<size_t> IpsRecordStarts(const B& p) {
    std::vector<size_t> starts;
    // Skips the five bytes of "PATCH".
    size_t pos = 5;
    // The end mark is looked for where a record would begin, not inside data, so "EOF" among the
    // changed bytes does not end the walk.
    while (!(p[pos] == 'E' && p[pos + 1] == 'O' && p[pos + 2] == 'F')) {
        size_t at = p[pos] << 16 | p[pos + 1] << 8 | p[pos + 2];
        size_t n = p[pos + 3] << 8 | p[pos + 4];
        starts.push_back(at);
        // A record has 3 bytes of offset and 2 of size, then its data. Size 0 marks a run,
        // followed by a 2-byte count and the value: a literal of 2 takes 7 bytes, a run takes 8.
        pos += 5 + (n == 0 ? 3 : n);
    }
    return starts;
}

TEST(PatchCrc, KnownCheckValue) {
    B digits = Text("123456789");
    // The published check value of the common CRC-32 for these nine digits.
    EXPECT_EQ(Crc32(digits.data(), digits.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

// The name is judged by its last extension in either case, so a directory called "dir.bps" has no
// say. The bytes are judged by their complete opening mark, which "PATC" is not.
TEST(PatchFormat, ByNameAndByBytes) {
    EXPECT_EQ(PatchFormatOfName("hack.ips"), PatchFormat::kIps);
    EXPECT_EQ(PatchFormatOfName("dir.bps/HACK.BPS"), PatchFormat::kBps);
    EXPECT_EQ(PatchFormatOfName("hack.ips.txt"), PatchFormat::kUnknown);
    EXPECT_EQ(PatchFormatOfBytes(Text("PATCHEOF")), PatchFormat::kIps);
    EXPECT_EQ(PatchFormatOfBytes(Text("BPS1")), PatchFormat::kBps);
    EXPECT_EQ(PatchFormatOfBytes(Text("PATC")), PatchFormat::kUnknown);
}

TEST(IpsMake, LiteralRunAndGrowthRecords) {
    B source(0x40, 0);
    B target = source;
    target[3] = 0xAB;
    target[4] = 0xCD;
    // The second bound ends the run at 0x3F, so it is 0x30 bytes long, the count in the expected
    // run record.
    for (int i = 0x10; i < 0x10 + 100 && i < 0x40; i++) target[i] = 0x55;
    target.resize(0x42, 0);  // two zero bytes behind the source still count
    B patch;
    ASSERT_TRUE(MakeIps(source, target, patch).ok);
    // Two changed neighbours become one literal record, the repeated 0x55 a run with size 0 and
    // count 0x0030, and the added bytes a literal at 0x40. The run and the growth touch at 0x40
    // but stay separate records.
    B expected = Cat({Text("PATCH"),
                      {0x00, 0x00, 0x03, 0x00, 0x02, 0xAB, 0xCD},
                      {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x30, 0x55},
                      {0x00, 0x00, 0x40, 0x00, 0x02, 0x00, 0x00},
                      Text("EOF")});
    EXPECT_EQ(patch, expected);
}

TEST(IpsMake, ShorterTargetIsCutAfterTheEndMark) {
    B source = Text("0123456789");
    B target = Text("012345");
    B patch;
    ASSERT_TRUE(MakeIps(source, target, patch).ok);
    // The three bytes after the end mark are the new size, 6; no record is needed because the
    // remaining bytes are equal.
    EXPECT_EQ(patch, Cat({Text("PATCHEOF"), {0x00, 0x00, 0x06}}));
}

// The offset 0x454F46 is spelled with the bytes of "EOF", so a reader would take a record there
// for the end of the patch.
TEST(IpsMake, NoRecordStartsAtTheEndMarkOffset) {
    B source(kIpsEofOffset + 0x100, 0);
    B target = source;
    target[kIpsEofOffset] = 0x11;
    B patch;
    ASSERT_TRUE(MakeIps(source, target, patch).ok);
    // The unchanged byte before it is written too, so the offset reads 45 4F 45.
    EXPECT_EQ(patch, Cat({Text("PATCH"), {0x45, 0x4F, 0x45, 0x00, 0x02, 0x00, 0x11}, Text("EOF")}));
}

TEST(IpsMake, RecordsAroundTheEndMarkOffsetNeverStartThere) {
    // Runs and literals whose natural boundary falls on 0x454F46.
    struct Case {
        size_t runStart, runEnd;  // a run of 0xAA ...
        size_t litStart, litEnd;  // ... and distinct bytes
    };
    // In turn: a run that ends at the offset where a literal begins, a literal that ends there
    // where a run begins, a run across it with no literal, and a literal begun 0xFFFF bytes
    // earlier. The last fills a record of the largest size a 2-byte field holds, so the next one
    // would naturally start at the forbidden offset.
    const Case cases[] = {
        {kIpsEofOffset - 20, kIpsEofOffset, kIpsEofOffset, kIpsEofOffset + 5},
        {kIpsEofOffset, kIpsEofOffset + 20, kIpsEofOffset - 5, kIpsEofOffset},
        {kIpsEofOffset - 3, kIpsEofOffset + 17, kIpsEofOffset - 3, kIpsEofOffset - 3},
        {kIpsEofOffset + 10, kIpsEofOffset + 40, kIpsEofOffset - 0xFFFF, kIpsEofOffset + 3},
    };
    for (const Case& c : cases) {
        B source(kIpsEofOffset + 0x100, 0);
        B target = source;
        // Setting the lowest bit makes the value odd, so it differs from the source's 0, and
        // neighbours differ by 6 or 8, so no run forms in the literal.
        for (size_t i = c.litStart; i < c.litEnd; i++) target[i] = uint8_t(i * 7 + 1) | 1;
        for (size_t i = c.runStart; i < c.runEnd; i++) target[i] = 0xAA;
        B patch, back;
        ASSERT_TRUE(MakeIps(source, target, patch).ok);
        // Checks the starts with the separate reader above; applying the patch then shows that
        // avoiding the offset has lost no byte.
        for (size_t at : IpsRecordStarts(patch)) EXPECT_NE(at, kIpsEofOffset);
        ASSERT_TRUE(ApplyIps(source, patch, back).ok);
        EXPECT_TRUE(back == target) << "case at " << c.runStart;
    }
}

TEST(IpsMake, RefusesWhatThreeByteOffsetsCannotReach) {
    B source(kIpsLimit + 8, 0);
    B target = source;
    // Three bytes reach up to 0xFFFFFF, so a change at 0x1000002 cannot be recorded, and the
    // reason has to name that offset.
    target[kIpsLimit + 2] = 1;
    B patch;
    IoResult r = MakeIps(source, target, patch);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("0x1000002"), std::string::npos) << r.reason;

    // Growth over the limit is refused as well, even though the added bytes are all 0.
    B longer(kIpsLimit - 1, 0);
    longer.resize(kIpsLimit + 1, 0);
    EXPECT_FALSE(MakeIps(B(kIpsLimit - 1, 0), longer, patch).ok);
    // A change below the limit in a larger file is fine.
    target = source;
    // Offset 0xFFFFFF is the last one that can be written.
    target[kIpsLimit - 1] = 1;
    EXPECT_TRUE(MakeIps(source, target, patch).ok);
    // Cutting to 16 MiB needs a size that 3 bytes cannot hold.
    EXPECT_FALSE(MakeIps(source, B(kIpsLimit, 0), patch).ok);
}

TEST(IpsApply, HandBuiltRecords) {
    B source = Text("abcdefgh");
    // Records apply in order: "aXYdefgh" after the first, then four 'r' from 5 lengthen it to nine
    // bytes, and 'z' at 10 leaves byte 9 as 0. The empty run changes nothing, so eleven bytes
    // result.
    B patch = Cat({Text("PATCH"),
                   {0x00, 0x00, 0x01, 0x00, 0x02, 'X', 'Y'},
                   {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04, 'r'},  // a run over the end
                   {0x00, 0x00, 0x0A, 0x00, 0x01, 'z'},              // leaves a gap of 0
                   {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'q'},  // an empty run
                   Text("EOF")});
    B out;
    IoResult r = ApplyIps(source, patch, out);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(out, Cat({Text("aXYderrrr"), {0x00, 'z'}}));
}

TEST(IpsApply, NoRecordCanStartAtTheEndMarkOffset) {
    B source(kIpsEofOffset + 4, 0);
    B out = Text("untouched");
    // A writer that does not know the rule: its record's offset reads as "EOF".
    B naive = Cat({Text("PATCH"), {0x45, 0x4F, 0x46, 0x00, 0x01, 0x11}, Text("EOF")});
    IoResult r = ApplyIps(source, naive, out);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("behind its end mark"), std::string::npos) << r.reason;
    EXPECT_EQ(out, Text("untouched"));
    // Written from the byte before, the record reaches over that offset.
    B over = Cat({Text("PATCH"), {0x45, 0x4F, 0x45, 0x00, 0x02, 0x00, 0x11}, Text("EOF")});
    ASSERT_TRUE(ApplyIps(source, over, out).ok);
    ASSERT_EQ(out.size(), source.size());
    EXPECT_EQ(out[kIpsEofOffset - 1], 0x00);
    EXPECT_EQ(out[kIpsEofOffset], 0x11);
    // An RLE record there too.
    B run = Cat({Text("PATCH"), {0x45, 0x4F, 0x45, 0x00, 0x00, 0x00, 0x03, 0x22}, Text("EOF")});
    ASSERT_TRUE(ApplyIps(source, run, out).ok);
    // The run of 3 covers the offset, the byte before and the byte after; the fourth byte shows
    // that it stops there.
    EXPECT_EQ(B(out.begin() + kIpsEofOffset - 1, out.begin() + kIpsEofOffset + 3),
              (B{0x22, 0x22, 0x22, 0x00}));
}

TEST(IpsApply, TruncationAndItsLimits) {
    B source = Text("0123456789");
    B out;
    ASSERT_TRUE(ApplyIps(source, Cat({Text("PATCHEOF"), {0x00, 0x00, 0x04}}), out).ok);
    EXPECT_EQ(out, Text("0123"));
    // A record may grow the file before the cut.
    B grow = Cat({Text("PATCH"), {0x00, 0x00, 0x0C, 0x00, 0x01, 'x'}, Text("EOF"), {0, 0, 0x0D}});
    ASSERT_TRUE(ApplyIps(source, grow, out).ok);
    EXPECT_EQ(out, Cat({Text("0123456789"), {0, 0, 'x'}}));
    // Eleven is more than the ten bytes there are: the size at the end can shorten a file but not
    // extend it.
    EXPECT_FALSE(ApplyIps(source, Cat({Text("PATCHEOF"), {0x00, 0x00, 0x0B}}), out).ok);
}

TEST(IpsApply, RefusesDamagedPatches) {
    B source = Text("abcdefgh");
    const B damaged[] = {
        Text("PATC"),
        Text("IPS!EOF"),
        Text("PATCH"),                                                   // no end mark
        Cat({Text("PATCH"), {0x00, 0x00, 0x01, 0x00}}),                  // header cut short
        Cat({Text("PATCH"), {0x00, 0x00, 0x01, 0x00, 0x04, 'a', 'b'}}),  // data cut short
        Cat({Text("PATCH"), {0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}),      // run cut short
        Cat({Text("PATCHEOF"), {0x00, 0x01}}),  // neither nothing nor a size
        Cat({Text("PATCHEOF"), {0x00, 0x00, 0x01, 0x00}}),
    };
    for (const B& p : damaged) {
        B out = Text("untouched");
        IoResult r = ApplyIps(source, p, out);
        EXPECT_FALSE(r.ok) << std::string(p.begin(), p.end());
        EXPECT_EQ(r.kind, IoKind::kDamaged) << r.reason;
        // Some of these patches fail only after the reader has gone some way, yet the output must
        // not show a part of the result.
        EXPECT_EQ(out, Text("untouched"));
    }
}

TEST(BpsMake, HandChecked) {
    B source = Text("ABCDEFGH");
    B target = Text("ABCDEFGHzzzzzzzQ");
    B patch;
    ASSERT_TRUE(MakeBps(source, target, patch).ok);
    // Numbers carry seven bits a byte, and the high bit marks the last byte. An action is (length
    // - 1) << 2 with its kind in the low two bits: 0 source read, 1 target read, 2 source copy, 3
    // target copy. The read of 8 is thus 7 << 2 = 0x1C, stored as 0x9C. The copy of 6 overlaps its
    // own output and repeats the single 'z'.
    B body = {0x88,
              0x90,
              0x80,  // sizes 8 and 16, no metadata
              0x9C,  // source read of 8
              0x80 | 1,
              'z',  // target read of 1
              0x80 | (5 << 2 | 3),
              0x80 | (8 << 1),  // target copy of 6 from 8
              0x80 | 1,
              'Q'};
    EXPECT_EQ(patch, Bps(source, target, body));
}

TEST(BpsMake, HandCheckedCopies) {
    // The halves swapped: copies from the source forward by 16, then back
    // by 32 from where the first one ended.
    B source = Text("abcdefghijklmnopQRSTUVWXYZ012345");
    B target = Text("QRSTUVWXYZ012345abcdefghijklmnop");
    B patch;
    ASSERT_TRUE(MakeBps(source, target, patch).ok);
    // A copy's offset is relative to where the previous copy of its kind ended, doubled, with the
    // low bit as the sign. The first goes +16, stored as 16 << 1 = 0x20, and ends at 32; the
    // second needs -32, which is 32 << 1 | 1 = 0x41. With the end bit these are 0xA0 and 0xC1.
    B body = {0xA0,
              0xA0,
              0x80,  // sizes 32 and 32, no metadata
              0x80 | (15 << 2 | 2),
              0xA0,  // source copy of 16 from +16
              0x80 | (15 << 2 | 2),
              0xC1};  // source copy of 16 from -32
    EXPECT_EQ(patch, Bps(source, target, body));

    // New bytes written twice: the second time a copy of the target.
    B none;
    // With an empty source, the repeat can come only from the target: 14 new bytes, then 12 copied
    // from its start, 26 (0x1A) in all.
    B twice = Text("abcdefghijklXYabcdefghijkl");
    ASSERT_TRUE(MakeBps(none, twice, patch).ok);
    B literal = Text("abcdefghijklXY");
    body = Cat({{0x80, 0x9A, 0x80, 0x80 | (13 << 2 | 1)},
                literal,
                {0x80 | (11 << 2 | 3), 0x80}});  // target copy of 12 from 0
    EXPECT_EQ(patch, Bps(none, twice, body));
}

TEST(BpsApply, HandBuiltActions) {
    B source = Text("0123456789");
    B target = Text("789012345601111");
    // Header: sizes 10 and 15, 2 bytes of metadata.
    B body = {0x8A,
              0x8F,
              0x82,
              'm',
              'd',
              0x80 | (2 << 2 | 2),
              0x80 | (7 << 1),  // source copy "789" from 7
              0x80 | (6 << 2 | 2),
              0x80 | (10 << 1 | 1),  // source copy "0123456" back to 0
              0x80 | (1 << 2 | 3),
              0x80 | (3 << 1),  // target copy "01" from 3
              0x80 | (2 << 2 | 3),
              0x80 | (6 << 1)};  // target copy "111" of itself from 11
    B out;
    IoResult r = ApplyBps(source, Bps(source, target, body), out);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(out, target);
}

TEST(BpsApply, TwoByteNumbers) {
    // 128 is stored as 0x00 0x80.
    B source(128, 'a');
    B target(128, 'a');
    // What lies above the low seven bits is stored less one. For 128 that is 0 and then 1 - 1 = 0,
    // giving 0x00 0x80; for 508, which is 127 << 2, it is 0x7C and then 3 - 1 = 2, giving 0x7C
    // 0x82.
    B body = {0x00, 0x80, 0x00, 0x80, 0x80, 0x7C, 0x82};  // source read of 128: 127 << 2
    B out;
    IoResult r = ApplyBps(source, Bps(source, target, body), out);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(out, target);
}

TEST(BpsApply, RefusesMismatchesAndDamage) {
    B source = Text("0123456789");
    B target = Text("0123456789!");
    B good = {0x8A, 0x8B, 0x80, 0x80 | (9 << 2), 0x80 | 1, '!'};
    B out;
    // The patch that the cases alter must itself be accepted, or their refusals would prove
    // nothing.
    ASSERT_TRUE(ApplyBps(source, Bps(source, target, good), out).ok);

    struct Case {
        const char* what;
        B patch;
        const char* says;
        // Most cases are damage. A source of the wrong content or size is a refusal, since the
        // patch itself may be sound, and an enormous target size has a kind of its own.
        IoKind kind = IoKind::kDamaged;
    };
    B flipped = Bps(source, target, good);
    // Byte 8 is the action before '!'. The patch's own sum no longer fits, so this is reported as
    // damage to the patch.
    flipped[8] ^= 0x01;
    B wrongTarget = Bps(source, Text("0123456789?"), good);
    // Apart from the flipped byte and the last two, the sums of these patches are valid, so the
    // refusal has to come from the sizes, the actions or the file they are applied to. For
    // example, 0x8C promises 12 bytes where the actions write 11, and 0x83 moves the source
    // position to -1.
    const Case cases[] = {
        {"another source", Bps(Text("0123456780"), target, good), "another file", IoKind::kRefused},
        {"another size", Bps(source, target, {0x8B, 0x8B, 0x80, 0x80 | (10 << 2)}), "bytes",
         IoKind::kRefused},
        {"a damaged byte", flipped, "damaged"},
        {"a wrong target sum", wrongTarget, "CRC32"},
        {"too short", Bps(source, target, {0x8A, 0x8C, 0x80, 0x80 | (9 << 2), 0x80 | 1, '!'}),
         "promises"},
        {"reading past the source", Bps(source, target, {0x8A, 0x8B, 0x80, 0x80 | (10 << 2)}),
         "outside"},
        {"copying what is not written yet",
         Bps(source, target, {0x8A, 0x8B, 0x80, 0x80 | (10 << 2 | 3), 0x80}), "outside"},
        {"a copy before the source",
         Bps(source, target, {0x8A, 0x8B, 0x80, 0x80 | (10 << 2 | 2), 0x80 | 3}), "outside"},
        {"literal past the end", Bps(source, target, {0x8A, 0x8B, 0x80, 0x80 | (10 << 2 | 1)}),
         "outside"},
        {"huge target", Bps(source, target, {0x8A, 0x7F, 0x7F, 0x7F, 0x7F, 0x80, 0x80}), "more",
         IoKind::kTooLarge},
        {"no header", Text("BPS1"), "short"},
        {"not BPS", Text("PATCHEOF............"), "not a BPS"},
    };
    for (const Case& c : cases) {
        B kept = Text("untouched");
        IoResult r = ApplyBps(source, c.patch, kept);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.reason.find(c.says), std::string::npos) << c.what << ": " << r.reason;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(kept, Text("untouched")) << c.what;
    }
}

// Pairs of files that differ as ROM hacks do: scattered bytes, runs,
// stretches of noise, a longer or shorter target.
B Modified(const B& source, std::mt19937& rng) {
    B t = source;
    std::uniform_int_distribution<int> kind(0, 5);
    int edits = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int e = 0; e < edits; e++) {
        // The position may equal the size, one past the last byte; the cases below check their
        // bounds for this.
        size_t at = t.empty() ? 0 : rng() % (t.size() + 1);
        size_t n = 1 + rng() % 300;
        switch (kind(rng)) {
            case 0:
                if (at < t.size()) t[at] ^= 0xFF;
                break;
            case 1:
                for (size_t i = at; i < at + n && i < t.size(); i++) t[i] = 0x33;
                break;
            case 2:
                for (size_t i = at; i < at + n && i < t.size(); i++) t[i] = uint8_t(rng());
                break;
            case 3:
                for (size_t i = 0; i < n; i++) t.push_back(uint8_t(rng() % 3));
                break;
            case 4:
                t.resize(at);
                break;
            default:
                // Clearing every second byte leaves changes scattered between unchanged bytes,
                // which makes it costly to store each change on its own.
                for (size_t i = at; i + 1 < t.size() && i < at + n; i += 2) t[i] = 0;
                break;
        }
    }
    return t;
}

TEST(PatchRoundTrip, RandomPairsComeBackByteForByte) {
    // A fixed seed lets a failing trial be run again by its number.
    std::mt19937 rng(20261224);
    for (int trial = 0; trial < 300; trial++) {
        size_t size = trial % 10 == 0 ? 0 : rng() % 5000;
        B source(size);
        // Every third source holds only 0 and 1, which gives many runs and chance matches; the
        // others use the whole byte range.
        for (uint8_t& b : source) b = uint8_t(rng() % (trial % 3 == 0 ? 2 : 256));
        // Every seventh target is one value repeated and has nothing to do with the source; it can
        // be longer, shorter or empty.
        B target = trial % 7 == 0 ? B(rng() % 3000, uint8_t(rng())) : Modified(source, rng);
        B ips, bps, back;
        ASSERT_TRUE(MakeIps(source, target, ips).ok);
        ASSERT_TRUE(ApplyIps(source, ips, back).ok);
        ASSERT_TRUE(back == target) << "IPS, trial " << trial;
        ASSERT_TRUE(MakeBps(source, target, bps).ok);
        IoResult r = ApplyBps(source, bps, back);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_TRUE(back == target) << "BPS, trial " << trial;
    }
}

TEST(PatchRoundTrip, SmallPatchForAFewChangedBytesOfALargeFile) {
    B source(4 * 1024 * 1024);
    std::mt19937 rng(7);
    for (uint8_t& b : source) b = uint8_t(rng());
    B target = source;
    // The XOR with 0x5A changes a byte whatever its value. The last position is the final byte of
    // the 4 MiB.
    for (size_t at : {size_t(0x200), size_t(0x123456), size_t(0x3FFFFF)}) target[at] ^= 0x5A;
    B ips, bps, back;
    ASSERT_TRUE(MakeIps(source, target, ips).ok);
    ASSERT_TRUE(MakeBps(source, target, bps).ok);
    // "PATCH", three records of 3 offset, 2 size and 1 data byte, and "EOF": 26 bytes.
    EXPECT_EQ(ips.size(), 5u + 3 * 6 + 3);
    EXPECT_LT(bps.size(), 60u);
    ASSERT_TRUE(ApplyBps(source, bps, back).ok);
    EXPECT_TRUE(back == target);
}

// The same seed gives the same bytes, so a test can rebuild its data; different seeds give inserts
// that the source will not contain by any useful length.
B Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    B out(n);
    for (uint8_t& b : out) b = uint8_t(rng());
    return out;
}

// Takes the bytes from 'from' up to but not including 'to'; the caller must keep from <= to <=
// size.
B Slice(const B& b, size_t from, size_t to) {
    return B(b.begin() + from, b.begin() + to);
}

// What a patch that copies whatever moved may cost: 10% over the bytes that
// are new, and 1 KiB for the actions.
size_t DeltaBudget(size_t newBytes) {
    // For 77 new bytes this is 77 + 7 + 1024 = 1108, and for a pure move 1024.
    return newBytes + newBytes / 10 + 1024;
}

// A target with the count of bytes that no copy can supply. Bytes that are new but occur twice
// count once, because the second time they can be copied from the target itself.
struct MovedCase {
    const char* what;
    B target;
    size_t newBytes;
};

// Insertions, deletions and moved blocks of a file: each patch costs about
// the bytes that are new, where a linear one costs nearly the whole file.
std::vector<MovedCase> MovedCases(const B& s) {
    // The fixed positions below need a source of well over 200000 bytes; the tests pass 300000.
    const size_t n = s.size();
    const B fresh = Noise(5000, 99);
    const B inserted = Slice(fresh, 0, 77);
    return {
        {"77 bytes inserted", Cat({Slice(s, 0, n / 3), inserted, Slice(s, n / 3, n)}), 77},
        {"inserted at the start", Cat({inserted, s}), 77},
        {"appended", Cat({s, inserted}), 77},
        {"500 bytes deleted", Cat({Slice(s, 0, n / 2), Slice(s, n / 2 + 500, n)}), 0},
        {"the first byte deleted", Slice(s, 1, n), 0},
        {"a block moved forward",
         Cat({Slice(s, 0, 1000), Slice(s, 21000, n / 2), Slice(s, 1000, 21000),
              Slice(s, n / 2, n)}),
         0},
        {"two blocks swapped, one byte changed in each",
         [&] {
             B t = Cat({Slice(s, n / 2, n), Slice(s, 0, n / 2)});
             // One changed byte in each half splits the long copies, so the patch must resume
             // copying behind it.
             t[100] ^= 1;
             t[n - 100] ^= 1;
             return t;
         }(),
         2},
        {"new bytes written twice", Cat({Slice(s, 0, n / 4), fresh, Slice(s, n / 4, n), fresh}),
         fresh.size()},
        {"new bytes, a deletion and a move",
         Cat({Slice(s, 200000, n), Slice(fresh, 0, 3000), Slice(s, 0, 150000)}), 3000},
        {"a reversed order of blocks",
         [&] {
             B t;
             // Takes blocks of 7000 from the end towards the start. With 300000 bytes that makes
             // 42 whole blocks and one of 6000; the minimum keeps the unsigned position from
             // passing below 0.
             for (size_t at = n; at > 0; at -= std::min<size_t>(at, 7000)) {
                 t.insert(t.end(), s.begin() + (at - std::min<size_t>(at, 7000)), s.begin() + at);
             }
             return t;
         }(),
         0},
    };
}

TEST(BpsMake, WhatMovedCostsAboutWhatChanged) {
    const B source = Noise(300000, 1);
    for (const MovedCase& c : MovedCases(source)) {
        B patch, linear, back;
        size_t linearBytes = 0;
        ASSERT_TRUE(MakeBps(source, c.target, patch, &linearBytes).ok) << c.what;
        ASSERT_TRUE(MakeLinearBps(source, c.target, linear).ok);
        // The optional last argument reports what the linear form would cost, and it must agree
        // with a linear patch that is really made.
        EXPECT_EQ(linearBytes, linear.size()) << c.what;
        EXPECT_LE(patch.size(), DeltaBudget(c.newBytes)) << c.what << ": " << patch.size();
        IoResult r = ApplyBps(source, patch, back);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.reason;
        EXPECT_TRUE(back == c.target) << c.what;
    }
}

TEST(BpsMake, LinearFormOfAnInsertionCostsTheRestOfTheFile) {
    const B source = Noise(300000, 1);
    const B target = Cat({Slice(source, 0, 100000), Noise(77, 2), Slice(source, 100000, 300000)});
    B linear, patch;
    ASSERT_TRUE(MakeLinearBps(source, target, linear).ok);
    ASSERT_TRUE(MakeBps(source, target, patch).ok);
    // Behind the insertion each byte is shifted by 77, so reading at equal positions no longer
    // matches and some 200000 bytes are stored as new. A source copy with an offset avoids that.
    EXPECT_GT(linear.size(), 200000u);
    EXPECT_LT(patch.size(), 200u);
}

// Like a ROM image: runs of one value, tiles repeated, some noise; copies
// of runs must not be taken from their ends, nor a patch grow past linear.
B RomLike(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    B out;
    // Pieces are added until the size is reached; the last one may overshoot and is cut by the
    // resize at the end.
    while (out.size() < n) {
        size_t len = 16 + rng() % 2000;
        switch (rng() % 4) {
            case 0:
                out.insert(out.end(), len, uint8_t(rng() % 2 ? 0 : 0xFF));
                break;
            case 1:
                // Repeats 32 earlier bytes. The size check keeps the subtraction below from
                // wrapping and the divisor from being 0; when it fails, the loop simply draws
                // again.
                if (out.size() > 64) {
                    size_t from = rng() % (out.size() - 32);
                    for (size_t k = 0; k < 32; k++) out.push_back(out[from + k]);
                }
                break;
            default:
                // Sixteen values only, so short matches turn up by chance and tempt the search
                // into copies that are not worth their cost.
                for (size_t k = 0; k < len; k++) out.push_back(uint8_t(rng() % 16));
                break;
        }
    }
    out.resize(n);
    return out;
}

TEST(BpsMake, RomLikeFilesMovedAndChanged) {
    const B source = RomLike(300000, 3);
    for (const MovedCase& c : MovedCases(source)) {
        B patch, linear, back;
        ASSERT_TRUE(MakeBps(source, c.target, patch).ok);
        ASSERT_TRUE(MakeLinearBps(source, c.target, linear).ok);
        // Two separate bounds: the patch must find what moved in spite of many false matches, and
        // it must not exceed the linear form.
        EXPECT_LE(patch.size(), DeltaBudget(c.newBytes)) << c.what << ": " << patch.size();
        EXPECT_LE(patch.size(), linear.size()) << c.what;
        ASSERT_TRUE(ApplyBps(source, patch, back).ok) << c.what;
        EXPECT_TRUE(back == c.target) << c.what;
    }
}

TEST(BpsMake, FilesLargerThanTheIndexStillFindTheirMoves) {
    // 12 MiB: only every few positions of each file are indexed.
    const B source = Noise(12 * 1024 * 1024, 4);
    const size_t n = source.size();
    // Combines 77 new bytes, a deletion of 100, and 300000 source bytes repeated at the end. The
    // budget is still that of 77 bytes, so both long shifts and the repeat must be found.
    const B target = Cat({Slice(source, 0, 5000000), Noise(77, 5), Slice(source, 5000000, 9000000),
                          Slice(source, 9000100, n), Slice(source, 777, 300777)});
    B patch, back;
    ASSERT_TRUE(MakeBps(source, target, patch).ok);
    EXPECT_LE(patch.size(), DeltaBudget(77));
    ASSERT_TRUE(ApplyBps(source, patch, back).ok);
    EXPECT_TRUE(back == target);
}

// Edits that move bytes around, as well as those that change them.
B Rearranged(const B& source, std::mt19937& rng) {
    B t = source;
    int edits = std::uniform_int_distribution<int>(1, 8)(rng);
    for (int e = 0; e < edits; e++) {
        size_t n = t.size();
        size_t at = rng() % (n + 1);
        // Limited to what follows the position, so the length is 0 when the position is the end;
        // the edits then do nothing or act on an empty block.
        size_t len = std::min<size_t>(1 + rng() % 2000, n - at);
        switch (rng() % 5) {
            case 0:
                t.erase(t.begin() + at, t.begin() + at + len);
                break;
            case 1: {
                B bytes = Noise(1 + rng() % 300, rng());
                t.insert(t.begin() + at, bytes.begin(), bytes.end());
                break;
            }
            case 2: {
                B block = Slice(t, at, at + len);
                t.erase(t.begin() + at, t.begin() + at + len);
                // The destination is chosen after the block is removed, so it is within the
                // shortened file.
                size_t to = rng() % (t.size() + 1);
                t.insert(t.begin() + to, block.begin(), block.end());
                break;
            }
            // Unlike the move above, the block stays where it was and appears twice.
            case 3: {
                B block = Slice(t, at, at + len);
                size_t to = rng() % (t.size() + 1);
                t.insert(t.begin() + to, block.begin(), block.end());
                break;
            }
            default:
                // Changes bytes at random steps of 1 to 50, so the matches between them are short.
                for (size_t i = at; i < at + len; i += 1 + rng() % 50) t[i] ^= uint8_t(1 + rng());
                break;
        }
    }
    return t;
}

TEST(PatchRoundTrip, RearrangedPairsComeBackByteForByte) {
    std::mt19937 rng(20270104);
    for (int trial = 0; trial < 300; trial++) {
        // Every tenth pair is under 20 bytes and may be empty, where there is hardly room for a
        // match.
        size_t size = trial % 10 == 0 ? rng() % 20 : rng() % 20000;
        B source = trial % 2 ? Noise(size, rng()) : RomLike(size, rng());
        B target = Rearranged(source, rng);
        B patch, linear, back;
        size_t linearBytes = 0;
        ASSERT_TRUE(MakeBps(source, target, patch, &linearBytes).ok);
        // The search for moved bytes may save nothing, but it must never cost more than the linear
        // form.
        EXPECT_LE(patch.size(), linearBytes) << "trial " << trial;
        IoResult r = ApplyBps(source, patch, back);
        ASSERT_TRUE(r.ok) << "trial " << trial << ": " << r.reason;
        ASSERT_TRUE(back == target) << "trial " << trial;
        // The linear patch is applied as well, since it has to be correct in its own right and not
        // merely a size to compare with.
        ASSERT_TRUE(MakeLinearBps(source, target, linear).ok);
        ASSERT_TRUE(ApplyBps(source, linear, back).ok);
        ASSERT_TRUE(back == target) << "linear, trial " << trial;
    }
}

}  // namespace
