// IoResult, the one shape of a read's or write's outcome, and the ways to make a failed one.
#pragma once
#include <string>
#include <system_error>

// Outcome of a read or write of the ROM or of a file beside it. When ok is
// false the operation says what it left behind (a refused import draws
// nothing, a failed export leaves no half-written file, a failed ROM write
// leaves the pointer table to its caller); reason says what went wrong in
// words fit for a message box that also names the file (for example "No
// space left on device" or "the file is not a bitmap"). error is the errno
// of the call that failed, taken right after it; 0 when the reason is the
// reader's own. kind sorts the failure for callers and tests that act on
// why something failed rather than on its words.
enum class IoKind {
    kNone,          // it went well
    kNotFound,      // no such file or folder
    kNoPermission,  // the system or the file's mode does not allow it
    kNoSpace,       // the disk or a size limit of the system is full
    kIsFolder,      // a folder where a file was wanted
    kDamaged,       // the bytes are not what their kind of file holds
    kTooLarge,      // beyond a limit of the reader or of the format
    kRefused,       // a rule of the editor says no: a place, a size, a state
    kFailed,        // any other failure of a call to the system
};

struct IoResult {
    bool ok = true;
    IoKind kind = IoKind::kNone;
    int error = 0;
    std::string reason;

    explicit operator bool() const { return ok; }
};

// The kind of failure an errno stands for; kFailed for the rest.
IoKind KindOfErrno(int error);

// The errno of the C library call that has just failed; call it right
// after that call. msvcrt reports a write the system refused on a stream
// open for writing (to a file made immutable, say) as EBADF and keeps
// "access denied" in _doserrno: that is answered as EPERM, the way other
// systems report it, since the stream itself is sound.
int CallError();
// The same for a call that puts bytes into a file (a write, a flush, a
// close, a seek that flushes). msvcrt answers a write that reached the file
// only in part, with no error from the system, with EINVAL and _doserrno 0;
// that is a disk that ran full in the middle of the write, answered as
// ENOSPC.
int WriteError();

// The one wording of a captured errno; whenUnknown stands in for 0, which
// some C runtimes leave after a failed call.
std::string ErrnoText(int error, const char* whenUnknown);

// A failed result of type Result (IoResult or one that extends it) with a
// reason of the reader's own; most such reasons are a damaged file's.
template <typename Result = IoResult>
Result Refuse(const std::string& reason, IoKind kind = IoKind::kDamaged) {
    Result r;
    r.ok = false;
    r.kind = kind;
    r.reason = reason;
    return r;
}

// A failed result for a C library call that failed with error (errno read
// right after the call); whenUnknown is the reason when error is 0.
template <typename Result = IoResult>
Result CallFailed(int error, const char* whenUnknown) {
    Result r = Refuse<Result>(ErrnoText(error, whenUnknown), KindOfErrno(error));
    r.error = error;
    return r;
}

// The errno a std::filesystem error stands for; 0 when it has none.
int ErrorCodeErrno(const std::error_code& ec);

// A failed result for a std::filesystem call that failed with ec.
template <typename Result = IoResult>
Result FilesystemFailed(const std::error_code& ec, const char* whenUnknown) {
    const int error = ErrorCodeErrno(ec);
    if (error == 0 && ec) return Refuse<Result>(ec.message(), IoKind::kFailed);
    return CallFailed<Result>(error, whenUnknown);
}

// cause as a failed Result whose reason starts with before, for a caller
// that names what it was doing; the errno stays the cause's.
template <typename Result = IoResult>
Result FailedWhile(const std::string& before, const IoResult& cause) {
    Result r = Refuse<Result>(before + cause.reason, cause.kind);
    r.error = cause.error;
    return r;
}
