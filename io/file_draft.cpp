// Writing a file all or nothing through a temporary file beside it.
#include "io/file_draft.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name beside target that no file has yet, so the draft never replaces
// a file of the user's.
std::string FreeTempName(const std::string& target) {
    for (int n = 0;; n++) {
        std::string name = target + ".~" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::u8path(name), ec) && !ec) return name;
        if (n == 999) return name;
    }
}

constexpr char kNotWritten[] = "the file could not be written";

}  // namespace

IoResult BeginDraft(FileDraft& draft, const std::string& target) {
    draft.target = target;
    // A folder cannot be replaced by the finished file; that is known now,
    // before anything is written.
    std::error_code ec;
    if (fs::is_directory(fs::u8path(target), ec)) return CallFailed(EISDIR, "");
    draft.temp = FreeTempName(target);
    draft.written = IoResult{};
    errno = 0;
    draft.file = std::fopen(draft.temp.c_str(), "wb");
    if (draft.file == nullptr) return CallFailed(CallError(), "the file could not be created");
    return IoResult{};
}

void DraftWrite(FileDraft& draft, const void* bytes, size_t count) {
    if (draft.file == nullptr || !draft.written.ok || count == 0) return;
    errno = 0;
    if (std::fwrite(bytes, 1, count, draft.file) != count) {
        draft.written = CallFailed(WriteError(), kNotWritten);
    }
}

IoResult FinishDraft(FileDraft& draft) {
    if (draft.file == nullptr) return Refuse("the file could not be created", IoKind::kFailed);
    IoResult r = draft.written;
    // Some C runtimes report a failed write only at the flush or the close.
    errno = 0;
    if (r.ok && std::fflush(draft.file) != 0) r = CallFailed(WriteError(), kNotWritten);
    if (r.ok && std::ferror(draft.file)) r = CallFailed(0, kNotWritten);
    errno = 0;
    if (std::fclose(draft.file) != 0 && r.ok) r = CallFailed(WriteError(), kNotWritten);
    draft.file = nullptr;
    if (!r.ok) std::remove(draft.temp.c_str());
    return r;
}

IoResult PlaceDraft(FileDraft& draft) {
    std::error_code ec;
    fs::rename(fs::u8path(draft.temp), fs::u8path(draft.target), ec);
    if (!ec) return IoResult{};
    std::remove(draft.temp.c_str());
    return FilesystemFailed(ec, "the file could not be put in place");
}

IoResult CommitDraft(FileDraft& draft) {
    IoResult finished = FinishDraft(draft);
    if (!finished.ok) return finished;
    return PlaceDraft(draft);
}

void AbandonDraft(FileDraft& draft) {
    if (draft.file != nullptr) std::fclose(draft.file);
    draft.file = nullptr;
    if (!draft.temp.empty()) std::remove(draft.temp.c_str());
}
