#include "storage/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxSymlinkHops = 40;
constexpr int kMaxTempNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's bits are copied over
constexpr mode_t kPermissionBits = 07777;

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes now, so that an error of the close itself is seen; 0 or the errno.
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

SaveResult Failure(const fs::path& path, int error) {
  return {false, path.string() + ": " + std::system_category().message(error)};
}

SaveResult Success() { return {true, {}}; }

// Writes every byte at the current offset; 0 or the errno that stopped it.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

struct Resolved {
  fs::path path;
  int error = 0;
};

// The file a chain of symbolic links ends at, which need not exist yet.
Resolved FollowSymlinks(fs::path path) {
  for (int hop = 0; hop < kMaxSymlinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {path, errno == ENOENT ? 0 : errno};
    if (!S_ISLNK(st.st_mode)) return {path, 0};
    std::error_code ec;
    const fs::path link = fs::read_symlink(path, ec);
    if (ec) return {path, ec.value()};
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return {path, ELOOP};
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

struct TempFile {
  FileDescriptor fd;
  fs::path path;
  int error = 0;
};

// A fresh file beside target, named after it and hidden.
TempFile CreateTempBeside(const fs::path& target, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  TempFile temp;
  for (int attempt = 0; attempt < kMaxTempNameTries; ++attempt) {
    const std::string name = "." + target.filename().string() + ".tmp-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    temp.path = FolderOf(target) / name;
    const int fd =
        ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
      temp.fd = FileDescriptor(fd);
      temp.error = 0;
      return temp;
    }
    temp.error = errno;
    if (temp.error != EEXIST) break;
  }
  return temp;
}

// Some filesystems cannot sync a folder; the rename has happened on them all the same.
int SyncFolder(const fs::path& folder) {
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return 0;
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
  return 0;
}

// The last resort when the folder takes no new file: the old contents are overwritten in place.
SaveResult WriteInPlace(int fd, const fs::path& target, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return Failure(target, errno);
  if (const int error = WriteAll(fd, bytes)) return Failure(target, error);
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return Failure(target, errno);
  if (::fsync(fd) != 0) return Failure(target, errno);
  return Success();
}

// Copies owner and permission bits of the file being replaced. The owner may fail for a process
// that is not privileged, which keeps its own; the bits go last since a change of owner clears
// set-user-id bits.
int CopyOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & kPermissionBits) == 0 ? 0 : errno;
}

SaveResult WriteTempAndRename(TempFile& temp, const fs::path& target,
                              const std::optional<struct stat>& old, std::string_view bytes) {
  int error = old ? CopyOwnerAndMode(temp.fd.get(), *old) : 0;
  if (error == 0) error = WriteAll(temp.fd.get(), bytes);
  if (error == 0 && ::fsync(temp.fd.get()) != 0) error = errno;
  const int closeError = temp.fd.Close();
  if (error == 0) error = closeError;
  if (error == 0 && ::rename(temp.path.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.path.c_str());
    return Failure(target, error);
  }
  if (const int syncError = SyncFolder(FolderOf(target)))
    return Failure(FolderOf(target), syncError);
  return Success();
}

}  // namespace

SaveResult WriteNewFile(const fs::path& path, std::string_view bytes) {
  FileDescriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode));
  if (!fd.valid()) return Failure(path, errno);
  int error = WriteAll(fd.get(), bytes);
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  const int closeError = fd.Close();
  if (error == 0) error = closeError;
  if (error != 0) {
    ::unlink(path.c_str());  // ours: O_EXCL made it
    return Failure(path, error);
  }
  return Success();
}

SaveResult ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  const Resolved resolved = FollowSymlinks(path);
  if (resolved.error != 0) return Failure(path, resolved.error);
  const fs::path& target = resolved.path;

  std::optional<struct stat> old;
  FileDescriptor oldFd;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failure(target, EISDIR);
    if (!S_ISREG(st.st_mode)) return Failure(target, EINVAL);
    // Opening for writing (without truncating) asks the system whether the file may be changed: a
    // read-only file is refused here, before anything is written.
    oldFd = FileDescriptor(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!oldFd.valid()) return Failure(target, errno);
    old = st;
  } else if (errno != ENOENT) {
    return Failure(target, errno);
  }

  TempFile temp = CreateTempBeside(target, old ? kPrivateMode : kNewFileMode);
  if (!temp.fd.valid()) {
    const bool folderRefuses = temp.error == EACCES || temp.error == EPERM;
    if (folderRefuses && old) return WriteInPlace(oldFd.get(), target, bytes);
    return Failure(FolderOf(target), temp.error);
  }
  return WriteTempAndRename(temp, target, old, bytes);
}

}  // namespace tavrin
