/*
 * The constructor makes the directory and the destructor deletes its whole tree, so the paths from
 * path() and file() are good only while the object lives; path_ links the two and stays empty when
 * mkdtemp fails.
 */
#pragma once
// A fresh directory per test under $HEXSTEAD_TEST_TMP (or /tmp), removed again at the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace hx::test {

class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("HEXSTEAD_TEST_TMP");
        std::filesystem::path root = base && *base ? base : "/tmp";
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        // mkdtemp overwrites the X's in place, so it needs a writable string.
        std::string templ = (root / "hx-XXXXXX").string();
        if (::mkdtemp(templ.data())) path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace hx::test
