#pragma once
#include <string>

// Outcome of a file import or export. When ok is false nothing was drawn,
// no palette was changed and no half-written file was left behind; reason
// says what went wrong in words fit for a message box that also names the
// file (for example "Permission denied" or "the file is not a bitmap").
struct IoResult {
    bool ok = true;
    std::string reason;
};

// A failed result of type Result (IoResult or one that extends it).
template <typename Result = IoResult>
Result Refuse(const std::string& reason) {
    Result r;
    r.ok = false;
    r.reason = reason;
    return r;
}
