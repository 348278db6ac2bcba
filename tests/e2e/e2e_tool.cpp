// The end-to-end test's helper program and its subcommands.
// Helper of the end-to-end test (run-e2e.sh): writes the fixture ROM and the
// changed bitmap (e2e_fixture, e2e_pictures), tells the script where the
// editor's controls are on the screen (e2e_windows), and checks the
// screenshots (e2e_shots), the exported bitmap and the saved ROM
// (e2e_saved_rom). The editor itself is driven only by X input.
//   quillox-e2e-tool make ROM
//   quillox-e2e-tool locate [GROUP]       (prints "name x y" lines)
//   quillox-e2e-tool locate-import        (the same for the bitmap import dialog)
//   quillox-e2e-tool locate-player        (the same for the frame player)
//   quillox-e2e-tool locate-box CAPTION   (the same for a message box's buttons)
//   quillox-e2e-tool idle                 (returns once the editor takes messages again)
//   quillox-e2e-tool rows                 (prints "groups N frames M", the lists' rows)
//   quillox-e2e-tool active CAPTION       (returns once that window has the keyboard)
//   quillox-e2e-tool text CAPTION         (prints the text of the message box CAPTION)
//   quillox-e2e-tool shot PICTURE.ppm stroke|import
//   quillox-e2e-tool exported BMP         (the bitmap exported after the stroke)
//   quillox-e2e-tool paint BMP            (writes the frame as changed in a paint program)
//   quillox-e2e-tool rom ROM SIZE         (the bytes after both saves and exit;
//                                          SIZE: the length after the first save)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/e2e_fixture.h"
#include "e2e/e2e_pictures.h"
#include "e2e/e2e_saved_rom.h"
#include "e2e/e2e_shots.h"
#include "e2e/e2e_windows.h"

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "make" && argc == 3) return Make(argv[2]);
    if (cmd == "locate") return Locate(argc > 2 ? std::atoi(argv[2]) : kGroup);
    if (cmd == "locate-import") return LocateImport();
    if (cmd == "locate-player") return LocatePlayer();
    if (cmd == "locate-box" && argc == 3) return LocateBox(argv[2]);
    if (cmd == "idle") return Idle();
    if (cmd == "rows") return Rows();
    if (cmd == "active" && argc == 3) return Active(argv[2]);
    if (cmd == "text" && argc == 3) return Text(argv[2]);
    if (cmd == "shot" && argc == 4 && std::strcmp(argv[3], "stroke") == 0)
        return Shot(argv[2], StrokeStage());
    if (cmd == "shot" && argc == 4 && std::strcmp(argv[3], "import") == 0)
        return Shot(argv[2], ImportStage());
    if (cmd == "exported" && argc == 3) return Exported(argv[2]);
    if (cmd == "paint" && argc == 3) return Paint(argv[2]);
    if (cmd == "rom" && argc == 4) return Rom(argv[2], std::strtoul(argv[3], nullptr, 10));
    std::fprintf(
        stderr,
        "usage: quillox-e2e-tool make ROM | locate [GROUP] | locate-import | locate-player |\n"
        "       locate-box CAPTION | idle | active CAPTION | text CAPTION |\n"
        "       shot PPM stroke|import |\n"
        "       exported BMP | paint BMP | rom ROM SIZE\n");
    return 2;
}
