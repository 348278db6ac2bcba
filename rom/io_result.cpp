// The errno of a failed call, read alike under every C runtime, and its one wording.
#include "rom/io_result.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

#ifdef _WIN32
// ERROR_ACCESS_DENIED, the system's code msvcrt keeps in _doserrno.
constexpr unsigned long kAccessDenied = 5;
#endif

}  // namespace

int CallError() {
    // Copied before anything else runs, because a later library call may overwrite errno.
    const int error = errno;
#ifdef _WIN32
    // EBADF alone is not enough: without the access-denied code it stays EBADF, which KindOfErrno
    // sorts as kFailed rather than kNoPermission.
    if (error == EBADF && static_cast<unsigned long>(_doserrno) == kAccessDenied) return EPERM;
#endif
    return error;
}

int WriteError() {
    const int error = CallError();
#ifdef _WIN32
    if (error == EINVAL && _doserrno == 0) return ENOSPC;
#endif
    return error;
}

IoKind KindOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return IoKind::kNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return IoKind::kNoPermission;
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return IoKind::kNoSpace;
        case EISDIR:
            return IoKind::kIsFolder;
        default:
            return IoKind::kFailed;
    }
}

std::string ErrnoText(int error, const char* whenUnknown) {
    // strerror(0) would describe success, so 0 takes the caller's wording.
    return error != 0 ? std::strerror(error) : whenUnknown;
}

int ErrorCodeErrno(const std::error_code& ec) {
    if (!ec) return 0;
    // Only generic values are errno numbers already; a system code, such as a Windows one, must
    // first be mapped. One without a generic counterpart gives 0, and FilesystemFailed then uses
    // the error's own message.
    if (ec.category() == std::generic_category()) return ec.value();
    const std::error_condition c = ec.default_error_condition();
    return c.category() == std::generic_category() ? c.value() : 0;
}
