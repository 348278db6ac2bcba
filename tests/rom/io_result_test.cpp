// Tests of the failure record: the kind each cause gets and keeps.
#include "rom/io_result.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(IoResult, EachCauseHasItsKindAndAnEnclosingReasonKeepsIt) {
    // Several errors can share one kind, as EACCES and EROFS do; error 0, which names no cause,
    // still counts as a failure.
    const struct {
        int error;
        IoKind kind;
    } causes[] = {
        {ENOENT, IoKind::kNotFound},    {EACCES, IoKind::kNoPermission},
        {EROFS, IoKind::kNoPermission}, {ENOSPC, IoKind::kNoSpace},
        {EFBIG, IoKind::kNoSpace},      {EISDIR, IoKind::kIsFolder},
        {EIO, IoKind::kFailed},         {0, IoKind::kFailed},
    };
    for (const auto& c : causes) {
        const IoResult failed = CallFailed(c.error, "it failed");
        EXPECT_EQ(failed.kind, c.kind) << c.error;
        // The enclosing result takes over both the kind and the error number, so a caller can
        // still tell the cause.
        const IoResult told = FailedWhile("the file could not be read: ", failed);
        EXPECT_EQ(told.kind, c.kind) << c.error;
        EXPECT_EQ(told.error, c.error);
    }
    // Without a second argument Refuse reports damaged data; other refusals must name their kind.
    EXPECT_EQ(Refuse("the file is not a bitmap").kind, IoKind::kDamaged);
    EXPECT_EQ(Refuse("no ROM is open", IoKind::kRefused).kind, IoKind::kRefused);
    EXPECT_EQ(IoResult{}.kind, IoKind::kNone);
}

}  // namespace
