// The end-to-end run's checks of screenshots of the virtual desktop.
#pragma once
// Checks of screenshots of the virtual desktop (binary PPM, as ImageMagick's
// `import` writes them) against what the window should show at a stage.
#include <cstdint>

// What the window shows at one stage: the frame's pixels and the group's
// palette.
struct Stage {
    int width, height;
    uint32_t (*rgb)(int, int);
    uint16_t slots[16];
};

// After the stroke; after the import of the painted bitmap.
Stage StrokeStage();
Stage ImportStage();

// quillox-e2e-tool shot PICTURE.ppm stroke|import
int Shot(const char* path, const Stage& stage);
