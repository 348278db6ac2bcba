// The fault tests' fixture ROM image.
#include "faults/fault_rom.h"

RomImage FixtureImage() {
    RomImage image = MakeRomImage(kImageSize);
    // Values step by 7 modulo 256 (3, 10, 17), repeating only after 256 bytes.
    for (size_t i = 0; i < kImageSize; i++) image.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    SetBytes(image, kFrameAt,
             {0xFF, 0xFC, 0x00, 0x03, 0xFE, 0x00, 0x01, 0x00,  // left -4, right 3, top -2, bottom 1
              0xFC, 0x00, 0xFE, 0x00, 1,    2,    3,    4,     // -4..0 on row -2
              0x00, 0x04, 0x01, 0x00, 5,    6,    7,    8,     // 0..4 on row 1
              0x00, 0x00});
    SetBE32(image, kTableAt, 0x02000000 + kFrameAt);
    SetBE32(image, kTableAt + 4, 0x02000000 + kFrameAt);
    return image;
}
