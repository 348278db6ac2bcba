// The link-time stdio wrappers that fail the nth call of a kind, as a full or dying disk does.
#include "faults/stdio_faults.h"

#include <stdio_ext.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

extern "C" {
// With the linker's wrap option a call of fwrite lands in __wrap_fwrite, and __real_fwrite is the
// C library's own; the others pair up the same way.
size_t __real_fwrite(const void* p, size_t size, size_t n, FILE* f);
size_t __real_fread(void* p, size_t size, size_t n, FILE* f);
int __real_fputc(int c, FILE* f);
int __real_putc(int c, FILE* f);
int __real_fputs(const char* s, FILE* f);
int __real_vfprintf(FILE* f, const char* format, va_list args);
int __real_fflush(FILE* f);
int __real_fseek(FILE* f, long offset, int whence);
int __real_fclose(FILE* f);
int __real_fgetc(FILE* f);
int __real_getc(FILE* f);
char* __real_fgets(char* s, int n, FILE* f);
}

namespace {

// One counter for each StdioCall value, which is used as the index; a new kind needs a larger
// kKinds.
constexpr int kKinds = 5;
int calls[kKinds];
StdioCall armedCall = StdioCall::Write;
// 0 means that nothing is armed; the other armed values then have no effect.
int armedNth = 0;
bool armedSticky = false;
int armedError = 0;
bool armedPartWay = false;

bool IsStandardStream(FILE* f) {
    return f == stdout || f == stderr || f == stdin;
}

// Counts the call and tells whether it is the one to fail.
bool Fails(StdioCall call, FILE* f) {
    // A null stream goes uncounted to the real function: fflush(nullptr) is a valid call that
    // flushes all open output streams.
    if (f == nullptr || IsStandardStream(f)) return false;
    // Counted even with nothing armed, so that a run without a fault tells how many calls there
    // are to fail.
    int n = ++calls[static_cast<int>(call)];
    if (armedNth == 0 || call != armedCall) return false;
    // With armedNth 2, call 2 alone fails; with sticky, calls 2, 3, 4 and so on.
    return n == armedNth || (armedSticky && n > armedNth);
}

// What a failing device leaves behind: the buffered bytes are gone, the
// error flag is up.
void Break(FILE* f, int usual) {
    // Without this a later flush or close would still write the pending bytes, including those of
    // earlier calls that succeeded.
    __fpurge(f);
    // Standard C has no call that sets the error flag, so it is set inside glibc's FILE; ferror
    // then reports it.
    f->_flags |= _IO_ERR_SEEN;
    errno = armedError != 0 ? armedError : usual;
}

}  // namespace

void ArmStdioFault(StdioCall call, int nth, bool sticky, int error, bool partWay) {
    // Has to come first: it clears the fields set below, and its zeroed counters make nth count
    // from here.
    DisarmStdioFaults();
    armedCall = call;
    armedNth = nth;
    armedSticky = sticky;
    armedError = error;
    armedPartWay = partWay;
}

void DisarmStdioFaults() {
    for (int& c : calls) c = 0;
    armedNth = 0;
    armedSticky = false;
    armedError = 0;
    armedPartWay = false;
}

int StdioCalls(StdioCall call) {
    return calls[static_cast<int>(call)];
}

extern "C" {

size_t __wrap_fwrite(const void* p, size_t size, size_t n, FILE* f) {
    if (Fails(StdioCall::Write, f)) {
        size_t taken = 0;
        if (armedPartWay && size != 0) {
            // Half the items, not half of one item: n = 5 writes 2, n = 1 writes none. The real
            // flush puts them in the file before Break purges the buffer, and is not counted as a
            // Flush.
            taken = __real_fwrite(p, size, n / 2, f);
            __real_fflush(f);
        }
        Break(f, ENOSPC);
        return taken;
    }
    return __real_fwrite(p, size, n, f);
}

// Each character is a write of its own in the count; armedPartWay has no effect here.
int __wrap_fputc(int c, FILE* f) {
    if (Fails(StdioCall::Write, f)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_fputc(c, f);
}

int __wrap_putc(int c, FILE* f) {
    if (Fails(StdioCall::Write, f)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_putc(c, f);
}

int __wrap_fputs(const char* s, FILE* f) {
    if (Fails(StdioCall::Write, f)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_fputs(s, f);
}

int __wrap_fprintf(FILE* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result;
    if (Fails(StdioCall::Write, f)) {
        Break(f, ENOSPC);
        result = -1;
    } else {
        // Variable arguments can only be passed on as a va_list, hence vfprintf; the real one is
        // called so that the write is not counted twice.
        result = __real_vfprintf(f, format, args);
    }
    va_end(args);
    return result;
}

int __wrap_vfprintf(FILE* f, const char* format, va_list args) {
    if (Fails(StdioCall::Write, f)) {
        Break(f, ENOSPC);
        return -1;
    }
    return __real_vfprintf(f, format, args);
}

int __wrap_fflush(FILE* f) {
    if (Fails(StdioCall::Flush, f)) {
        Break(f, ENOSPC);
        return EOF;
    }
    return __real_fflush(f);
}

int __wrap_fseek(FILE* f, long offset, int whence) {
    // Pending writes are lost with the failed seek, as Break purges the buffer.
    if (Fails(StdioCall::Seek, f)) {
        Break(f, EIO);
        return -1;
    }
    return __real_fseek(f, offset, whence);
}

int __wrap_fclose(FILE* f) {
    if (Fails(StdioCall::Close, f)) {
        // Purged first, so that the real close has nothing left to write. The stream is truly
        // closed, so Break, which touches it, cannot be used, and errno is set last because fclose
        // may change it.
        __fpurge(f);
        __real_fclose(f);
        errno = armedError != 0 ? armedError : ENOSPC;
        return EOF;
    }
    return __real_fclose(f);
}

size_t __wrap_fread(void* p, size_t size, size_t n, FILE* f) {
    if (Fails(StdioCall::Read, f)) {
        // Unlike Break, this keeps the stream's buffer. The count 0 also means end of file, so
        // only the error flag tells the two apart.
        f->_flags |= _IO_ERR_SEEN;
        errno = armedError != 0 ? armedError : EIO;
        return 0;
    }
    return __real_fread(p, size, n, f);
}

int __wrap_fgetc(FILE* f) {
    if (Fails(StdioCall::Read, f)) {
        f->_flags |= _IO_ERR_SEEN;
        errno = armedError != 0 ? armedError : EIO;
        return EOF;
    }
    return __real_fgetc(f);
}

int __wrap_getc(FILE* f) {
    if (Fails(StdioCall::Read, f)) {
        f->_flags |= _IO_ERR_SEEN;
        errno = armedError != 0 ? armedError : EIO;
        return EOF;
    }
    return __real_getc(f);
}

char* __wrap_fgets(char* s, int n, FILE* f) {
    if (Fails(StdioCall::Read, f)) {
        f->_flags |= _IO_ERR_SEEN;
        errno = armedError != 0 ? armedError : EIO;
        // fgets answers null at end of file too; a caller has to ask ferror to know that the read
        // failed.
        return nullptr;
    }
    return __real_fgets(s, n, f);
}
}
