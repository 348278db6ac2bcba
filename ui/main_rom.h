// The main window's ROM commands, the two lists, and the exit check when the window closes.
#pragma once
#include <windows.h>

#include <string>

#include "rom/quillox_pointer.h"

// Refills the group list and the frame list of group pl1Sel.
void UpdatePointers(pointer (&tables)[80], HWND hDlg);

// Before anything replaces the picture (another frame or group, another
// ROM, the end of the program): when it holds changes that are not saved,
// asks whether to save them first. True when the caller may go on: No, or
// Yes and the frame was saved. False when the user cancelled, the save did
// not go through, or the window went away meanwhile.
bool MayDropChanges(HWND hDlg);

void OpenRomCmd(HWND hDlg);
// The Open command after its chooser: the checks and questions about the
// file, then the open.
void OpenRomPath(HWND hDlg, const std::string& path);
void SelectGroupCmd(HWND hDlg);
void SelectFrameCmd(HWND hDlg);
void RepointFrameCmd(HWND hDlg);
void GroupHelpCmd(HWND hDlg);
void FrameHelpCmd(HWND hDlg);
void SaveArtCmd(HWND hDlg);
// The save command; true when the frame and its entry were written.
bool SaveArt(HWND hDlg);
void ExitCmd(HWND hDlg);
// WM_DESTROY: the exit check while a ROM is open, then the end of the loop.
void DestroyMain();
