// Tests of the checksum's plain and wide word loops.
// The checksum's word loop is built plain and wide; on every path this
// processor has, it must give the sum added word by word, for lengths on
// both sides of its runs of words and of the reader's pieces.
#include <string>

#include "open_image.h"
#include "rom/fix_checksum.h"
#include "support/vector_paths.h"

namespace {

uint16_t SumByWord(const RomImage& image) {
    uint16_t sum = 0;
    for (size_t i = 512; i < image.bytes.size(); i++) {
        const uint8_t b = image.bytes[i];
        sum = static_cast<uint16_t>(sum + ((i - 512) % 2 == 0 ? b * 256 : b));
    }
    return sum;
}

constexpr size_t kPiece = 256 * 1024;

const size_t kLengthsAfter512[] = {
    1,   2,   3,   62,   63,         64,     65,         66,
    127, 128, 129, 1001, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 67};

}  // namespace

using VectorPathSumTest = RomTest;

TEST_F(VectorPathSumTest, WordLoopMatchesTheSumWordByWord) {
    for (size_t n : kLengthsAfter512) {
        RomImage image = MakeRomImage(512 + n);
        for (size_t i = 512; i < image.bytes.size(); i++) {
            image.bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 7) * 7 + 0x5A);
        }
        Open(image);
        const uint16_t expected = SumByWord(image);
        for (VectorPath path : PathsOfThisMachine()) {
            OnPath on(path);
            EXPECT_EQ(CalcCheckSum(), expected)
                << n << " bytes after 512, " << PathName(path) << " path";
        }
        TearDown();
    }
}
