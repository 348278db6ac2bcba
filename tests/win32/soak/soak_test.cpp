// The soak test: a long random editing run through the main window.
// A long, seeded random editing run on the demo ROM through the real main
// window, every box answered by a watcher. After every save the file is
// checked against the copy taken before it: only the frame's bytes and its
// one pointer entry (or the palette's 30 bytes) changed, the saved frame
// reads back as the record written, and every frame any group lists still
// reads as before. At random moments the window is closed while a box of
// a command is open, or clicked while one is open: nothing is written that
// the user did not confirm. Frame and group changes, Open and Exit with
// unsaved changes have the question answered at random (a Yes going through
// the save's own questions), checked against the run's own account of the
// steps taken, undone and redone, zooms among them. At the end the exit
// check repairs the header.
//
// --seed=N and --actions=N on the command line choose the run (or
// QUILLOX_SOAK_SEED and QUILLOX_SOAK_ACTIONS; default: seed 1, 200 actions);
// QUILLOX_SOAK_LOG=1 prints every action as it starts.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main.h"
#include "gfx/art-buf.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"
#include "support/files.h"
#include "support/rom_builder.h"
#include "support/test_args.h"
#include "ui/dlg_main.h"
#include "ui/main_state.h"
#include "win32/soak/frame_reader.h"
#include "win32/support/modal_watch.h"

namespace {

constexpr uint32_t kBase = 0x02000000;
// The demo ROM holds zeros from here to its end: room for saves at typed
// positions that overwrite nothing.
constexpr int32_t kTypedZone = 0x300000;
constexpr int32_t kTypedZoneEnd = 0x3F0000;
constexpr int kCanvasWidth = 245, kCanvasHeight = 206;
const char kEditor[] = "Quillox Art Editor";

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<int>(std::strtoul(text, nullptr, 0)) : fallback;
}

// A number given as --arg=N, else in the environment variable, else fallback.
int RunNumber(const char* arg, const char* env, int fallback) {
    const char* text = TestArg(arg);
    return text && *text ? static_cast<int>(std::strtoul(text, nullptr, 0))
                         : EnvNumber(env, fallback);
}

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
    return text;
}

// The ROM colour the editor stores for a screen component: scaled by 31/255,
// rounded up.
int RomComponent(int c) {
    return (c * 31 + 254) / 255;
}

struct Figures {
    int actions = 0, saves = 0, atEnd = 0, typed = 0, inPlace = 0, refused = 0, declined = 0;
    int paletteSaves = 0, imports = 0, exports = 0, reopens = 0, closedUnderBoxes = 0;
    int clicksUnderBoxes = 0, exits = 0, undos = 0, redos = 0;
    int asked = 0, askedYes = 0, askedNo = 0, askedCancel = 0;
};

// The run's own account of the undo history: one entry per step the editor
// should have kept, so whether the picture differs from the one last read
// or saved is known without asking the editor.
struct StepMade {
    uint64_t id;
    bool picture;       // a change of the picture, not of colours only
    bool paletteInRom;  // undoing or redoing it writes the palette
};

struct Steps {
    std::vector<StepMade> undo, redo;
    uint64_t next = 1;
    uint64_t saved = 0;  // the picture last read (0) or saved

    uint64_t Picture() const {
        for (auto step = undo.rbegin(); step != undo.rend(); ++step) {
            if (step->picture) return step->id;
        }
        return 0;
    }
    bool Unsaved() const { return Picture() != saved; }
    void Made(bool picture, bool paletteInRom = false) {
        undo.push_back({next++, picture, paletteInRom});
        redo.clear();
    }
    void Read() {
        undo.clear();
        redo.clear();
        saved = 0;
    }
    void Saved() { saved = Picture(); }
};

struct SoakRun {
    HWND hMain = nullptr;
    std::string dir, rom;  // DOS paths
    std::mt19937 rng;
    RomBytes bytes;  // the file as last checked
    // Per table address, how many entries the demo ROM lists: the frames a
    // selection may pick. Rows behind them can come from a table that now
    // reads on into frame bytes once its entry 0 has moved.
    std::map<int32_t, size_t> known;
    int group = 0, frame = 0;
    int32_t typedAt = kTypedZone;
    // Frames the run has saved: a capture comes back in the same size only
    // when it was stored by the editor, so in-place saves favour these.
    std::set<int32_t> saved;
    std::string bmp, tiles;  // the last exports
    int files = 0;
    Steps steps;
    Figures fig;
    std::deque<std::string> trace;
    bool log = false;  // every action as it starts, for runs that stall
};

int Pick(SoakRun& r, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(r.rng);
}

void Note(SoakRun& r, const std::string& what) {
    r.trace.push_back("#" + std::to_string(r.fig.actions) + " " + what);
    if (!r.log) return;
    std::printf("%s\n", r.trace.back().c_str());
    std::fflush(stdout);
    if (r.trace.size() > 12) r.trace.pop_front();
}

std::vector<ModalSeen> Command(SoakRun& r, int id, int code, std::vector<ModalStep> boxes = {}) {
    std::vector<ModalSeen> met =
        WatchWhile(r.hMain, WM_COMMAND, MAKEWPARAM(id, code),
                   reinterpret_cast<LPARAM>(GetDlgItem(r.hMain, id)), Optional(std::move(boxes)));
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    return met;
}

std::string MakeDemoRom(const std::string& dir) {
    const std::string rom = dir + "\\demo.bin";
    std::string line = "\"" + DosPath(QUILLOX_DEMO_ROM_TOOL) + "\" \"" + rom + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return std::string();
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code == 0 ? rom : std::string();
}

void ExpectUnchanged(SoakRun& r) {
    RomBytes now = ReadBytes(r.rom);
    EXPECT_TRUE(now == r.bytes) << "the ROM changed without a save";
    r.bytes.swap(now);
}

// The frame being edited is the one its entry names, as the file holds it.
void ExpectCurArtFromFile(SoakRun& r) {
    EXPECT_EQ(pl1Sel, r.group);
    EXPECT_EQ(pl2Sel, r.frame);
    EXPECT_EQ(curArt.offset, pointers[r.group].entries[r.frame]);
    EXPECT_TRUE(FrameOf(curArt) == DecodeFrame(r.bytes, curArt.offset))
        << "frame at " << Hex(curArt.offset) << " read differently by the editor";
}

bool Outside(size_t i, size_t from, size_t count) {
    return i < from || i >= from + count;
}

// Bytes of now that differ from old lie in the two ranges only; bytes past
// the old end lie in the first.
void ExpectOnlyChanged(const RomBytes& old, const RomBytes& now, size_t at, size_t count,
                       size_t at2, size_t count2) {
    EXPECT_EQ(now.size(), std::max(old.size(), at + count));
    size_t stray = 0, first = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const bool allowed = !Outside(i, at, count) || !Outside(i, at2, count2);
        if (allowed || (i < old.size() && now[i] == old[i])) continue;
        if (stray++ == 0) first = i;
    }
    EXPECT_EQ(stray, 0u) << "bytes outside the save changed, the first at " << Hex(first);
}

// Every entry every group listed before still names the frame it named, and
// that frame reads as before, except the entry saved and the frame written.
void ExpectOtherFramesKept(const RomBytes& old, const RomBytes& now, int32_t target, size_t entryAt,
                           const FrameRead& written) {
    for (int g = 0; g < 80; ++g) {
        const std::vector<int32_t> before = TableEntries(old, pdata[g]);
        const std::vector<int32_t> after = TableEntries(now, pdata[g]);
        ASSERT_GE(after.size(), before.size()) << "group " << g << " lists fewer frames";
        for (size_t k = 0; k < before.size(); ++k) {
            const size_t at = size_t(pdata[g]) + 4 * k;
            int32_t expected = before[k];
            if (at == entryAt) expected = target;
            if (k > 0 && BE32(now, at) == 0xFFFFFFFF) expected = after[0];
            ASSERT_EQ(after[k], expected) << "group " << g << " entry " << k;
            const FrameRead frame = DecodeFrame(now, after[k]);
            if (after[k] == target) {
                ASSERT_TRUE(frame == written) << "group " << g << " entry " << k;
            } else {
                ASSERT_TRUE(frame == DecodeFrame(old, after[k]))
                    << "group " << g << " entry " << k << " at " << Hex(after[k]) << " changed";
            }
        }
    }
}

// The header as the exit check left it: the only other bytes it may change.
RomBytes WithHeaderOf(RomBytes old, const RomBytes& now) {
    if (now.size() < 0x200 || old.size() < 0x200) return old;
    for (size_t i = 0; i < 2; ++i) old[size_t(kRomSumOffset) + i] = now[size_t(kRomSumOffset) + i];
    for (size_t i = 0; i < 4; ++i) old[size_t(kRomEndOffset) + i] = now[size_t(kRomEndOffset) + i];
    return old;
}

uint64_t PixelsHash(const FrameBuffer& b) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) h = (h ^ uint32_t(b.GetPixel(x, y))) * 1099511628211ull;
    }
    return h;
}

// The frame a save would write now: the canvas captured with the palette,
// without the empty record the capture leaves behind its spans.
const art& CaptureNow(SoakRun& r) {
    static art captured;
    captured = curArt;
    BufToArt(captured, palettes[r.group], fbuf);
    DropCaptureTail(captured);
    return captured;
}

// The opaque pixels of a frame by their art coordinates, as the editor
// draws them (a later span over an earlier one).
std::map<std::pair<int, int>, int> Opaque(const FrameRead& frame) {
    std::map<std::pair<int, int>, int> pixels;
    for (const SpanRead& span : frame.spans) {
        for (size_t k = 0; k < span.pixels.size(); ++k) {
            if (span.pixels[k] != 0) pixels[{span.xStart + int(k), span.y}] = span.pixels[k];
        }
    }
    return pixels;
}

// A frame stored from a capture shows the captured pixels, each with its
// slot and where it was: the writer's alignment moves none of them.
bool ShowsCapture(const FrameRead& stored, const FrameRead& captured) {
    return Opaque(stored) == Opaque(captured);
}

// exact: record is the one the editor wrote; otherwise it is the capture
// taken before the save, and the frame read back must show its pixels.
void ExpectSaved(SoakRun& r, int32_t target, const art& record, bool exact) {
    RomBytes now = ReadBytes(r.rom);
    const size_t entryAt = size_t(pdata[r.group]) + 4 * r.frame;
    const FrameRead stored = DecodeFrame(now, target);
    const FrameRead written = exact ? FrameOf(record) : stored;
    const size_t size = exact ? StoredBytes(record) : size_t(StoredArtSize(record));
    ExpectOnlyChanged(r.bytes, now, size_t(target), size, entryAt, 4);
    EXPECT_EQ(BE32(now, entryAt), uint32_t(target) + kBase);
    EXPECT_EQ(pointers[r.group].entries[r.frame], target);
    EXPECT_TRUE(stored == written) << "the saved frame reads back differently";
    EXPECT_TRUE(ShowsCapture(stored, FrameOf(record))) << "the saved frame is not the canvas";
    ExpectOtherFramesKept(r.bytes, now, target, entryAt, written);
    r.bytes.swap(now);
}

// The question about unsaved changes and the answer the run gives it.
enum class Answer { Yes, No, Cancel, Escape, CloseBox };

Answer PickAnswer(SoakRun& r) {
    return Answer(Pick(r, 5));
}

ModalAction AnswerAction(Answer a) {
    switch (a) {
        case Answer::Yes:
            return PressButton(IDYES);
        case Answer::No:
            return PressButton(IDNO);
        case Answer::Cancel:
            return PressButton(IDCANCEL);
        case Answer::Escape:
            return [](HWND box) {
                PostMessageA(GetDlgItem(box, IDYES), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            };
        case Answer::CloseBox:
            return [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); };
    }
    return nullptr;
}

const char* AnswerName(Answer a) {
    const char* names[] = {"Yes", "No", "Cancel", "Esc", "its close box"};
    return names[int(a)];
}

// A box of the editor's own that only tells something: neither the input
// box (the same caption) nor the question about unsaved changes.
bool IsNotice(HWND box) {
    return !IsInputBox(box) &&
           MessageBoxText(box).find("changes that are not saved") == std::string::npos;
}

ModalStep UnsavedQuestion(ModalAction answer) {
    return {{{kEditor, std::move(answer), TextHas("changes that are not saved")}}, true};
}

enum class SaveAt { End, Typed, InPlace };

// A save's boxes, answered as the run picked, and what it takes to judge
// the outcome.
struct SavePlan {
    SaveAt mode = SaveAt::End;
    int32_t inPlaceAt = 0;
    std::vector<ModalStep> steps;  // all optional
};

SavePlan PlanSave(SoakRun& r) {
    SavePlan plan;
    plan.mode = SaveAt(Pick(r, 3));
    if (r.saved.count(curArt.offset) && Pick(r, 2)) plan.mode = SaveAt::InPlace;
    if (plan.mode == SaveAt::Typed && r.typedAt >= kTypedZoneEnd) plan.mode = SaveAt::End;
    plan.inPlaceAt = curArt.offset;
    ModalAction position =
        plan.mode == SaveAt::Typed ? AnswerInput(Hex(r.typedAt)) : PressButton(IDCANCEL);
    plan.steps = Optional({{kEditor, PressButton(IDOK), TextHas("not saved")},
                           {"Question", PressButton(plan.mode == SaveAt::End ? IDYES : IDNO),
                            TextHas("end of the file")},
                           {kEditor, position, IsInputBox},
                           {"Question", PressButton(IDNO), TextHas("larger")},
                           {"Question", PressButton(IDNO), TextHas("overwrites")}});
    return plan;
}

const char* SaveName(SaveAt mode) {
    const char* names[] = {"at the end", "at a typed position", "in place"};
    return names[int(mode)];
}

// Judges a save whose steps begin at step `first` of what the watch met:
// true when the frame was written, the ROM then holding exactly the record
// and its entry. A refused or declined save leaves the ROM as it was.
bool JudgeSave(SoakRun& r, const SavePlan& plan, const std::vector<ModalSeen>& met, int first,
               const art& record, bool exact) {
    if (Took(met, first) || Took(met, first + 3) || Took(met, first + 4)) {
        ++(Took(met, first) ? r.fig.refused : r.fig.declined);
        ExpectUnchanged(r);
        return false;
    }
    EXPECT_TRUE(Took(met, first + 1)) << Describe(met);
    EXPECT_TRUE(plan.mode == SaveAt::End || Took(met, first + 2)) << Describe(met);
    int32_t target = plan.inPlaceAt;
    if (plan.mode == SaveAt::End) target = int32_t(r.bytes.size());
    if (plan.mode == SaveAt::Typed) target = r.typedAt;
    ExpectSaved(r, target, record, exact);
    r.saved.insert(target);
    ++r.fig.saves;
    ++(plan.mode == SaveAt::End     ? r.fig.atEnd
       : plan.mode == SaveAt::Typed ? r.fig.typed
                                    : r.fig.inPlace);
    if (plan.mode == SaveAt::Typed) r.typedAt += (StoredArtSize(record) + 3) & ~3;
    r.steps.Saved();
    return true;
}

// Where the run goes from the frame being edited.
enum class Way { Group, Frame, Open };

struct Leaving {
    bool asked = false, wentOn = false, saved = false;
};

// Leaves the frame along the way; the question comes exactly when the run's
// account says the picture is unsaved, and is answered at random. Going on
// to another frame or ROM is checked by the caller; staying is checked here.
Leaving Leave(SoakRun& r, Way way, int target) {
    const Answer answer = PickAnswer(r);
    const bool unsaved = r.steps.Unsaved();
    SavePlan plan;
    if (answer == Answer::Yes) plan = PlanSave(r);
    const art& record = CaptureNow(r);
    const char* names[] = {"group", "frame", "ROM"};
    Note(r, std::string("to ") + names[int(way)] + " " + std::to_string(target) +
                (unsaved ? std::string(", unsaved, answer ") + AnswerName(answer) : "") +
                (answer == Answer::Yes && unsaved ? std::string(", save ") + SaveName(plan.mode)
                                                  : ""));
    std::vector<ModalStep> steps = {UnsavedQuestion(AnswerAction(answer))};
    steps.insert(steps.end(), plan.steps.begin(), plan.steps.end());
    const int chooser = int(steps.size());
    if (way == Way::Open) {
        steps.push_back(Optional({{"Load a Quillox Rom", TypeFileName(r.rom)}})[0]);
    }
    const uint64_t picture = PixelsHash(fbuf);
    std::vector<ModalSeen> met;
    if (way == Way::Open) {
        met = Command(r, IDM_OPEN, 0, steps);
    } else {
        const int list = way == Way::Group ? IDC_GROUP_LIST : IDC_FRAME_LIST;
        SendDlgItemMessageA(r.hMain, list, LB_SETCURSEL, target, 0);
        met = Command(r, list, LBN_SELCHANGE, steps);
    }
    Leaving out;
    out.asked = Took(met, 0);
    EXPECT_EQ(out.asked, unsaved) << "the question " << (unsaved ? "did not come" : "came") << "; "
                                  << Describe(met);
    if (out.asked) {
        ++r.fig.asked;
        ++(answer == Answer::Yes  ? r.fig.askedYes
           : answer == Answer::No ? r.fig.askedNo
                                  : r.fig.askedCancel);
    }
    out.wentOn = !out.asked || answer == Answer::No;
    if (out.asked && answer == Answer::Yes) {
        out.saved = JudgeSave(r, plan, met, 1, record, false);
        out.wentOn = out.saved;
    }
    if (out.wentOn) {
        EXPECT_TRUE(way != Way::Open || Took(met, chooser)) << Describe(met);
        if (!out.saved) ExpectUnchanged(r);
        r.steps.Read();
        return out;
    }
    EXPECT_EQ(pl1Sel, r.group);
    EXPECT_EQ(pl2Sel, r.frame);
    EXPECT_EQ(PixelsHash(fbuf), picture) << "the picture changed although the editor stayed";
    if (way == Way::Group) {
        EXPECT_EQ(SendDlgItemMessageA(r.hMain, IDC_GROUP_LIST, LB_GETCURSEL, 0, 0), r.group);
    }
    if (way == Way::Frame) {
        EXPECT_EQ(SendDlgItemMessageA(r.hMain, IDC_FRAME_LIST, LB_GETCURSEL, 0, 0), r.frame);
    }
    ExpectUnchanged(r);
    return out;
}

void SelectGroup(SoakRun& r) {
    const int group = Pick(r, 80);
    if (!Leave(r, Way::Group, group).wentOn) return;
    r.group = group;
    r.frame = 0;
    ExpectCurArtFromFile(r);
}

void SelectFrame(SoakRun& r) {
    const int rows = int(SendDlgItemMessageA(r.hMain, IDC_FRAME_LIST, LB_GETCOUNT, 0, 0));
    const int usable = std::min(rows, int(r.known[pdata[r.group]]));
    if (usable < 1) return;
    const int frame = Pick(r, usable);
    if (!Leave(r, Way::Frame, frame).wentOn) return;
    r.frame = frame;
    ExpectCurArtFromFile(r);
}

void CursorOnCanvas(SoakRun& r) {
    RECT canvas;
    GetWindowRect(GetDlgItem(r.hMain, IDC_CANVAS), &canvas);
    SetCursorPos(canvas.left + Pick(r, kCanvasWidth), canvas.top + Pick(r, kCanvasHeight));
}

// A change of the picture is one step when it changed any pixel.
void Counted(SoakRun& r, uint64_t before) {
    if (PixelsHash(fbuf) != before) r.steps.Made(true);
}

void Paint(SoakRun& r) {
    const int slot = Pick(r, 16);
    Note(r, "paint with slot " + std::to_string(slot));
    Command(r, IDC_COLOR_BOX0 + slot, STN_CLICKED);
    if (Pick(r, 10) == 0) Command(r, IDC_DRAW_TRANS, BN_CLICKED);
    const uint64_t before = PixelsHash(fbuf);
    CursorOnCanvas(r);
    SendMessageA(r.hMain, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    for (int moves = Pick(r, 6); moves > 0; --moves) {
        CursorOnCanvas(r);
        SendMessageA(r.hMain, WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    SendMessageA(r.hMain, WM_LBUTTONUP, 0, 0);
    Counted(r, before);
    ExpectUnchanged(r);
}

void Zoom(SoakRun& r) {
    const int id = Pick(r, 2) ? IDC_ZOOM_IN : IDC_ZOOM_OUT;
    Note(r, id == IDC_ZOOM_IN ? "zoom in" : "zoom out");
    Command(r, id, BN_CLICKED, {{kEditor, PressButton(IDOK), TextHas("could not be zoomed")}});
    ExpectUnchanged(r);
}

void Shift(SoakRun& r) {
    const int id = IDM_SHIFT_UP + Pick(r, 4);
    Note(r, "shift " + std::to_string(id - IDM_SHIFT_UP));
    const uint64_t before = PixelsHash(fbuf);
    Command(r, id, 0);
    Counted(r, before);
    ExpectUnchanged(r);
}

// The palette's slots 1 to 15 in the ROM are the editor's: the only bytes
// changed since the last check are the palette's.
void ExpectPaletteWritten(SoakRun& r) {
    const palette& pal = palettes[r.group];
    RomBytes now = ReadBytes(r.rom);
    ExpectOnlyChanged(r.bytes, now, size_t(pal.offset), 30, 0, 0);
    for (int s = 1; s <= 15; ++s) {
        EXPECT_EQ(BE16(now, size_t(pal.offset) + 2 * (s - 1)), uint16_t(pal.colors[s]))
            << "slot " << s;
    }
    r.bytes.swap(now);
}

void ChangeColour(SoakRun& r) {
    const int slot = 1 + Pick(r, 15);
    const int red = Pick(r, 256), green = Pick(r, 256), blue = Pick(r, 256);
    const bool store = Pick(r, 4) != 0;
    Note(r, "colour of slot " + std::to_string(slot) + (store ? " saved" : " kept in the editor"));
    const int16_t old = palettes[r.group].colors[slot];
    const std::vector<ModalSeen> met =
        Command(r, IDC_COLOR_BOX0 + slot, STN_DBLCLK,
                {{"Color", PickColor(red, green, blue)},
                 {kEditor, PressButton(IDOK), TextHas("colour was not changed")},
                 {"Error", PressButton(store ? IDYES : IDNO), TextHas("save these changes")}});
    const bool changed = !Took(met, 1) && palettes[r.group].colors[slot] != old;
    if (changed) r.steps.Made(false, store);
    if (!store || Took(met, 1) || !Took(met, 2)) {
        ExpectUnchanged(r);
        return;
    }
    EXPECT_EQ(palettes[r.group].colors[slot],
              int16_t(RomComponent(red) | RomComponent(green) << 5 | RomComponent(blue) << 10));
    ExpectPaletteWritten(r);
    ++r.fig.paletteSaves;
}

// Undo or redo: the step the run's account holds moves across, and only a
// step whose palette went to the ROM writes it again.
void UndoOrRedo(SoakRun& r, bool undo) {
    std::vector<StepMade>& from = undo ? r.steps.undo : r.steps.redo;
    std::vector<StepMade>& to = undo ? r.steps.redo : r.steps.undo;
    Note(r, undo ? "undo" : "redo");
    Command(r, undo ? IDM_UNDO : IDM_REDO, 1,
            {{"Quillox Art Editor", PressButton(IDOK), TextHas("palette could not be written")}});
    ++(undo ? r.fig.undos : r.fig.redos);
    if (from.empty()) {
        ExpectUnchanged(r);
        return;
    }
    const StepMade step = from.back();
    from.pop_back();
    to.push_back(step);
    if (step.paletteInRom) {
        ExpectPaletteWritten(r);
    } else {
        ExpectUnchanged(r);
    }
}

void Undo(SoakRun& r) {
    UndoOrRedo(r, true);
}

void Redo(SoakRun& r) {
    UndoOrRedo(r, false);
}

// One zoom or two, then an undo: the step is taken back at the new
// magnification.
void ZoomThenUndo(SoakRun& r) {
    for (int zooms = 1 + Pick(r, 2); zooms > 0; --zooms) Zoom(r);
    Undo(r);
}

void Save(SoakRun& r) {
    const SavePlan plan = PlanSave(r);
    Note(r, std::string("save ") + SaveName(plan.mode) + " (group " + std::to_string(r.group) +
                ", frame " + std::to_string(r.frame) + ")");
    const art& captured = CaptureNow(r);
    const std::vector<ModalSeen> met = Command(r, IDC_SAVE_ART, BN_CLICKED, plan.steps);
    if (JudgeSave(r, plan, met, 0, curArt, true)) {
        EXPECT_TRUE(ShowsCapture(FrameOf(curArt), FrameOf(captured)))
            << "the run's capture differs from the editor's";
    }
}

std::string NextFile(SoakRun& r, const char* ext) {
    return r.dir + "\\f" + std::to_string(++r.files) + ext;
}

bool StartsWith(const std::string& path, const std::string& magic) {
    RomBytes head = Slice(ReadBytes(path), 0, magic.size());
    return std::string(head.begin(), head.end()) == magic;
}

void Export(SoakRun& r) {
    UpdateWindow(r.hMain);  // the exports read the preview as the last paint left it
    if (Pick(r, 2)) {
        const std::string path = NextFile(r, ".bmp");
        Note(r, "export bitmap " + path);
        Command(r, IDC_EXPORT_BITMAP, BN_CLICKED, {{"Export a Bitmap File", TypeFileName(path)}});
        EXPECT_TRUE(StartsWith(path, "BM")) << path;
        r.bmp = path;
    } else {
        const std::string path = NextFile(r, ".bin");
        Note(r, "export pixels " + path);
        Command(r, IDC_EXPORT_PIXELS, BN_CLICKED,
                {{"Export a Uncompressed Art File", TypeFileName(path)}});
        EXPECT_FALSE(ReadBytes(path).empty()) << path;
        EXPECT_TRUE(StartsWith(path.substr(0, path.size() - 4) + ".tpl", std::string("TPL\0", 4)));
        r.tiles = path;
    }
    ++r.fig.exports;
    ExpectUnchanged(r);
}

void Import(SoakRun& r) {
    const uint64_t before = PixelsHash(fbuf);
    if (Pick(r, 2) && !r.bmp.empty()) {
        Note(r, "import bitmap " + r.bmp);
        Command(r, IDC_IMPORT_BITMAP, BN_CLICKED,
                {{"Bitmap Importing Options", PostClick(IDC_BI_BROWSE), true},
                 {"Import a Bitmap File", TypeFileName(r.bmp)},
                 {"Bitmap Importing Options", PostClick(IDOK)}});
    } else if (!r.tiles.empty()) {
        // The largest number a prompt takes among the sizes.
        const char* sizes[] = {"1", "2", "4", "8", "0", "zz", "7FFFFFFF"};
        const std::string across = sizes[Pick(r, 7)], down = sizes[Pick(r, 7)];
        Note(r, "import pixels " + across + " x " + down + " from " + r.tiles);
        Command(r, IDC_IMPORT_PIXELS, BN_CLICKED,
                {{"Import an Uncompressed Art File", TypeFileName(r.tiles)},
                 {kEditor, AnswerInput(across), IsInputBox},
                 {kEditor, AnswerInput(down), IsInputBox},
                 {kEditor, PressButton(IDOK), TextHas("could not be imported")}});
    } else {
        return;
    }
    Counted(r, before);
    ++r.fig.imports;
    ExpectUnchanged(r);
}

void Reopen(SoakRun& r) {
    if (!Leave(r, Way::Open, 0).wentOn) return;
    r.group = 0;
    r.frame = 0;
    ++r.fig.reopens;
    ExpectCurArtFromFile(r);
}

// The window with the ROM opened again, as at the start of the run.
void OpenWindow(SoakRun& r) {
    r.hMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                 MAIN_DLG_Func, 0);
    ASSERT_NE(r.hMain, nullptr);
    ShowWindow(r.hMain, SW_SHOW);
    PumpMessages();
    r.steps.Read();
    Reopen(r);
}

// The window closed by File > Exit, Alt+F5, its close box or Alt+F4. With
// unsaved changes the question comes first, answered at random; a Yes that
// saves, or a No, goes on to the exit check, answered at random, which
// writes only the header. Otherwise the window stays as it was.
void Exit(SoakRun& r) {
    const HWND main = r.hMain;
    const int how = Pick(r, 4);
    const char* names[] = {"File > Exit", "Alt+F5", "the close box", "Alt+F4"};
    const Answer answer = PickAnswer(r);
    const bool unsaved = r.steps.Unsaved();
    const bool repair = Pick(r, 2) != 0;
    SavePlan plan;
    if (answer == Answer::Yes) plan = PlanSave(r);
    Note(r, std::string("exit by ") + names[how] +
                (unsaved ? std::string(", unsaved, answer ") + AnswerName(answer) : "") +
                (answer == Answer::Yes && unsaved ? std::string(", save ") + SaveName(plan.mode)
                                                  : "") +
                (repair ? ", repair" : ", no repair"));
    const art& record = CaptureNow(r);
    const uint64_t picture = PixelsHash(fbuf);
    std::vector<ModalStep> steps = {UnsavedQuestion(AnswerAction(answer))};
    steps.insert(steps.end(), plan.steps.begin(), plan.steps.end());
    const int check = int(steps.size());
    steps.push_back(Optional(
        {{kRomSumCaption, PressButton(repair ? IDYES : IDNO), TextHas("Would you like")}})[0]);
    steps.push_back(Optional({{kEditor, PressButton(IDOK), IsNotice}})[0]);
    UINT msg = WM_COMMAND;
    WPARAM wParam = how == 1 ? MAKEWPARAM(IDM_EXIT, 1) : IDM_EXIT;
    if (how == 2) msg = WM_CLOSE, wParam = 0;
    if (how == 3) msg = WM_SYSCOMMAND, wParam = SC_CLOSE;
    const std::vector<ModalSeen> met = WatchWhile(main, msg, wParam, 0, steps);
    PumpMessages();
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    const bool asked = Took(met, 0);
    EXPECT_EQ(asked, unsaved) << "the question " << (unsaved ? "did not come" : "came") << "; "
                              << Describe(met);
    ++r.fig.exits;
    if (asked) {
        ++r.fig.asked;
        ++(answer == Answer::Yes  ? r.fig.askedYes
           : answer == Answer::No ? r.fig.askedNo
                                  : r.fig.askedCancel);
    }
    bool goesOn = !asked || answer == Answer::No;
    if (asked && answer == Answer::Yes) {
        // The exit check may have repaired the header after the save: the
        // save is judged without those bytes, and they are judged below.
        const RomBytes beforeExit = r.bytes;
        r.bytes = WithHeaderOf(r.bytes, ReadBytes(r.rom));
        goesOn = JudgeSave(r, plan, met, 1, record, false);
        if (goesOn) r.bytes = WithHeaderOf(r.bytes, beforeExit);
    }
    if (!goesOn) {
        EXPECT_TRUE(IsWindow(main)) << "the window closed although the user stayed";
        EXPECT_EQ(PixelsHash(fbuf), picture);
        EXPECT_FALSE(Took(met, check)) << "the exit check ran although the window stays";
        ExpectUnchanged(r);
        return;
    }
    EXPECT_FALSE(IsWindow(main));
    RomBytes now = ReadBytes(r.rom);
    ExpectOnlyChanged(r.bytes, now, kRomSumOffset, 2, kRomEndOffset, 4);
    if (now != r.bytes) {
        EXPECT_TRUE(repair && Took(met, check)) << "the header was written without a Yes";
        EXPECT_EQ(BE16(now, kRomSumOffset), WordSum(now));
        EXPECT_EQ(BE32(now, kRomEndOffset), uint32_t(now.size() - 1));
    }
    r.bytes.swap(now);
    OpenWindow(r);
}

// A box of a command that ends without writing when cancelled, and its
// steps: the box gets `act`, then (unless `act` ends it) its cancel. With
// `closing` the act closes the window, and the box stays up while the
// question about unsaved changes comes over it.
std::vector<ModalStep> BoxOfACommand(SoakRun& r, int kind, ModalAction act, bool cancel,
                                     bool closing, int* id, int* code, std::string* name) {
    const ModalAction answer = cancel ? Then({act, PressButton(IDCANCEL)}) : act;
    const BoxTest any = [](HWND) { return true; };
    switch (kind) {
        case 0:
            *id = IDC_EXPORT_BITMAP, *code = BN_CLICKED, *name = "the bitmap export chooser";
            return {{"Export a Bitmap File", answer, any, closing}};
        case 1:
            *id = IDC_COLOR_BOX0 + 1 + Pick(r, 15), *code = STN_DBLCLK,
            *name = "the colour chooser";
            return {{"Color", answer, any, closing}};
        case 2:
            SendDlgItemMessageA(r.hMain, IDC_FRAME_LIST, LB_SETCURSEL, r.frame, 0);
            *id = IDC_FRAME_LIST, *code = LBN_DBLCLK, *name = "the repoint prompt";
            return {{kEditor, answer, IsInputBox, closing}, {"Error", PressButton(IDOK)}};
        default:
            // Unsaved changes are kept: the Open is cancelled or ends with the window.
            *id = IDM_OPEN, *code = 0, *name = "the ROM chooser";
            return {UnsavedQuestion(PressButton(IDNO)),
                    {"Load a Quillox Rom", answer, any, closing}};
    }
}

// The window closed (WM_CLOSE still reaches it while it is disabled) under
// a box of a command, a save's among them: with unsaved changes the
// question comes over the box and is answered No; the command writes
// nothing after it, and the exit check, the last to touch the ROM, writes
// only the header and only on Yes.
void CloseUnderABox(SoakRun& r) {
    const HWND main = r.hMain;
    const ModalAction close = [main](HWND) { PostMessageA(main, WM_CLOSE, 0, 0); };
    const int kind = Pick(r, 6);
    int id = IDC_SAVE_ART, code = BN_CLICKED;
    std::string name;
    std::vector<ModalStep> steps;
    // A save refused before its first question has no box to close under.
    const ModalStep refused = {kEditor, PressButton(IDOK), TextHas("The art was not saved")};
    if (kind == 4) {
        name = "the save's end-of-file question";
        steps = {refused, {"Question", close, TextHas("end of the file"), true}};
    } else if (kind == 5) {
        name = "the save's position prompt";
        steps = {refused,
                 {"Question", PressButton(IDNO), TextHas("end of the file")},
                 {kEditor, close, IsInputBox, true}};
    } else {
        steps = BoxOfACommand(r, kind, close, false, true, &id, &code, &name);
    }
    const bool repair = Pick(r, 2) != 0;
    Note(r, "close the window under " + name + (repair ? ", repair" : ", no repair"));
    steps.push_back(UnsavedQuestion(PressButton(IDNO)));
    steps.push_back(
        {kRomSumCaption, PressButton(repair ? IDYES : IDNO), TextHas("Would you like")});
    steps.push_back({kEditor, PressButton(IDOK), IsNotice});
    const std::vector<ModalSeen> met = Command(r, id, code, steps);
    PumpMessages();
    if (kind >= 4 && Took(met, 0)) {
        ++r.fig.refused;
        ExpectUnchanged(r);
        return;
    }
    EXPECT_FALSE(IsWindow(main)) << Describe(met);
    RomBytes now = ReadBytes(r.rom);
    ExpectOnlyChanged(r.bytes, now, kRomSumOffset, 2, kRomEndOffset, 4);
    if (now != r.bytes) {
        EXPECT_TRUE(repair) << "the header was written without a Yes";
        EXPECT_EQ(BE16(now, kRomSumOffset), WordSum(now));
        EXPECT_EQ(BE32(now, kRomEndOffset), uint32_t(now.size() - 1));
    }
    r.bytes.swap(now);
    ++r.fig.closedUnderBoxes;
    OpenWindow(r);
}

// A real click on the window under a box (a list row, the canvas, the save
// button) goes nowhere: the selection, the picture and the ROM stay.
void ClickUnderABox(SoakRun& r) {
    const int target = Pick(r, 4);
    const int control = target == 0   ? IDC_FRAME_LIST
                        : target == 1 ? IDC_GROUP_LIST
                        : target == 2 ? IDC_CANVAS
                                      : IDC_SAVE_ART;
    RECT rect;
    GetWindowRect(GetDlgItem(r.hMain, control), &rect);
    const POINT at = {rect.left + 2 + Pick(r, std::max(1, int(rect.right - rect.left) - 4)),
                      rect.top + 2 + Pick(r, std::max(1, int(rect.bottom - rect.top) - 4))};
    const ModalAction click = Then({MoveAside(), [at](HWND) {
                                        ClickAt(at);
                                        Sleep(100);
                                    }});
    int id = 0, code = 0;
    std::string name;
    std::vector<ModalStep> steps =
        BoxOfACommand(r, Pick(r, 4), click, true, false, &id, &code, &name);
    Note(r, "click control " + std::to_string(control) + " under " + name);
    const int group = pl1Sel, frame = pl2Sel;
    const uint64_t picture = PixelsHash(fbuf);
    Command(r, id, code, steps);
    EXPECT_EQ(pl1Sel, group);
    EXPECT_EQ(pl2Sel, frame);
    EXPECT_EQ(PixelsHash(fbuf), picture) << "the click painted";
    ++r.fig.clicksUnderBoxes;
    ExpectUnchanged(r);
}

using Action = void (*)(SoakRun&);

struct Weighted {
    Action action;
    int weight;
};

const Weighted kActions[] = {
    {SelectGroup, 10}, {SelectFrame, 10}, {Paint, 20},         {Zoom, 8},
    {Shift, 8},        {ChangeColour, 6}, {Save, 25},          {Export, 5},
    {Import, 5},       {Reopen, 3},       {CloseUnderABox, 2}, {ClickUnderABox, 4},
    {Undo, 6},         {Redo, 3},         {ZoomThenUndo, 4},   {Exit, 2},
};
Action PickAction(SoakRun& r) {
    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    int roll = Pick(r, total);
    for (const Weighted& w : kActions) {
        if (roll < w.weight) return w.action;
        roll -= w.weight;
    }
    return kActions[0].action;
}

std::string Trace(const SoakRun& r) {
    std::string out;
    for (const std::string& line : r.trace) out += line + "\n";
    return out;
}

TEST(Soak, RandomEditingLosesNothingAndTheExitCheckRepairsTheHeader) {
    const unsigned seed = unsigned(RunNumber("seed", "QUILLOX_SOAK_SEED", 1));
    const int count = RunNumber("actions", "QUILLOX_SOAK_ACTIONS", 200);
    std::printf("soak: seed %u, %d actions\n", seed, count);
    SoakRun r;
    r.rng.seed(seed);
    r.log = EnvNumber("QUILLOX_SOAK_LOG", 0) != 0;
    r.dir = MakeTempDir("soak");
    ASSERT_FALSE(r.dir.empty());
    r.rom = MakeDemoRom(r.dir);
    ASSERT_FALSE(r.rom.empty()) << "the demo ROM could not be made";
    r.bytes = ReadBytes(r.rom);
    for (int g = 0; g < 80; ++g) r.known[pdata[g]] = TableEntries(r.bytes, pdata[g]).size();

    OpenWindow(r);
    const ULONGLONG start = GetTickCount64();
    for (r.fig.actions = 1; r.fig.actions <= count; ++r.fig.actions) {
        PickAction(r)(r);
        PumpMessages(1);
        if (testing::Test::HasFailure()) break;
    }
    const bool failed = testing::Test::HasFailure();
    EXPECT_FALSE(failed) << "seed " << seed << ", last actions:\n" << Trace(r);

    const std::vector<ModalSeen> met =
        WatchWhile(r.hMain, WM_CLOSE, 0, 0,
                   Optional({{kEditor, PressButton(IDNO), TextHas("changes that are not saved")},
                             {kRomSumCaption, PressButton(IDYES)}}));
    PumpMessages();
    EXPECT_TRUE(AllAnswered(met)) << Describe(met);
    const RomBytes end = ReadBytes(r.rom);
    ASSERT_GT(end.size(), 0x200u);
    EXPECT_EQ(BE16(end, kRomSumOffset), WordSum(end));
    EXPECT_EQ(BE32(end, kRomEndOffset), uint32_t(end.size() - 1));

    // The editor keeps the ROM open until the program ends; the run is over.
    std::fclose(ROM);
    ROM = nullptr;
    rom_open = false;
    if (!failed) RemoveTree(r.dir);  // a failed run's files are kept for a look
    const double seconds = double(GetTickCount64() - start) / 1000.0;
    const Figures& f = r.fig;
    std::printf(
        "soak: seed %u, %d actions in %.1f s; %d saves (%d at the end, %d at typed positions, "
        "%d in place), %d refused, %d declined, %d palette saves, %d imports, %d exports, "
        "%d reopens, %d closes and %d clicks under a box, %d exits, %d undos, %d redos; the "
        "unsaved-changes question %d times (%d Yes, %d No, %d stayed); ROM %zu bytes; %s\n",
        seed, std::min(f.actions, count), seconds, f.saves, f.atEnd, f.typed, f.inPlace, f.refused,
        f.declined, f.paletteSaves, f.imports, f.exports, f.reopens, f.closedUnderBoxes,
        f.clicksUnderBoxes, f.exits, f.undos, f.redos, f.asked, f.askedYes, f.askedNo,
        f.askedCancel, end.size(), failed ? "FAILED" : "passed");
}

}  // namespace
