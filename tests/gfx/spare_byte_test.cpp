// Tests that the whole-buffer operations keep every pixel's spare byte.
// The whole-buffer operations move colours, never a pixel's fourth byte:
// each must leave every spare byte exactly as it found it, as SetPixel does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "gfx/framebuffer.h"
#include "support/pix_fixtures.h"

namespace {

struct OwnedBuffer {
    FrameBuffer buf;
    OwnedBuffer(int w, int h) { buf.Init(w, h); }
    ~OwnedBuffer() { buf.Delete(); }
};

// Colours that differ at every pixel, and spare bytes that do too.
void Scramble(FrameBuffer& buf, int seed) {
    for (int y = 0; y < buf.height; y++) {
        for (int x = 0; x < buf.width; x++) {
            buf.SetPixel(x, y, static_cast<uint32_t>((x * 7919 + y * 104729 + seed) & 0xFFFFFF));
        }
    }
    // SetPixel does not write the spare bytes, so they are set here through data. Byte i = 4k + 3
    // becomes 124k + 93 + seed, cut to 8 bits. That leaves a remainder modulo 4 of 2 for seed 1
    // and 3 for seed 2, so a spare byte carried over from the source cannot pass for one of the
    // target's.
    for (int i = 3; i < buf.width * buf.height * 4; i += 4) {
        buf.data[i] = static_cast<unsigned char>(i * 31 + seed);
    }
}

// Picks bytes 3, 7, 11 and so on, one for each pixel in storage order.
std::vector<unsigned char> Spares(const FrameBuffer& buf) {
    std::vector<unsigned char> out;
    for (int i = 3; i < buf.width * buf.height * 4; i += 4) out.push_back(buf.data[i]);
    return out;
}

TEST(SpareByte, NoWholeBufferOperationWritesIt) {
    struct Case {
        std::string name;
        int mag;
        std::function<void(FrameBuffer& from, FrameBuffer& to)> run;
    };
    // The shifts and the two drawing calls work on the target alone and ignore the source. The
    // shift by 40 exceeds the target's width of 19, so no old column stays in view.
    const Case cases[] = {
        {"CopyBuf", 3, [](FrameBuffer& f, FrameBuffer& t) { CopyBuf(f, t); }},
        {"MagBuf 3:1", 3, [](FrameBuffer& f, FrameBuffer& t) { MagBuf(f, 3, t, 1); }},
        {"MagBuf 2:3", 3, [](FrameBuffer& f, FrameBuffer& t) { MagBuf(f, 2, t, 3); }},
        {"ShiftBuf right", 3, [](FrameBuffer&, FrameBuffer& t) { ShiftBuf(t, 4, 0); }},
        {"ShiftBuf left up", 3, [](FrameBuffer&, FrameBuffer& t) { ShiftBuf(t, -2, -3); }},
        {"ShiftBuf down", 3, [](FrameBuffer&, FrameBuffer& t) { ShiftBuf(t, 0, 2); }},
        {"ShiftBuf beyond", 3, [](FrameBuffer&, FrameBuffer& t) { ShiftBuf(t, 40, 0); }},
        {"GridToBuf", 3, [](FrameBuffer&, FrameBuffer& t) { GridToBuf(t, defgrcol); }},
        {"DrawArtPixel", 4, [](FrameBuffer&, FrameBuffer& t) { DrawArtPixel(t, 1, 1, 0x123456); }},
    };
    for (const Case& c : cases) {
        // GridToBuf reads the global artMag and draws nothing at 2 or below, so it has to be set
        // before run.
        artMag = c.mag;
        OwnedBuffer from(23, 17);
        OwnedBuffer to(19, 13);
        Scramble(from.buf, 1);
        Scramble(to.buf, 2);
        const std::vector<unsigned char> before = Spares(to.buf);
        c.run(from.buf, to.buf);
        EXPECT_EQ(Spares(to.buf), before) << c.name;
    }
}

}  // namespace
