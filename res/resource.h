// Identifiers of the program's resources, for the resource script, the window and the tests.
#pragma once

// Dialog templates, menu, accelerators, icon
#define IDD_MAIN 102
#define IDD_BITMAP_IMPORT 103
#define IDD_ABOUT 104
#define IDD_INPUT 105
#define IDR_MAIN_MENU 106
#define IDR_ACCEL 4
#define IDI_QUILLOX 101
#ifndef VS_VERSION_INFO
#define VS_VERSION_INFO 1
#endif

// Main window controls (dialog 102); a button shares its id with the menu
// item and accelerator of the same command.
#define IDC_GROUP_LIST 1001
#define IDC_FRAME_LIST 1002
#define IDC_GROUP_HELP 1003  // "What's This?" beside the group list
#define IDC_FRAME_HELP 1004  // "What's This?" beside the frame list
#define IDC_CANVAS 1005
#define IDC_ZOOM_OUT 1006  // "-", View > Demagnify Art, Alt+D
#define IDC_ZOOM_IN 1007   // "+", View > Magnify Art, Alt+M
#define IDC_CLR 1008
// Colour boxes for palette slots 0..15: IDC_COLOR_BOX0 + slot.
#define IDC_COLOR_BOX0 1009
#define IDC_COLOR_BOX15 1024
#define IDC_CUR_COLOR 1025
#define IDC_SAVE_ART 1026    // also Art > Save current art, Alt+S
#define IDC_DRAW_TRANS 1027  // "Draw with Trans."
#define IDC_PREVIEW 1028
#define IDC_IMPORT_BITMAP 1029  // also Art menu, Shift+B
#define IDC_EXPORT_BITMAP 1030  // also Art menu, Alt+B
#define IDC_IMPORT_PIXELS 1031  // also Art menu (no key)
#define IDC_EXPORT_PIXELS 1032  // also Art menu, Alt+P
#define IDC_IMPORT_SC 1033      // button "Import art from rom via .SC file"

// Menu-only commands
#define IDM_IMPORT_SC 104  // Art > Import art from rom mapping it with .SC file
#define IDM_OPEN 40001
#define IDM_EXIT 40002
#define IDM_GRID 40003
#define IDM_SHIFT_UP 40004
#define IDM_SHIFT_DOWN 40005
#define IDM_SHIFT_LEFT 40006
#define IDM_SHIFT_RIGHT 40007
#define IDM_ABOUT 40008
#define IDM_UNDO 40010            // Edit > Undo, Ctrl+Z
#define IDM_REDO 40011            // Edit > Redo, Ctrl+Y and Ctrl+Shift+Z
#define IDM_COPY 40020            // Edit > Copy, Ctrl+C
#define IDM_PASTE 40021           // Edit > Paste, Ctrl+V
#define IDM_EXPORT_PALETTE 40022  // Art > Export palette...
#define IDM_IMPORT_PALETTE 40023  // Art > Import palette...

// The artist's tools: Tools popup, its keys, and the commands beside them
#define IDM_TOOL_PENCIL 41000  // Tools > Pencil, B
#define IDM_TOOL_FILL 41001    // Tools > Fill, G
#define IDM_TOOL_LINE 41002    // Tools > Line, L
#define IDM_TOOL_RECT 41003    // Tools > Rectangle, U
#define IDM_TOOL_PICK 41004    // Tools > Pick, I
#define IDM_TOOL_CANCEL 41005  // Esc: drops a line or box being dragged
#define IDM_FLIP_H 41010       // Art > Flip horizontally, Shift+H
#define IDM_FLIP_V 41011       // Art > Flip vertically, Shift+V
#define IDM_ONION_SKIN 41020   // View > Onion skin
#define IDM_PLAY_FRAMES 41021  // View > Play frames...

// Frame player (modeless, owned by the main window)
#define IDD_FRAME_PLAYER 41050
#define IDC_FP_VIEW 41051
#define IDC_FP_PLAY 41052  // "Play" / "Pause"
#define IDC_FP_PREV 41053
#define IDC_FP_NEXT 41054
#define IDC_FP_SLOWER 41055
#define IDC_FP_FASTER 41056
#define IDC_FP_SPEED 41057  // "8 frames a second"
#define IDC_FP_FRAME 41058  // "Frame 1 of 3"
#define IDC_FP_ZOOM_OUT 41059
#define IDC_FP_ZOOM_IN 41060
#define IDC_FP_ZOOM 41061  // "2x"

// Bitmap import dialog (103)
#define IDC_BI_VIEW 1101  // portion selector
#define IDC_BI_ZOOM_IN 1102
#define IDC_BI_ZOOM_OUT 1103
#define IDC_BI_SCROLL_UP 1104
#define IDC_BI_SCROLL_DOWN 1105
#define IDC_BI_SCROLL_LEFT 1106
#define IDC_BI_SCROLL_RIGHT 1107
#define IDC_BI_IMPORT_PALETTE 1108
#define IDC_BI_IMPORT_PORTION 1109
#define IDC_BI_RECOMMEND 1110
#define IDC_BI_FILENAME 1111
#define IDC_BI_BROWSE 1112

// Input box (105)
#define IDC_INPUT_PROMPT 1301
#define IDC_INPUT_EDIT 1302
