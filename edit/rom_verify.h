// The check of a ROM after a risky save: its tables, its frames and where they lie.
#pragma once
#include <string>
#include <vector>

// The checks of a ROM after a risky save, over the open ROM and its tables
// as read: every pointer table within the file, every listed frame read
// through its end mark within the file and the record's 500 spans, no two
// frames' stored bytes overlapping unless they are one frame that several
// entries list, and no frame over the header, a table or a palette. Each
// problem is one sentence; none means the ROM passed.
std::vector<std::string> VerifyRom();
