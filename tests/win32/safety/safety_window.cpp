// The Win32 safety tests' main window over a fresh fixture ROM, and its frame saves.
#include "win32/safety/safety_window.h"

#include <cstdio>

#include "app/main.h"
#include "res/resource.h"
#include "rom/fix_checksum.h"

// Gives each test its own directory, main window and ROM copy, and takes them down again. The
// order matters: the directory must exist before OpenFresh writes the fixture there, and the
// window before the ROM is opened through it. The save helpers send the button's command with
// answers ready for the boxes it may open, and return the boxes that did. RunOnHost and HostPath
// reach past Wine, so that files can change without the editor taking part.
void SafetyTest::SetUp() {
    dir = MakeTempDir("safety");
    ASSERT_FALSE(dir.empty());
    hMain = CreateMain();
    ASSERT_NE(hMain, nullptr);
    OpenFresh("rom.bin");
}

// A test may have closed the window itself, hence the IsWindow check. The ROM is closed before the
// directory is removed, because Windows normally refuses to delete an open file.
void SafetyTest::TearDown() {
    if (hMain && IsWindow(hMain)) CloseMain(hMain, IDNO);
    PumpMessages();
    // The editor keeps the last ROM open until the program ends.
    if (ROM) std::fclose(ROM);
    // These globals outlive the window; cleared, they keep the next test from starting with a
    // closed stream.
    ROM = nullptr;
    rom_open = false;
    if (!dir.empty()) RemoveTree(dir);
}

void SafetyTest::OpenFresh(const char* name) {
    rom = WriteFixture(dir, name);
    before = ReadBytes(rom);
    ASSERT_TRUE(OpenThroughWindow(hMain, rom));
}

std::vector<ModalStep> WithErrorBoxes(std::vector<ModalStep> steps) {
    steps.push_back(DeclineWritingWithoutBackup());
    // This step has no condition, so it goes in after the callers' own kEditor steps, such as the
    // input box of SaveAt.
    steps.push_back({kEditor, PressButton(IDOK)});
    return steps;
}

// The second question step has no text condition and stands for whatever is asked after the
// end-of-file question.
std::vector<ModalSeen> SafetyTest::SaveAtEnd(int confirm) {
    return Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                   WithErrorBoxes({{"Question", PressButton(IDYES), TextHas("end of the file")},
                                   {"Question", PressButton(confirm)}}));
}

// No to the end of the file leads to the input box, where entry is read as hexadecimal: "100"
// means offset 0x100.
std::vector<ModalSeen> SafetyTest::SaveAt(const std::string& entry, int confirm) {
    return Command(hMain, IDC_SAVE_ART, BN_CLICKED,
                   WithErrorBoxes({{"Question", PressButton(IDNO), TextHas("end of the file")},
                                   {kEditor, AnswerInput(entry), IsInputBox},
                                   {"Question", PressButton(confirm)}}));
}

// Wine runs host programs through an entry point of its own ntdll, and
// gives the host path of a DOS path through kernel32.
bool RunOnHost(const std::vector<std::string>& argv) {
    using Spawn = LONG(CDECL*)(char* const* argv, BOOL wait);
    const auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll"), "__wine_unix_spawnvp")));
    // The entry point exists only under Wine; elsewhere the call reports failure.
    if (!spawn) return false;
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    // The pointers refer into args, which must not change from here until the call returns. The
    // list ends with a null pointer.
    for (std::string& a : args) pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    return spawn(pointers.data(), TRUE) == 0;
}

std::string HostPath(const std::string& dosPath) {
    using UnixName = char*(CDECL*)(const WCHAR* dos);
    const auto name = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!name) return std::string();
    // Each byte becomes one wide character, so the path must be plain ASCII.
    std::wstring wide(dosPath.begin(), dosPath.end());
    char* host = name(wide.c_str());
    if (!host) return std::string();
    std::string out = host;
    // The returned name was allocated on the process heap and belongs to the caller, so it is
    // copied and then freed.
    HeapFree(GetProcessHeap(), 0, host);
    return out;
}
