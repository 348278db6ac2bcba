#include "rom/io_result.h"

#include <cstring>

std::string ErrnoText(int error, const char* whenUnknown) {
    return error != 0 ? std::strerror(error) : whenUnknown;
}
