// Failing stdio calls on purpose, for the fault tests.
#pragma once

// Link-time wrapping of stdio (see faults.cmake): a test arms one kind of
// call to fail, the way a full disk or a dying drive fails it: nothing of
// the failed call reaches the file, errno says why and the stream's error
// flag is set. The program's own standard streams are never failed.
enum class StdioCall { Write, Flush, Seek, Close, Read };

// The nth call of that kind from now on fails (counting from 1); with
// sticky every later one fails too, as on a disk that stays full. error is
// the errno it leaves (0: ENOSPC for writes, flushes and closes, EIO for
// seeks and reads; EPERM is what a write to a file made immutable gets).
// With partWay a failing fwrite first puts the first half of its bytes
// into the file, as a disk that fills in the middle of a write does, and
// answers that count.
void ArmStdioFault(StdioCall call, int nth, bool sticky, int error = 0, bool partWay = false);
void DisarmStdioFaults();

// Calls of that kind on files other than the standard streams since the
// last ArmStdioFault or DisarmStdioFaults.
int StdioCalls(StdioCall call);
