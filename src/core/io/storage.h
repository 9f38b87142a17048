#pragma once
// The user data directory as the rules see it: flat file names, whole-file reads and writes.
// DirStorage works on a real directory; MemoryStorage is the fake that tests wire.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace hx {

// Why a read gave no bytes. A missing file is absent; any other failure means something is there that
// must not be overwritten blindly.
enum class ReadStatus { OK, MISSING, DENIED, NOT_A_FILE, FAILED };

struct ReadResult {
    ReadStatus status = ReadStatus::MISSING;
    std::string bytes;
};

class Storage {
  public:
    virtual ~Storage() = default;

    // The whole file, or why it could not be read. Never blocks on something that is not a regular
    // file (a named pipe, a device).
    virtual ReadResult read_file(const std::string& name) const = 0;
    // The whole file, or nullopt when it is missing or cannot be read.
    std::optional<std::string> read(const std::string& name) const {
        ReadResult r = read_file(name);
        if (r.status != ReadStatus::OK) return std::nullopt;
        return std::move(r.bytes);
    }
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

    ReadResult read_file(const std::string& name) const override;
    bool write_atomic(const std::string& name, std::string_view bytes) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    bool rename(const std::string& from, const std::string& to, bool replace) override;

    // Temporary files of writes that never finished (a kill, a power cut), removed when the directory
    // is opened; what it removed, for tests.
    int stale_removed() const { return stale_removed_; }

    // Larger files are not ours: reading them counts as a failure.
    static constexpr std::size_t max_file_size = 256u << 20;

  private:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    bool keep_backup(const std::string& name);
    bool sync_dir() const;
    void remove_stale_temporaries();

    std::string dir_;
    bool ok_ = false;
    int stale_removed_ = 0;
};

// Files in memory. Writes can be told to fail, to test what callers do on a full disk.
class MemoryStorage final : public Storage {
  public:
    std::unordered_map<std::string, std::string> files;
    // Names that exist but may not be read (another owner, mode 000), and names that are not regular
    // files (a named pipe).
    std::unordered_set<std::string> denied, not_files;
    bool fail_writes = false;
    int writes = 0;  // successful writes

    ReadResult read_file(const std::string& name) const override;
    bool write_atomic(const std::string& name, std::string_view bytes) override;
    bool remove(const std::string& name) override;
    bool exists(const std::string& name) const override;
    bool rename(const std::string& from, const std::string& to, bool replace) override;
};

}  // namespace hx
