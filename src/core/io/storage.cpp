#include "core/io/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace hx {

bool Storage::valid_name(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

namespace {

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool unlink_if_present(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Writes a file that did not exist before and makes it durable. A failed fsync is not retried: after
// a failure the kernel may already have dropped the dirty pages, so a second fsync can lie.
bool write_new_file(const std::string& path, std::string_view bytes) {
    if (!unlink_if_present(path)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

ReadStatus status_of_errno(int e) {
    if (e == ENOENT || e == ENOTDIR) return ReadStatus::MISSING;
    if (e == EACCES || e == EPERM) return ReadStatus::DENIED;
    return ReadStatus::FAILED;
}

ReadResult read_whole(const std::string& path, std::size_t limit) {
    ReadResult r;
    // Non-blocking, so that a named pipe in a save's place fails here instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        r.status = status_of_errno(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = ReadStatus::FAILED;
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NOT_A_FILE;
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        r.status = ReadStatus::FAILED;
    } else {
        r.status = ReadStatus::OK;
        r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[1 << 16];
    while (r.status == ReadStatus::OK) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || r.bytes.size() + static_cast<std::size_t>(n) > limit) r.status = ReadStatus::FAILED;
        if (n <= 0) break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (r.status != ReadStatus::OK) r.bytes.clear();
    return r;
}

std::optional<std::string> read_whole_bytes(const std::string& path, std::size_t limit) {
    ReadResult r = read_whole(path, limit);
    if (r.status != ReadStatus::OK) return std::nullopt;
    return std::move(r.bytes);
}

}  // namespace

DirStorage::DirStorage(std::string dir) : dir_(std::move(dir)) {
    // A write past the file size limit (ulimit -f) must fail like a full disk, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    ok_ = !dir_.empty() && std::filesystem::is_directory(dir_, ec);
    if (ok_) remove_stale_temporaries();
}

void DirStorage::remove_stale_temporaries() {
    DIR* d = ::opendir(dir_.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() <= 4 || !name.ends_with(".tmp") || !valid_name(name)) continue;
        struct stat st {};
        // Only regular files of ours: a directory or pipe of that name is not something we left.
        if (::lstat(path(std::string(name)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path(std::string(name)).c_str()) == 0) ++stale_removed_;
    }
    ::closedir(d);
}

ReadResult DirStorage::read_file(const std::string& name) const {
    if (!ok_ || !valid_name(name)) return ReadResult{ReadStatus::FAILED, {}};
    return read_whole(path(name), max_file_size);
}

bool DirStorage::exists(const std::string& name) const {
    if (!ok_ || !valid_name(name)) return false;
    struct stat st {};
    return ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirStorage::sync_dir() const {
    int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Makes <name>.bak hold what <name> holds now, replacing the old backup in one rename so that some
// backup exists at every moment. A hard link costs nothing; where links are not allowed, a copy.
bool DirStorage::keep_backup(const std::string& name) {
    if (!exists(name)) return true;
    const std::string bak = path(backup_name(name));
    const std::string bak_tmp = bak + ".tmp";
    if (!unlink_if_present(bak_tmp)) return false;
    if (::link(path(name).c_str(), bak_tmp.c_str()) != 0) {
        auto bytes = read_whole_bytes(path(name), max_file_size);
        if (!bytes || !write_new_file(bak_tmp, *bytes)) return false;
    }
    if (::rename(bak_tmp.c_str(), bak.c_str()) != 0) {
        ::unlink(bak_tmp.c_str());
        return false;
    }
    return true;
}

bool DirStorage::write_atomic(const std::string& name, std::string_view bytes) {
    if (!ok_ || !valid_name(name)) return false;
    const std::string tmp = path(name + ".tmp");
    if (!write_new_file(tmp, bytes)) return false;
    if (!keep_backup(name) || ::rename(tmp.c_str(), path(name).c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new content is in place; a failed directory sync means it may not survive a power cut,
    // which the caller hears about. The previous content is still there as the backup.
    return sync_dir();
}

bool DirStorage::remove(const std::string& name) {
    if (!ok_ || !valid_name(name)) return false;
    bool ok = unlink_if_present(path(backup_name(name)));
    ok = unlink_if_present(path(name)) && ok;
    sync_dir();
    return ok;
}

bool DirStorage::rename(const std::string& from, const std::string& to, bool replace) {
    struct stat st {};
    // Whatever stands there moves, a pipe or a directory too: setting such a thing aside is a rename.
    if (!ok_ || !valid_name(from) || !valid_name(to) || ::lstat(path(from).c_str(), &st) != 0) return false;
    const std::string a = path(from), b = path(to);
    if (replace) {
        if (::rename(a.c_str(), b.c_str()) != 0) return false;
    } else if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return false;
        // File systems without RENAME_NOREPLACE: a link fails on an existing name just the same.
        if (::link(a.c_str(), b.c_str()) != 0) return false;
        ::unlink(a.c_str());
    }
    sync_dir();
    return true;
}

ReadResult MemoryStorage::read_file(const std::string& name) const {
    if (denied.count(name)) return ReadResult{ReadStatus::DENIED, {}};
    if (not_files.count(name)) return ReadResult{ReadStatus::NOT_A_FILE, {}};
    auto it = files.find(name);
    if (it == files.end()) return ReadResult{ReadStatus::MISSING, {}};
    return ReadResult{ReadStatus::OK, it->second};
}

bool MemoryStorage::write_atomic(const std::string& name, std::string_view bytes) {
    if (fail_writes || !valid_name(name)) return false;
    if (auto it = files.find(name); it != files.end()) files[backup_name(name)] = it->second;
    files[name] = std::string(bytes);
    ++writes;
    return true;
}

bool MemoryStorage::remove(const std::string& name) {
    files.erase(backup_name(name));
    files.erase(name);
    return true;
}

bool MemoryStorage::exists(const std::string& name) const {
    return files.count(name) != 0 || denied.count(name) != 0;
}

bool MemoryStorage::rename(const std::string& from, const std::string& to, bool replace) {
    if (!valid_name(to) || (!replace && (files.count(to) || not_files.count(to)))) return false;
    // A thing that is not a file moves by its name alone, as rename(2) moves a pipe.
    if (not_files.erase(from)) {
        not_files.insert(to);
        return true;
    }
    auto it = files.find(from);
    if (it == files.end()) return false;
    std::string bytes = std::move(it->second);
    files.erase(it);
    files[to] = std::move(bytes);
    return true;
}

}  // namespace hx
