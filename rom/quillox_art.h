// The art frame record: reading it from the ROM, the storability check and writing it back.
#pragma once
#include <cstdint>

#include "rom/io_result.h"

// One span of a frame: a horizontal run of palette indices on row y.
struct span {
    int16_t xStart;
    int16_t xEnd;  // one past the last pixel
    int16_t y;
    int16_t pixels[500];
};

// One decoded frame. Records 0..lastSpan of spans are in use.
struct art {
    int32_t offset;
    int16_t left;
    int16_t right;
    int16_t top;
    int16_t bottom;
    int16_t lastSpan;
    span spans[500];
};

// The frame being edited.
extern art curArt;

constexpr int32_t kMaxSpans = 500;
constexpr int32_t kMaxSpanPixels = 500;

// Replaces a by the frame read at offset. Stops after 500 spans and where
// the file ends, so a damaged frame never overruns the record.
void InitArt(art& a, int32_t offset);

// How InitArt's reading of a frame ends: at its end mark, where the file
// ends (or a read fails) first, or after 500 spans without an end mark.
enum class ArtEnding { kEndMark, kFileEnd, kSpanLimit };

// Bytes the frame at offset takes in the file as InitArt reads it: header,
// spans and the end mark, less where the file ends first; ending (when
// given) says which.
int32_t ReadArtLength(int32_t offset, ArtEnding* ending = nullptr);

// Why a could not be stored faithfully by WriteArt (a short sentence for
// the user), or nullptr when it can.
const char* CheckArtStorable(const art& a);

// Bytes the frame takes in the ROM once WriteArt has aligned it.
int32_t StoredArtSize(const art& a);

// Aligns a to even x in place and writes it at offset (-1: at a.offset),
// then flushes. A record that CheckArtStorable refuses, or one that would
// end beyond offset 0x7FFFFFFF, is left as it is and nothing is written.
// Failed unless every byte reached the file; the caller must then leave
// the pointer table alone.
IoResult WriteArt(art& a, int32_t offset);
