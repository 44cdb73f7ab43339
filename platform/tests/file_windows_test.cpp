// What Ruvo checks itself on Windows because the system it runs on may not: a replacing rename
// overwrites a read-only file under Wine, so the write refuses one before it renames.
#include <gtest/gtest.h>

#include "file_rules_fixture.h"
#include "ruvo/platform/file_io.h"

namespace ruvo::platform {
namespace {

TEST_F(FileRulesTest, ReplacingWriteNeverOverwritesAReadOnlyFile) {
    const std::string kept = At("只读.txt");
    Plant(kept, "kept");
    MakeReadOnly(kept);
    EXPECT_EQ(WriteWholeFile(kept, View("new"), {.replaceExisting = true}), FileError::NoAccess);
    EXPECT_EQ(Content(kept), "kept");
    EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
}  // namespace ruvo::platform
