#pragma once
// The user data directory as the rules see it: flat file names, whole-file reads and writes.
// DirStorage works on a real directory; MemoryStorage is the fake that tests wire.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hx {

class Storage {
  public:
    virtual ~Storage() = default;

    // The whole file, or nullopt when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& name) const = 0;
    // Replaces the file so that a crash at any moment leaves either the old or the new content under
    // `name`. The previous content is kept as backup_name(name). False when anything failed; the
    // previous file is then as it was.
    virtual bool write_atomic(const std::string& name, std::string_view bytes) = 0;
    // Removes the file and its backup (backup first, so a half-done removal never brings back an older
    // content). True when neither remains.
    virtual bool remove(const std::string& name) = 0;
    virtual bool exists(const std::string& name) const = 0;
    // Renames `from` to `to`. With replace false it fails rather than overwrite an existing `to`.
    virtual bool rename(const std::string& from, const std::string& to, bool replace) = 0;

    static std::string backup_name(const std::string& name) { return name + ".bak"; }
    // Plain names only: no directories, no "." or "..", no NUL.
    static bool valid_name(std::string_view name);
};

class DirStorage final : public Storage {
  public:
    // Creates the directory (and its parents) when missing; ok() tells whether that worked.
    explicit DirStorage(std::string dir);
    bool ok() const { return ok_; }
    const std::string& dir() const { return dir_; }

    std::optional<std::string> read(const std::string& name) const override;
    bool write_atomic(const std::string& name, std::string_view bytes) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    bool rename(const std::string& from, const std::string& to, bool replace) override;

    // Larger files are not ours: reading them counts as a failure.
    static constexpr std::size_t max_file_size = 256u << 20;

  private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    bool keep_backup(const std::string& name);
    bool sync_dir() const;

    std::string dir_;
    bool ok_ = false;
};

// Files in memory. Writes can be told to fail, to test what callers do on a full disk.
class MemoryStorage final : public Storage {
  public:
    std::unordered_map<std::string, std::string> files;
    bool fail_writes = false;
    int writes = 0;  // successful writes

    std::optional<std::string> read(const std::string& name) const override;
    bool write_atomic(const std::string& name, std::string_view bytes) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    bool rename(const std::string& from, const std::string& to, bool replace) override;
};

}  // namespace hx
