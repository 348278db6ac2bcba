// Saving and restoring every program-wide variable around each test.
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/main.h"

namespace {

// Keeps changes to program-wide variables from leaking between tests. Before a test, the listener
// runs the registered savers and collects the restores they return; after it, the restores run in
// reverse order. Savers may register from static initialisers in several source files, so the list
// sits inside a function and exists from its first use, whatever order those run in. A saver added
// during a test takes effect from the next one.
std::vector<StateSaver>& Savers() {
    static std::vector<StateSaver> savers;
    return savers;
}

struct BufferCopy {
    // The live buffer that the bytes go back to; not owned.
    FrameBuffer* buf;
    int32_t width, height;
    std::vector<unsigned char> bytes;
};

BufferCopy CopyOf(FrameBuffer& buf) {
    BufferCopy copy{&buf, buf.width, buf.height, {}};
    // A buffer without data leaves bytes empty, which tells PutBack to skip it.
    if (buf.data != nullptr)
        copy.bytes.assign(buf.data, buf.data + size_t(buf.width) * buf.height * 4);
    return copy;
}

// A buffer first sized during the test belongs to the window that sized
// it, which outlives the test: it stays.
void PutBack(const BufferCopy& copy) {
    if (copy.bytes.empty()) return;
    FrameBuffer& buf = *copy.buf;
    // The copy has the old size, so a buffer resized by the test must get that size back before
    // the memcpy.
    if (buf.data == nullptr || buf.width != copy.width || buf.height != copy.height) {
        buf.Init(copy.width, copy.height);
    }
    if (buf.data != nullptr) std::memcpy(buf.data, copy.bytes.data(), copy.bytes.size());
}

struct CoreState {
    FILE* rom;
    int32_t romPos;
    bool romOpen;
    pointer pointers[80];
    palette palettes[80];
    art curArt;
    int32_t curCol, artMag, mousex, mousey, mousedown;
    std::vector<BufferCopy> buffers;
};

// A stream the test opened is closed. The one open before stays, back at
// rom_pos; if the test closed it, no ROM is left open.
void PutBackRom(const CoreState& s) {
    // When the handles differ, the saved one may already be closed, so it is compared and not used
    // again.
    if (ROM == s.rom) {
        if (ROM != nullptr) std::fseek(ROM, s.romPos, SEEK_SET);
        rom_open = s.romOpen;
        rom_pos = s.romPos;
        return;
    }
    if (ROM != nullptr) std::fclose(ROM);
    ROM = nullptr;
    rom_open = false;
    rom_pos = 0;
}

std::function<void()> SaveCore() {
    // Copies of the returned std::function share this one state instead of duplicating its tables
    // and buffers.
    auto s = std::make_shared<CoreState>();
    s->rom = ROM;
    s->romPos = rom_pos;
    s->romOpen = rom_open;
    std::memcpy(s->pointers, pointers, sizeof pointers);
    std::memcpy(s->palettes, palettes, sizeof palettes);
    s->curArt = curArt;
    s->curCol = curCol;
    s->artMag = artMag;
    s->mousex = mousex;
    s->mousey = mousey;
    s->mousedown = mousedown;
    for (FrameBuffer* buf : {&fbuf, &showbuf, &prevbuf}) s->buffers.push_back(CopyOf(*buf));
    return [s] {
        PutBackRom(*s);
        std::memcpy(pointers, s->pointers, sizeof pointers);
        std::memcpy(palettes, s->palettes, sizeof palettes);
        curArt = s->curArt;
        curCol = s->curCol;
        artMag = s->artMag;
        mousex = s->mousex;
        mousey = s->mousey;
        mousedown = s->mousedown;
        for (const BufferCopy& copy : s->buffers) PutBack(copy);
    };
}

// The initialiser matters for its side effect: it registers SaveCore ahead of the tests.
const bool kCoreKept = KeepAroundEachTest(SaveCore);

class ProgramStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        restores.clear();
        for (const StateSaver& save : Savers()) restores.push_back(save());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // GoogleTest calls this after the fixture is torn down and destroyed, so changes made
        // there are undone too.
        for (auto r = restores.rbegin(); r != restores.rend(); ++r) (*r)();
        restores.clear();
    }
    std::vector<std::function<void()>> restores;
};

}  // namespace

bool KeepAroundEachTest(StateSaver saver) {
    Savers().push_back(std::move(saver));
    return true;
}

void InstallProgramStateListener() {
    // Append hands the listener to GoogleTest, which deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateListener);
}
