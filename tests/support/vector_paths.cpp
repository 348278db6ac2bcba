// The builds of the wide loops this machine can run, and running one for a scope.
#include "support/vector_paths.h"

#include <cstdlib>

std::vector<VectorPath> PathsOfThisMachine() {
    std::vector<VectorPath> paths = {VectorPath::Plain};
    if (WidePathSupported()) paths.push_back(VectorPath::Wide);
    return paths;
}

std::string PathName(VectorPath path) {
    return path == VectorPath::Wide ? "wide" : "plain";
}

// before_ is read ahead of the switch, so the destructor can return to it.
OnPath::OnPath(VectorPath path) : before_(ActiveVectorPath()) {
    // A test asks only for the paths PathsOfThisMachine gave it.
    if (!UseVectorPath(path)) std::abort();
}

OnPath::~OnPath() {
    UseVectorPath(before_);
}
