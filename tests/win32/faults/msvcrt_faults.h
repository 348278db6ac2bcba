// Failing the C runtime's stdio calls on purpose, for the Win32 fault tests.
#pragma once
// Link-time wrapping of the C runtime's stdio in the Win32 fault tests (see
// cmake/win32.cmake): a test arms one kind of call to fail the way a full
// or dying disk fails it under msvcrt: the bytes of the failed call and any
// still waiting in the stream's buffer are lost, the error flag is up and
// errno says why. The program's standard streams are never failed.
enum class StdioFault {
    Write,      // fwrite or fputc takes nothing and answers short
    Flush,      // fflush loses the buffer and answers EOF
    Seek,       // fseek does not move and answers -1
    QuietSeek,  // fseek moves and answers 0, but the flush inside it failed
    Close,      // fclose loses the buffer, closes and answers EOF
};

// What the failed call tells, as msvcrt under Wine reports each cause.
enum class FaultCause {
    DiskFull,     // errno ENOSPC
    Refused,      // the system refused the write (the file was made
                  // immutable): errno EBADF, _doserrno ERROR_ACCESS_DENIED
    PartWayFull,  // the disk ran full in the middle of the write: a write
                  // puts the first half of its bytes into the file and
                  // answers 0, errno EINVAL, _doserrno 0
};

// The nth call of that kind from now on fails (counting from 1), and with
// sticky every later one too, as on a disk that stays full. May be called
// from a watcher thread while the test thread waits in a box.
void ArmFault(StdioFault fault, int nth, FaultCause cause = FaultCause::DiskFull,
              bool sticky = false);
void DisarmFaults();
// Calls of the wrapped function behind that kind since the last ArmFault or
// DisarmFaults, on files other than the standard streams.
int CallsOf(StdioFault fault);
// Whether the armed call has happened.
bool FaultHit();

const char* Name(StdioFault fault);
