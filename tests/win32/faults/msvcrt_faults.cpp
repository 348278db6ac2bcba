// The link-time wrappers of msvcrt's stdio that fail the nth call of a kind.
#include "win32/faults/msvcrt_faults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
// Stands between the program and msvcrt's stdio: a __wrap_ function either passes its call on to
// the __real_ one or plays a failure. Each wrapper asks Fails, which counts the call and compares
// it with what ArmFault set; on a hit, the stream and errno are left as the armed cause demands.
// The shared state is atomic because arming and calling may happen on different threads.
size_t __real_fwrite(const void* p, size_t size, size_t n, FILE* f);
int __real_fputc(int c, FILE* f);
int __real_fflush(FILE* f);
int __real_fseek(FILE* f, long offset, int whence);
int __real_fclose(FILE* f);
}

namespace {

// kFunctions stays last, as it sizes the counters. Five faults map to four functions, since both
// seek faults act on fseek.
enum Function { kWrite, kFlush, kSeek, kClose, kFunctions };

// fwrite and fputc share the kWrite counter, so an nth write counts both.
std::atomic<int> calls[kFunctions];
std::atomic<StdioFault> armed{StdioFault::Write};
std::atomic<int> armedNth{0};
std::atomic<FaultCause> armedCause{FaultCause::DiskFull};
std::atomic<bool> armedSticky{false};
// Cleared by DisarmFaults, so FaultHit has to be read before disarming.
std::atomic<bool> hit{false};

Function FunctionOf(StdioFault fault) {
    switch (fault) {
        case StdioFault::Write:
            return kWrite;
        case StdioFault::Flush:
            return kFlush;
        case StdioFault::Seek:
        case StdioFault::QuietSeek:
            return kSeek;
        case StdioFault::Close:
            return kClose;
    }
    return kWrite;
}

bool IsStandardStream(FILE* f) {
    return f == stdout || f == stderr || f == stdin;
}

// Counts the call; answers the fault to play, if this is the armed call.
bool Fails(Function fn, FILE* f, StdioFault* fault) {
    if (f == nullptr || IsStandardStream(f)) return false;
    // Calls are counted even when nothing is armed, and the first one is number 1.
    const int n = ++calls[fn];
    if (armedNth == 0 || FunctionOf(armed) != fn) return false;
    // With armedNth 2, call 1 passes, call 2 fails and call 3 passes, or fails too when sticky.
    if (n != armedNth && !(armedSticky && n > armedNth)) return false;
    hit = true;
    *fault = armed;
    return true;
}

// ERROR_ACCESS_DENIED, what msvcrt keeps in _doserrno for a refused write.
constexpr unsigned long kAccessDenied = 5;

// What msvcrt leaves in errno for the armed cause; usual for a cause that
// is a full disk.
void SetCause(int usual) {
    switch (armedCause.load()) {
        case FaultCause::Refused:
            errno = EBADF;
            _doserrno = kAccessDenied;
            return;
        case FaultCause::PartWayFull:
            errno = EINVAL;
            _doserrno = 0;
            return;
        case FaultCause::DiskFull:
            break;
    }
    errno = usual;
}

// What a failing device leaves in an msvcrt stream: the buffered bytes are
// gone and the error flag is up.
void Break(FILE* f, int usual) {
    // With the buffer marked empty, a later flush or close has nothing left to write.
    f->_ptr = f->_base;
    f->_cnt = 0;
    f->_flag |= _IOERR;
    SetCause(usual);
}

}  // namespace

void ArmFault(StdioFault fault, int nth, FaultCause cause, bool sticky) {
    // Restarts the counters, so nth counts from here. It also resets the cause and stickiness, so
    // it must precede the assignments.
    DisarmFaults();
    armed = fault;
    armedCause = cause;
    armedSticky = sticky;
    // Set last: while it is 0, Fails answers false, so another thread never meets a half-armed
    // fault.
    armedNth = nth;
}

void DisarmFaults() {
    for (std::atomic<int>& c : calls) c = 0;
    armedNth = 0;
    armedSticky = false;
    armedCause = FaultCause::DiskFull;
    hit = false;
}

int CallsOf(StdioFault fault) {
    return calls[FunctionOf(fault)];
}

bool FaultHit() {
    return hit;
}

const char* Name(StdioFault fault) {
    switch (fault) {
        case StdioFault::Write:
            return "write";
        case StdioFault::Flush:
            return "flush";
        case StdioFault::Seek:
            return "seek";
        case StdioFault::QuietSeek:
            return "quiet seek";
        case StdioFault::Close:
            return "close";
    }
    return "?";
}

extern "C" {

size_t __wrap_fwrite(const void* p, size_t size, size_t n, FILE* f) {
    StdioFault fault;
    if (Fails(kWrite, f, &fault)) {
        if (armedCause == FaultCause::PartWayFull) {
            // Halves the item count: of 1000 one-byte items, 500 are written.
            __real_fwrite(p, size, n / 2, f);
            // Pushes that half into the file before Break empties the buffer. The __real_ call
            // keeps this flush out of the counts.
            __real_fflush(f);
        }
        Break(f, ENOSPC);
        return 0;
    }
    return __real_fwrite(p, size, n, f);
}

int __wrap_fputc(int c, FILE* f) {
    StdioFault fault;
    if (Fails(kWrite, f, &fault)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_fputc(c, f);
}

int __wrap_fflush(FILE* f) {
    StdioFault fault;
    if (Fails(kFlush, f, &fault)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_fflush(f);
}

int __wrap_fseek(FILE* f, long offset, int whence) {
    StdioFault fault;
    if (!Fails(kSeek, f, &fault)) return __real_fseek(f, offset, whence);
    // The buffer is dropped before the real seek below, which would otherwise write it out.
    Break(f, fault == StdioFault::QuietSeek ? ENOSPC : EIO);
    if (fault == StdioFault::Seek) return -1;
    __real_fseek(f, offset, whence);
    return 0;
}

int __wrap_fclose(FILE* f) {
    StdioFault fault;
    if (!Fails(kClose, f, &fault)) return __real_fclose(f);
    // Drops the waiting bytes but still closes for real, so the handle is released and the file
    // can be deleted or reopened.
    f->_ptr = f->_base;
    f->_cnt = 0;
    __real_fclose(f);
    // Comes after the real close, which may itself change errno.
    SetCause(ENOSPC);
    return EOF;
}
}
