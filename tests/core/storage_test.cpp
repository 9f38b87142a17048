/*
 * Checks the rules for reading, writing, renaming and removing by name that directory storage and
 * memory storage share, then the behaviour that only real files can show. The shared cases are
 * typed tests, run once per backend through the Storage interface. The directory tests provoke
 * failures with blocked paths, pipes, permissions and a file size limit, then compare the
 * directory listing to see that old content survives and no temporary stays behind. A write keeps
 * the previous content under a .bak name, and a failed write must leave both files as they were.
 */
#include "core/io/storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "core/temp_dir.h"

using namespace hx;

namespace {

// Every Storage keeps the same contract; each backend gets the same cases.
struct DirBackend {
    // Has to come before storage, which is initialised from its path and must also be destroyed
    // before the directory goes.
    test::TempDir tmp;
    DirStorage storage{tmp.path()};
};
struct MemoryBackend {
    MemoryStorage storage;
};

template <class B>
class StorageContract : public ::testing::Test {
  protected:
    B backend;
    // Returns the base interface, so the shared cases cannot depend on anything specific to one
    // backend.
    Storage& s() { return backend.storage; }
};
using Backends = ::testing::Types<DirBackend, MemoryBackend>;
TYPED_TEST_SUITE(StorageContract, Backends);

// Directory iteration has no fixed order; a set makes the comparison independent of it.
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TYPED_TEST(StorageContract, write_then_read_gives_back_the_bytes) {
    // The fixture is a dependent base class in a typed test, so s() is found only through this->.
    Storage& s = this->s();
    EXPECT_FALSE(s.read("a.bin").has_value());
    EXPECT_FALSE(s.exists("a.bin"));
    // The length of 11 is given explicitly because the text starts with a NUL and would otherwise
    // be taken as empty.
    const std::string bytes("\0\x01\xff text \n\0", 11);
    ASSERT_TRUE(s.write_atomic("a.bin", bytes));
    EXPECT_TRUE(s.exists("a.bin"));
    EXPECT_EQ(s.read("a.bin"), bytes);
    ASSERT_TRUE(s.write_atomic("a.bin", ""));
    // An empty file is present with empty content, unlike the absent one at the top, which gives
    // no value.
    EXPECT_EQ(s.read("a.bin"), "");
}

TYPED_TEST(StorageContract, each_write_keeps_the_previous_content_as_backup) {
    Storage& s = this->s();
    ASSERT_TRUE(s.write_atomic("p.bin", "one"));
    EXPECT_FALSE(s.exists("p.bin.bak"));  // nothing came before
    ASSERT_TRUE(s.write_atomic("p.bin", "two"));
    EXPECT_EQ(s.read("p.bin.bak"), "one");
    ASSERT_TRUE(s.write_atomic("p.bin", "three"));
    EXPECT_EQ(s.read("p.bin"), "three");
    // Only one generation is kept: after "three" the backup is "two", and "one" is gone.
    EXPECT_EQ(s.read(Storage::backup_name("p.bin")), "two");
}

TYPED_TEST(StorageContract, remove_takes_the_backup_too) {
    Storage& s = this->s();
    ASSERT_TRUE(s.write_atomic("r.bin", "one"));
    ASSERT_TRUE(s.write_atomic("r.bin", "two"));
    ASSERT_TRUE(s.write_atomic("other.bin", "x"));
    EXPECT_TRUE(s.remove("r.bin"));
    EXPECT_FALSE(s.exists("r.bin"));
    EXPECT_FALSE(s.exists("r.bin.bak"));
    EXPECT_TRUE(s.exists("other.bin"));
    // Removing a name that does not exist counts as success, since the wanted state is already
    // there.
    EXPECT_TRUE(s.remove("never-written.bin"));
}

TYPED_TEST(StorageContract, rename_without_replace_never_overwrites) {
    Storage& s = this->s();
    ASSERT_TRUE(s.write_atomic("a", "A"));
    ASSERT_TRUE(s.write_atomic("b", "B"));
    // The refusal has to leave both names untouched, which the next two reads confirm.
    EXPECT_FALSE(s.rename("a", "b", false));
    EXPECT_EQ(s.read("a"), "A");
    EXPECT_EQ(s.read("b"), "B");
    EXPECT_TRUE(s.rename("a", "c", false));
    EXPECT_FALSE(s.exists("a"));
    EXPECT_EQ(s.read("c"), "A");
    EXPECT_TRUE(s.rename("c", "b", true));
    EXPECT_EQ(s.read("b"), "A");
    EXPECT_FALSE(s.rename("missing", "d", false));
}

TYPED_TEST(StorageContract, names_that_leave_the_directory_are_refused) {
    Storage& s = this->s();
    // Even "a/b" is refused, though it stays below the directory: a name is a single path
    // component, never a path.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) {
        EXPECT_FALSE(s.write_atomic(bad, "x")) << bad;
        EXPECT_FALSE(s.read(bad).has_value()) << bad;
        EXPECT_FALSE(s.exists(bad)) << bad;
    }
}

TEST(DirStorage, creates_a_missing_directory_and_leaves_no_temporaries) {
    test::TempDir tmp;
    const std::string dir = tmp.file("deep/er/data");
    DirStorage s(dir);
    ASSERT_TRUE(s.ok());
    // The first round writes an empty file and the later ones 100 to 400 bytes. From the second
    // round on there is a backup, while config.cfg is written once and has none.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.write_atomic("v2_profile.bin", std::string(100 * i, 'x')));
    ASSERT_TRUE(s.write_atomic("config.cfg", "[audio]\n"));
    EXPECT_EQ(listing(dir), (std::set<std::string>{"v2_profile.bin", "v2_profile.bin.bak", "config.cfg"}));
}

TEST(DirStorage, a_blocked_temporary_fails_the_write_and_keeps_the_old_file) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    ASSERT_TRUE(s.write_atomic("a.bin", "old"));
    ASSERT_TRUE(s.write_atomic("a.bin", "older-is-backup"));
    // A non-empty directory where the temporary goes cannot be cleared or opened.
    std::filesystem::create_directories(tmp.file("a.bin.tmp/inner"));
    EXPECT_FALSE(s.write_atomic("a.bin", "new"));
    // Despite its wording, "older-is-backup" is the current content and "old" is the backup. Both
    // must stay, so a write may not rotate the backup before its temporary is ready.
    EXPECT_EQ(s.read("a.bin"), "older-is-backup");
    EXPECT_EQ(s.read("a.bin.bak"), "old");
}

TEST(DirStorage, a_target_that_is_a_directory_fails_without_leaving_the_temporary) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    // The temporary can be written here, but a non-empty directory cannot be replaced by a file,
    // so the failure comes late and cleaning up is still needed.
    std::filesystem::create_directories(tmp.file("x.bin/inner"));
    EXPECT_FALSE(s.write_atomic("x.bin", "data"));
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"x.bin"}));
}

TEST(DirStorage, a_short_write_on_a_full_disk_leaves_the_old_file_whole) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    const std::string old_content(1000, 'o');
    ASSERT_TRUE(s.write_atomic("p.bin", old_content));
    ASSERT_TRUE(s.write_atomic("p.bin", old_content + "2"));

    // A file size limit makes write() stop part way, as a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // write() reports an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    // 4096 is above the 1001 bytes already stored and far below the 100000 to be written, so the
    // write starts and then fails. Only the soft limit is lowered, which lets the process raise it
    // again afterwards.
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    bool wrote = s.write_atomic("p.bin", std::string(100000, 'n'));
    // The limit and the signal handling belong to the whole process, so both are restored before
    // any check can fail and write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(s.read("p.bin"), old_content + "2");
    EXPECT_EQ(s.read("p.bin.bak"), old_content);
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"p.bin", "p.bin.bak"}));
}

TEST(DirStorage, the_backup_is_its_own_file_after_the_next_write) {
    // With a hard link the backup shares the old inode; the new content must not show through it.
    test::TempDir tmp;
    DirStorage s(tmp.path());
    ASSERT_TRUE(s.write_atomic("h.bin", "first"));
    ASSERT_TRUE(s.write_atomic("h.bin", "second"));
    ASSERT_TRUE(s.write_atomic("h.bin", "third"));
    // If the third write went into the existing file in place, a backup linked to it would read
    // "third" here.
    EXPECT_EQ(s.read("h.bin.bak"), "second");
    EXPECT_EQ(s.read("h.bin"), "third");
}

TEST(DirStorage, reads_of_what_is_not_a_regular_file_are_absent) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    std::filesystem::create_directories(tmp.file("dir.bin"));
    EXPECT_FALSE(s.read("dir.bin").has_value());
    EXPECT_FALSE(s.exists("dir.bin"));
}

TEST(DirStorage, reads_say_why_they_failed_without_blocking) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    // Opening a pipe for reading waits for a writer unless the open is non-blocking.
    ASSERT_EQ(::mkfifo(tmp.file("pipe.bin").c_str(), 0644), 0);
    std::filesystem::create_directories(tmp.file("dir.bin"));
    ASSERT_TRUE(s.write_atomic("closed.bin", "secret"));
    // Mode 000 is set after the write, so the file exists but cannot be opened by an ordinary
    // user.
    std::filesystem::permissions(tmp.file("closed.bin"), std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;  // root reads a mode 000 file all the same

    EXPECT_EQ(s.read_file("pipe.bin").status, ReadStatus::NOT_A_FILE);
    EXPECT_EQ(s.read_file("dir.bin").status, ReadStatus::NOT_A_FILE);
    EXPECT_EQ(s.read_file("missing.bin").status, ReadStatus::MISSING);
    if (!root) {
        EXPECT_EQ(s.read_file("closed.bin").status, ReadStatus::DENIED);
    }
    // The plain read folds the different reasons into "no value"; read_file is the call that tells
    // them apart.
    EXPECT_FALSE(s.read("pipe.bin").has_value());
}

TEST(DirStorage, a_pipe_can_be_set_aside_by_rename) {
    test::TempDir tmp;
    DirStorage s(tmp.path());
    ASSERT_EQ(::mkfifo(tmp.file("p.bin").c_str(), 0644), 0);
    // Renaming works on the directory entry and has no need to open the pipe, so it cannot wait
    // for a writer.
    EXPECT_TRUE(s.rename("p.bin", "p.bin.aside", false));
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"p.bin.aside"}));
}

TEST(DirStorage, a_write_past_the_file_size_limit_fails_instead_of_killing_the_process) {
    test::TempDir tmp;
    // The default action of SIGXFSZ ends the process; opening the directory must turn it off.
    auto old_handler = std::signal(SIGXFSZ, SIG_DFL);
    // Must be constructed after the default action is set above, because the constructor is what
    // has to change it.
    DirStorage s(tmp.path());
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    bool wrote = s.write_atomic("big.bin", std::string(10000, 'b'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote);
    // Neither a partial big.bin nor its temporary may remain after stopping at 2048 of 10000
    // bytes.
    EXPECT_TRUE(listing(tmp.path()).empty());
}

TEST(DirStorage, temporaries_left_by_an_interrupted_write_are_removed_at_start) {
    test::TempDir tmp;
    for (const char* name : {"v2_saga.bin.tmp", "v2_profile.bin.bak.tmp", "config.cfg"}) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the storage looks at it.
        std::ofstream(tmp.file(name)) << "left over";
    }
    std::filesystem::create_directories(tmp.file("keep.tmp"));  // not a file we write
    // The cleanup happens during construction, so the leftovers have to exist before this line.
    DirStorage s(tmp.path());
    // Counts the two regular files ending in .tmp, one of them from an unfinished backup; the
    // directory with that ending is neither removed nor counted.
    EXPECT_EQ(s.stale_removed(), 2);
    EXPECT_EQ(listing(tmp.path()), (std::set<std::string>{"config.cfg", "keep.tmp"}));
}

TEST(MemoryStorage, failing_writes_change_nothing) {
    MemoryStorage s;
    ASSERT_TRUE(s.write_atomic("a", "one"));
    s.fail_writes = true;
    EXPECT_FALSE(s.write_atomic("a", "two"));
    EXPECT_EQ(s.read("a"), "one");
    EXPECT_FALSE(s.exists("a.bak"));
    // Only the first write is counted. Settings tests rely on this counter to show that a refused
    // save never reached storage.
    EXPECT_EQ(s.writes, 1);
}
