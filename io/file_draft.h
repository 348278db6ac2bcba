// FileDraft, a file written all or nothing through a temporary file beside its target.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "rom/io_result.h"

// A file written all or nothing: the bytes go into a temporary file in the
// target's folder, which replaces the target only once it is complete and
// flushed. Until then an older file of the target's name stays as it was,
// and a failed draft leaves no file behind.
struct FileDraft {
    std::string target;
    std::string temp;
    FILE* file = nullptr;
    IoResult written;  // the first failed write's cause, ok while all went well
};

// Creates the temporary file beside target.
IoResult BeginDraft(FileDraft& draft, const std::string& target);
// Appends bytes; a failure is remembered and reported by CommitDraft.
void DraftWrite(FileDraft& draft, const void* bytes, size_t count);
// Flushes and closes the temporary file; on failure removes it.
IoResult FinishDraft(FileDraft& draft);
// Renames a finished draft over its target; on failure removes it.
IoResult PlaceDraft(FileDraft& draft);
// FinishDraft, then PlaceDraft.
IoResult CommitDraft(FileDraft& draft);
// Closes and removes the temporary file (finished or not); the target is
// untouched.
void AbandonDraft(FileDraft& draft);
