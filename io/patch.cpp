// IPS and BPS patches: making one from two files, and applying one with every check.
#include "io/patch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/crc32.h"
#include "io/file_names.h"
#include "rom/misc_funcs.h"

namespace {

const uint8_t kIpsHeader[5] = {'P', 'A', 'T', 'C', 'H'};
const uint8_t kIpsEnd[3] = {'E', 'O', 'F'};
// The record's length field has 16 bits, and 0 in it marks a run record, so a literal holds 1 to
// 65535 bytes.
constexpr size_t kIpsMaxRecord = 0xFFFF;
// Changed runs closer than a record header's 5 bytes share one record.
constexpr size_t kIpsJoinGap = 5;
// A run of one byte value this long costs less as a run record (8 bytes)
// than inside a literal record that has to be split around it (5 + 8).
constexpr size_t kIpsRunWorth = 14;

const uint8_t kBpsHeader[4] = {'B', 'P', 'S', '1'};
// Three CRC32 values of 4 bytes each: of the source, of the target, and of the patch itself up to
// that last value.
constexpr size_t kBpsFooter = 12;
// The values are the low two bits of each action number in the file, so the format fixes them.
// MakeBps never writes kSourceCopy, but RunBpsActions carries it out.
enum BpsAction { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };
// Runs shorter than this are cheaper as literal bytes than as an action.
constexpr size_t kBpsRunWorth = 4;

std::string Hex(uint64_t v) {
    return HexText(static_cast<int64_t>(v));
}

// The low bytes (2 or 3) of v at the end of out, big-endian.
void AppendBE(PatchBytes& out, uint32_t v, int bytes) {
    uint8_t b[4];
    PutBE32(b, static_cast<int32_t>(v));
    // PutBE32 puts the high byte first, so the tail holds the low bytes: 0x012345 with 3 bytes
    // gives 01 23 45.
    out.insert(out.end(), b + 4 - bytes, b + 4);
}

void AppendLE32(PatchBytes& out, uint32_t v) {
    uint8_t b[4];
    PutLE32(b, v);
    out.insert(out.end(), b, b + 4);
}

bool StartsWith(const PatchBytes& bytes, const uint8_t* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

struct Range {
    size_t start;
    size_t end;
};

// Bytes behind the end of the source differ whatever they hold: the file
// grows only where a record writes.
bool Differs(const PatchBytes& source, const PatchBytes& target, size_t i) {
    return i >= source.size() || source[i] != target[i];
}

std::vector<Range> ChangedRanges(const PatchBytes& source, const PatchBytes& target) {
    std::vector<Range> ranges;
    size_t n = target.size();
    for (size_t i = 0; i < n;) {
        if (!Differs(source, target, i)) {
            i++;
            continue;
        }
        size_t last = i;
        // last is the latest differing byte, so a range never ends in unchanged ones. Differences
        // at 10 and 15 join into one range, since the four equal bytes between cost less than a
        // new header; 10 and 16 stay apart.
        for (size_t j = i + 1; j < n && j - last <= kIpsJoinGap; j++) {
            if (Differs(source, target, j)) last = j;
        }
        ranges.push_back({i, last + 1});
        i = last + 1;
    }
    return ranges;
}

// Files are compared a block at a time first: ROM images hold long runs,
// and long stretches that a patch leaves as they are.
constexpr size_t kCompareBlock = 4096;

// Counts the bytes equal to the one at at, itself included, so the result is 1 or more; at must
// lie below end.
size_t RunLength(const PatchBytes& bytes, size_t at, size_t end, size_t cap) {
    // Comparing cap with the room left, not at + cap with end, keeps the SIZE_MAX that MakeBps
    // passes from overflowing.
    const size_t limit = cap < end - at ? at + cap : end;
    size_t i = at + 1;
    // Each block equal to the one a byte before it continues the run.
    while (i + kCompareBlock <= limit &&
           std::memcmp(&bytes[i], &bytes[i - 1], kCompareBlock) == 0) {
        i += kCompareBlock;
    }
    while (i < limit && bytes[i] == bytes[at]) i++;
    return i - at;
}

void PutIpsRecord(PatchBytes& patch, const PatchBytes& target, size_t at, size_t length, bool run) {
    AppendBE(patch, static_cast<uint32_t>(at), 3);
    if (run) {
        // A length of 0 tells the reader that a count and one value follow. Twenty bytes of FF at
        // 0x100 are written as 00 01 00, 00 00, 00 14, FF.
        AppendBE(patch, 0, 2);
        AppendBE(patch, static_cast<uint32_t>(length), 2);
        patch.push_back(target[at]);
        return;
    }
    AppendBE(patch, static_cast<uint32_t>(length), 2);
    patch.insert(patch.end(), target.begin() + at, target.begin() + at + length);
}

// Writes the records of one changed range. A record that would leave the
// next one to start at kIpsEofOffset is made one byte longer or shorter.
void PutIpsRange(PatchBytes& patch, const PatchBytes& target, Range r) {
    // An offset whose three bytes spell "EOF" would be read as the end mark by ApplyIps. Starting
    // a byte early rewrites one byte with the value it already has.
    if (r.start == kIpsEofOffset) r.start--;
    for (size_t at = r.start; at < r.end;) {
        size_t length = RunLength(target, at, r.end, kIpsMaxRecord);
        bool run = length >= kIpsRunWorth;
        if (!run) {
            size_t q = at;
            while (q < r.end && q - at < kIpsMaxRecord) {
                size_t next = RunLength(target, q, r.end, kIpsMaxRecord);
                if (next >= kIpsRunWorth) break;
                q += next;
            }
            // The last short run may carry q a few bytes past the largest record.
            length = std::min(q - at, kIpsMaxRecord);
        }
        // Only an offset where another record of this range would start matters; a range may well
        // end there. A run is shortened, since the byte after it may hold another value; a literal
        // grows unless it is already full.
        if (at + length == kIpsEofOffset && at + length < r.end) {
            if (!run && length < kIpsMaxRecord) {
                length++;
            } else {
                length--;
            }
        }
        PutIpsRecord(patch, target, at, length, run);
        at += length;
    }
}

}  // namespace

IoResult MakeIps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch) {
    patch.clear();
    std::vector<Range> ranges = ChangedRanges(source, target);
    if (!ranges.empty() && ranges.back().end > kIpsLimit) {
        size_t first = std::max(ranges.back().start, kIpsLimit);
        return Refuse("IPS cannot change bytes behind 16 MiB; the files differ at " + Hex(first),
                      IoKind::kTooLarge);
    }
    bool truncated = target.size() < source.size();
    if (truncated && target.size() >= kIpsLimit) {
        return Refuse("IPS cannot cut a file to " + Hex(target.size()) +
                          " bytes; the size must be below 16 MiB",
                      IoKind::kTooLarge);
    }
    patch.assign(kIpsHeader, kIpsHeader + sizeof kIpsHeader);
    for (const Range& r : ranges) PutIpsRange(patch, target, r);
    patch.insert(patch.end(), kIpsEnd, kIpsEnd + sizeof kIpsEnd);
    if (truncated) AppendBE(patch, static_cast<uint32_t>(target.size()), 3);
    return {};
}

IoResult ApplyIps(const PatchBytes& source, const PatchBytes& patch, PatchBytes& target) {
    if (!StartsWith(patch, kIpsHeader, sizeof kIpsHeader)) {
        return Refuse("not an IPS patch (it does not start with \"PATCH\")");
    }
    PatchBytes out = source;
    size_t pos = sizeof kIpsHeader;
    size_t n = patch.size();
    for (;;) {
        // The end mark is looked for before a record is read, since its three bytes stand where an
        // offset would. pos never passes n, so n - pos does not wrap around.
        if (n - pos >= 3 && std::memcmp(patch.data() + pos, kIpsEnd, 3) == 0) break;
        if (n - pos < 5) return Refuse("the patch ends inside a record at byte " + Hex(pos));
        size_t at = GetBE24(patch.data() + pos);
        size_t length = GetBE16(patch.data() + pos + 3);
        pos += 5;
        if (length == 0) {
            if (n - pos < 3) return Refuse("the patch ends inside a record at byte " + Hex(pos));
            size_t count = GetBE16(patch.data() + pos);
            uint8_t value = patch[pos + 2];
            pos += 3;
            // A record may write behind the end of the file, which then grows; a gap before the
            // record is filled with 0.
            if (out.size() < at + count) out.resize(at + count, 0);
            std::fill(out.begin() + at, out.begin() + at + count, value);
            continue;
        }
        if (n - pos < length) return Refuse("the patch ends inside a record at byte " + Hex(pos));
        if (out.size() < at + length) out.resize(at + length, 0);
        std::copy(patch.begin() + pos, patch.begin() + pos + length, out.begin() + at);
        pos += length;
    }
    pos += 3;
    // Exactly three bytes behind the end mark are the size to cut to, and none means no cut. This
    // size never makes the file grow, so a larger one is refused.
    if (n - pos == 3) {
        size_t size = GetBE24(patch.data() + pos);
        if (size > out.size()) {
            return Refuse("the patch cuts the file to " + Hex(size) +
                          " bytes, more than it holds (" + Hex(out.size()) + ")");
        }
        out.resize(size);
    } else if (n != pos) {
        return Refuse("the patch holds " + std::to_string(n - pos) +
                      " bytes behind its end mark \"EOF\"");
    }
    target.swap(out);
    return {};
}

namespace {

// Seven bits a byte, low ones first, with the high bit set on the last byte. The decrement at each
// step gives every number one encoding only: 300 becomes 2C 81, and 128 becomes 00 80.
void PutNumber(PatchBytes& out, uint64_t n) {
    for (;;) {
        uint8_t low = n & 0x7F;
        n >>= 7;
        if (n == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        n--;
    }
}

// Reads one of the format's variable-length numbers at pos, which it moves
// past it; false when the number runs past end or is too large to mean
// anything in a file.
bool GetNumber(const PatchBytes& patch, size_t& pos, size_t end, uint64_t& n) {
    n = 0;
    uint64_t shift = 1;
    for (;;) {
        // At most eight bytes are taken, which keeps n below 2 to the 57th and so within 64 bits.
        if (pos >= end || shift > (uint64_t(1) << 49)) return false;
        uint8_t x = patch[pos++];
        n += (x & 0x7F) * shift;
        if (x & 0x80) return true;
        shift <<= 7;
        // Gives back the 1 that PutNumber took off at this step: 2C 81 reads as 44 + 128 + 128 =
        // 300.
        n += shift;
    }
}

void PutAction(PatchBytes& out, BpsAction action, size_t length) {
    // The length is stored less 1, so it must not be 0, which the callers see to. Five literal
    // bytes give (4 << 2) | 1 = 17, written as the byte 91.
    PutNumber(out, (uint64_t(length - 1) << 2) | action);
}

struct LiteralRun {
    size_t start = 0;
    size_t length = 0;
};

// Has to run before any other action is written, because the reader fills the target in order. An
// empty run writes nothing.
void FlushLiteral(PatchBytes& patch, const PatchBytes& target, LiteralRun& run) {
    if (run.length == 0) return;
    PutAction(patch, kTargetRead, run.length);
    patch.insert(patch.end(), target.begin() + run.start, target.begin() + run.start + run.length);
    run.length = 0;
}

size_t SameAsSource(const PatchBytes& source, const PatchBytes& target, size_t at) {
    const size_t limit = std::min(source.size(), target.size());
    size_t i = at;
    while (i + kCompareBlock <= limit && std::memcmp(&source[i], &target[i], kCompareBlock) == 0) {
        i += kCompareBlock;
    }
    while (i < limit && source[i] == target[i]) i++;
    return i > at ? i - at : 0;
}

uint64_t SignedStep(int64_t delta) {
    return delta < 0 ? (uint64_t(-delta) << 1) | 1 : uint64_t(delta) << 1;
}

void PutBpsHeader(PatchBytes& patch, const PatchBytes& source, const PatchBytes& target) {
    patch.assign(kBpsHeader, kBpsHeader + sizeof kBpsHeader);
    PutNumber(patch, source.size());
    PutNumber(patch, target.size());
    PutNumber(patch, 0);
}

void PutBpsFooter(PatchBytes& patch, const PatchBytes& source, const PatchBytes& target) {
    AppendLE32(patch, Crc32(source.data(), source.size()));
    AppendLE32(patch, Crc32(target.data(), target.size()));
    AppendLE32(patch, Crc32(patch.data(), patch.size()));
}

IoResult TooLargeForBps(const PatchBytes& source, const PatchBytes& target) {
    if (source.size() > kMaxPatchedBytes || target.size() > kMaxPatchedBytes) {
        return Refuse("the files are larger than " + Hex(kMaxPatchedBytes) + " bytes",
                      IoKind::kTooLarge);
    }
    return {};
}

// The header and the actions of the linear form; the sums go after them.
void PutLinearBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch) {
    PutBpsHeader(patch, source, target);
    LiteralRun literal;
    size_t copiedFrom = 0;  // where the last copy of the target ended
    for (size_t at = 0; at < target.size();) {
        size_t same = SameAsSource(source, target, at);
        size_t repeats = RunLength(target, at, target.size(), SIZE_MAX) - 1;
        if (same >= kBpsRunWorth && same >= repeats) {
            FlushLiteral(patch, target, literal);
            PutAction(patch, kSourceRead, same);
            at += same;
            continue;
        }
        if (literal.length == 0) literal.start = at;
        literal.length++;
        at++;
        if (repeats < kBpsRunWorth) continue;
        // The byte just taken literally is copied forward over the run.
        FlushLiteral(patch, target, literal);
        PutAction(patch, kTargetCopy, repeats);
        PutNumber(patch,
                  SignedStep(static_cast<int64_t>(at - 1) - static_cast<int64_t>(copiedFrom)));
        at += repeats;
        copiedFrom = at - 1;
    }
    FlushLiteral(patch, target, literal);
}

}  // namespace

IoResult MakeLinearBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch) {
    IoResult r = TooLargeForBps(source, target);
    if (!r.ok) return r;
    PutLinearBps(source, target, patch);
    PutBpsFooter(patch, source, target);
    return {};
}

namespace {

// Blocks of this many bytes are hashed to find where a run of the target
// was seen before, in the source or in the target already written.
constexpr size_t kBlock = 8;
// Each index holds at most 2^22 positions (16 MiB) and is kept at most half
// full: a larger file has only every stride-th position indexed, which
// still finds a match a block and a stride long.
constexpr int kMinIndexBits = 10;
constexpr int kMaxIndexBits = 22;
constexpr uint32_t kNoPosition = UINT32_MAX;
// A copy must save at least this many bytes over writing its bytes literally.
constexpr size_t kCopyWorth = 3;

uint64_t BlockAt(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Where a block was first seen, by the hash of its bytes; later blocks of
// the same hash are not kept, so a run of one value is found from its start.
struct BlockIndex {
    std::vector<uint32_t> slots;
    int shift = 64;
    size_t stride = 1;
};

BlockIndex MakeIndex(size_t bytes) {
    BlockIndex index;
    int bits = kMinIndexBits;
    while (bits < kMaxIndexBits && (size_t(1) << bits) < 2 * bytes) bits++;
    const size_t half = (size_t(1) << bits) / 2;
    index.shift = 64 - bits;
    index.slots.assign(size_t(1) << bits, kNoPosition);
    index.stride = bytes <= half ? 1 : (bytes + half - 1) / half;
    return index;
}

size_t SlotOf(const BlockIndex& index, const uint8_t* block) {
    return (BlockAt(block) * 0x9E3779B97F4A7C15ull) >> index.shift;
}

void Remember(BlockIndex& index, const PatchBytes& bytes, size_t at) {
    uint32_t& slot = index.slots[SlotOf(index, &bytes[at])];
    if (slot == kNoPosition) slot = static_cast<uint32_t>(at);
}

// The length of the common start of a and b, at most limit bytes. The two
// may overlap: a copy of the target may read what it is writing.
size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    // Most places looked at differ at once.
    if (limit == 0 || a[0] != b[0]) return 0;
    size_t i = 0;
    while (i + kCompareBlock <= limit && std::memcmp(a + i, b + i, kCompareBlock) == 0) {
        i += kCompareBlock;
    }
    while (i + kBlock <= limit && BlockAt(a + i) == BlockAt(b + i)) i += kBlock;
    while (i < limit && a[i] == b[i]) i++;
    return i;
}

size_t NumberBytes(uint64_t n) {
    size_t count = 1;
    for (n >>= 7; n != 0; n >>= 7) {
        n--;
        count++;
    }
    return count;
}

// One action that takes target bytes from somewhere other than the patch.
struct Copy {
    BpsAction action = kSourceRead;
    size_t at = 0;    // where in the target it starts
    size_t from = 0;  // where it reads: the source, or the target before at
    size_t length = 0;
};

struct BpsWriter {
    const PatchBytes& source;
    const PatchBytes& target;
    PatchBytes& patch;
    BlockIndex sourceIndex;
    BlockIndex targetIndex;
    size_t at = 0;
    size_t literalStart = 0;  // target bytes from here to at go literally
    size_t sourceNext = 0;    // the relative positions of the two copy actions
    size_t targetNext = 0;
    size_t indexedTo = 0;  // the next target position to remember
};

int64_t Distance(size_t from, size_t next) {
    return static_cast<int64_t>(from) - static_cast<int64_t>(next);
}

size_t CostOf(const BpsWriter& w, const Copy& c) {
    size_t cost = NumberBytes(uint64_t(c.length - 1) << 2 | c.action);
    if (c.action == kSourceCopy) cost += NumberBytes(SignedStep(Distance(c.from, w.sourceNext)));
    if (c.action == kTargetCopy) cost += NumberBytes(SignedStep(Distance(c.from, w.targetNext)));
    return cost;
}

// The copy of the bytes at w.at reading from from, grown back over the
// literal bytes before it where they match too.
Copy Measure(const BpsWriter& w, BpsAction action, size_t from) {
    const PatchBytes& read = action == kSourceRead || action == kSourceCopy ? w.source : w.target;
    Copy c{action, w.at, from, 0};
    if (from >= read.size()) return c;
    c.length = CommonLength(&read[from], &w.target[w.at],
                            std::min(read.size() - from, w.target.size() - w.at));
    if (c.length == 0) return c;
    while (c.at > w.literalStart && c.from > 0 && read[c.from - 1] == w.target[c.at - 1]) {
        c.at--;
        c.from--;
        c.length++;
    }
    return c;
}

void ConsiderCopy(const BpsWriter& w, BpsAction action, size_t from, Copy& best, size_t& saved) {
    Copy c = Measure(w, action, from);
    if (c.length == 0) return;
    size_t cost = CostOf(w, c);
    if (c.length <= cost || c.length - cost <= saved) return;
    best = c;
    saved = c.length - cost;
}

// The copy that saves most over literal bytes at w.at: the source at the
// same place, the source where the last copy from it would go on, the
// blocks seen before with the bytes at w.at, and a repeat of the byte before.
Copy BestCopy(const BpsWriter& w) {
    Copy best;
    size_t saved = kCopyWorth - 1;
    ConsiderCopy(w, kSourceRead, w.at, best, saved);
    ConsiderCopy(w, kSourceCopy, w.sourceNext + (w.at - w.literalStart), best, saved);
    if (w.at + kBlock <= w.target.size()) {
        const uint8_t* block = &w.target[w.at];
        uint32_t inSource = w.sourceIndex.slots[SlotOf(w.sourceIndex, block)];
        if (inSource != kNoPosition) ConsiderCopy(w, kSourceCopy, inSource, best, saved);
        uint32_t inTarget = w.targetIndex.slots[SlotOf(w.targetIndex, block)];
        if (inTarget != kNoPosition) ConsiderCopy(w, kTargetCopy, inTarget, best, saved);
    }
    if (w.at > 0) ConsiderCopy(w, kTargetCopy, w.at - 1, best, saved);
    return best;
}

// Target blocks wholly written before end can be copied from.
void RememberTargetBefore(BpsWriter& w, size_t end) {
    for (; w.indexedTo + kBlock <= end; w.indexedTo += w.targetIndex.stride) {
        Remember(w.targetIndex, w.target, w.indexedTo);
    }
}

void PutCopy(BpsWriter& w, const Copy& c) {
    if (c.at > w.literalStart) {
        LiteralRun literal{w.literalStart, c.at - w.literalStart};
        FlushLiteral(w.patch, w.target, literal);
    }
    PutAction(w.patch, c.action, c.length);
    if (c.action == kSourceCopy) {
        PutNumber(w.patch, SignedStep(Distance(c.from, w.sourceNext)));
        w.sourceNext = c.from + c.length;
    } else if (c.action == kTargetCopy) {
        PutNumber(w.patch, SignedStep(Distance(c.from, w.targetNext)));
        w.targetNext = c.from + c.length;
    }
    w.at = c.at + c.length;
    w.literalStart = w.at;
}

// The header and the actions of the form that copies; the sums go after.
void PutDeltaBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch) {
    BpsWriter w{source, target, patch, MakeIndex(source.size()), MakeIndex(target.size())};
    for (size_t at = 0; at + kBlock <= source.size(); at += w.sourceIndex.stride) {
        Remember(w.sourceIndex, source, at);
    }
    PutBpsHeader(patch, source, target);
    while (w.at < target.size()) {
        RememberTargetBefore(w, w.at);
        Copy c = BestCopy(w);
        if (c.length == 0) {
            w.at++;
            continue;
        }
        PutCopy(w, c);
    }
    LiteralRun rest{w.literalStart, w.at - w.literalStart};
    FlushLiteral(patch, target, rest);
}

}  // namespace

IoResult MakeBps(const PatchBytes& source, const PatchBytes& target, PatchBytes& patch,
                 size_t* linearBytes) {
    IoResult r = TooLargeForBps(source, target);
    if (!r.ok) return r;
    PatchBytes linear, delta;
    PutLinearBps(source, target, linear);
    PutDeltaBps(source, target, delta);
    if (linearBytes != nullptr) *linearBytes = linear.size() + kBpsFooter;
    patch.swap(delta.size() < linear.size() ? delta : linear);
    PutBpsFooter(patch, source, target);
    return {};
}

namespace {

// Moves a relative copy position by the signed step the patch stores; false
// when it leaves 0..limit.
bool Step(const PatchBytes& patch, size_t& pos, size_t end, int64_t& at, size_t limit) {
    uint64_t d = 0;
    if (!GetNumber(patch, pos, end, d)) return false;
    int64_t step = static_cast<int64_t>(d >> 1);
    at += (d & 1) ? -step : step;
    return at >= 0 && static_cast<uint64_t>(at) <= limit;
}

IoResult BpsBroken(size_t pos) {
    return Refuse("the patch's action at byte " + Hex(pos) + " reaches outside the files");
}

// done counts the target bytes built so far. sourceAt and targetAt are kept from one copy to the
// next, because the patch stores their steps relative to where the last copy ended.
IoResult RunBpsActions(const PatchBytes& source, const PatchBytes& patch, size_t pos, size_t end,
                       PatchBytes& out) {
    size_t done = 0;
    int64_t sourceAt = 0, targetAt = 0;
    while (pos < end) {
        size_t actionAt = pos;
        uint64_t data = 0;
        if (!GetNumber(patch, pos, end, data)) return BpsBroken(actionAt);
        uint64_t length = (data >> 2) + 1;
        // One test serves all four actions: done never exceeds out.size(), so the room left is
        // exact and no write passes the end.
        if (length > out.size() - done) return BpsBroken(actionAt);
        switch (data & 3) {
            case kSourceRead:
                if (done + length > source.size()) return BpsBroken(actionAt);
                std::copy_n(source.begin() + done, length, out.begin() + done);
                break;
            case kTargetRead:
                if (length > end - pos) return BpsBroken(actionAt);
                std::copy_n(patch.begin() + pos, length, out.begin() + done);
                pos += length;
                break;
            case kSourceCopy:
                if (!Step(patch, pos, end, sourceAt, source.size()) ||
                    length > source.size() - static_cast<size_t>(sourceAt)) {
                    return BpsBroken(actionAt);
                }
                std::copy_n(source.begin() + sourceAt, length, out.begin() + done);
                sourceAt += length;
                break;
            default:
                // Byte by byte: the copy may read what it has just written.
                if (!Step(patch, pos, end, targetAt, done) ||
                    static_cast<size_t>(targetAt) >= done) {
                    return BpsBroken(actionAt);
                }
                // With targetAt one behind done, this repeats a single byte length times.
                for (uint64_t k = 0; k < length; k++) out[done + k] = out[targetAt + k];
                targetAt += length;
                break;
        }
        done += length;
    }
    // out starts as zeros, so a list that ends early would leave a tail that no action wrote.
    if (done != out.size()) {
        return Refuse("the patch ends after " + Hex(done) + " of the " + Hex(out.size()) +
                      " bytes it promises");
    }
    return {};
}

}  // namespace

IoResult ApplyBps(const PatchBytes& source, const PatchBytes& patch, PatchBytes& target) {
    if (!StartsWith(patch, kBpsHeader, sizeof kBpsHeader)) {
        return Refuse("not a BPS patch (it does not start with \"BPS1\")");
    }
    if (patch.size() < sizeof kBpsHeader + 3 + kBpsFooter) return Refuse("the patch is cut short");
    size_t end = patch.size() - kBpsFooter;
    if (Crc32(patch.data(), patch.size() - 4) != GetLE32(patch.data() + patch.size() - 4)) {
        return Refuse("the patch is damaged: its own CRC32 does not match");
    }
    size_t pos = sizeof kBpsHeader;
    uint64_t sourceSize = 0, targetSize = 0, metadata = 0;
    if (!GetNumber(patch, pos, end, sourceSize) || !GetNumber(patch, pos, end, targetSize) ||
        !GetNumber(patch, pos, end, metadata) || metadata > end - pos) {
        return Refuse("the patch's header is damaged");
    }
    pos += metadata;
    if (sourceSize != source.size()) {
        return Refuse("the patch is for a file of " + Hex(sourceSize) + " bytes, this one has " +
                          Hex(source.size()),
                      IoKind::kRefused);
    }
    uint32_t sourceCrc = Crc32(source.data(), source.size());
    if (sourceCrc != GetLE32(patch.data() + end)) {
        return Refuse("the patch was made from another file (source CRC32 " +
                          Hex(GetLE32(patch.data() + end)) + ", this file's " + Hex(sourceCrc) +
                          ")",
                      IoKind::kRefused);
    }
    if (targetSize > kMaxPatchedBytes) {
        return Refuse("the patch builds a file of " + Hex(targetSize) + " bytes, more than " +
                          Hex(kMaxPatchedBytes),
                      IoKind::kTooLarge);
    }
    PatchBytes out(targetSize);
    IoResult ran = RunBpsActions(source, patch, pos, end, out);
    if (!ran.ok) return ran;
    uint32_t targetCrc = Crc32(out.data(), out.size());
    if (targetCrc != GetLE32(patch.data() + end + 4)) {
        return Refuse("the patched file's CRC32 " + Hex(targetCrc) +
                      " is not the one the patch expects (" + Hex(GetLE32(patch.data() + end + 4)) +
                      ")");
    }
    target.swap(out);
    return {};
}

PatchFormat PatchFormatOfName(const char* path) {
    if (HasExtension(path, ".ips")) return PatchFormat::kIps;
    if (HasExtension(path, ".bps")) return PatchFormat::kBps;
    return PatchFormat::kUnknown;
}

// Looks at the first bytes only; whether the rest holds together is for ApplyIps or ApplyBps to
// find out.
PatchFormat PatchFormatOfBytes(const PatchBytes& patch) {
    if (StartsWith(patch, kIpsHeader, sizeof kIpsHeader)) return PatchFormat::kIps;
    if (StartsWith(patch, kBpsHeader, sizeof kBpsHeader)) return PatchFormat::kBps;
    return PatchFormat::kUnknown;
}
