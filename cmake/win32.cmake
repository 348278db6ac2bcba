# The Win32 program, its resources and its tests (cross build only).
