// Finding at run time whether the wide build of the loops can run, and which one runs.
#include "rom/vector_path.h"

namespace {

bool DetectWidePath() {
#if QUILLOX_HAS_WIDE_PATH
    // Also true only where the system saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Hands out a reference, so UseVectorPath switches by assigning through it.
VectorPath& Active() {
    static VectorPath path = WidePathSupported() ? VectorPath::Wide : VectorPath::Plain;
    return path;
}

}  // namespace

bool WidePathSupported() {
    static const bool supported = DetectWidePath();
    return supported;
}

VectorPath ActiveVectorPath() {
    return Active();
}

bool UseVectorPath(VectorPath path) {
    if (path == VectorPath::Wide && !WidePathSupported()) return false;
    Active() = path;
    return true;
}
