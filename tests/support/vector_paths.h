// The builds of the wide loops a test can run here, and a scope that runs one.
#pragma once
#include <string>
#include <vector>

#include "rom/vector_path.h"

// The builds of the wide loops a test can run here: plain always, wide
// where this processor has it.
std::vector<VectorPath> PathsOfThisMachine();
std::string PathName(VectorPath path);

// Runs the loops on one path for a scope and goes back to the path before.
class OnPath {
public:
    explicit OnPath(VectorPath path);
    ~OnPath();
    OnPath(const OnPath&) = delete;
    OnPath& operator=(const OnPath&) = delete;

private:
    VectorPath before_;
};
