// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "storage/file_descriptor.h"
#include "storage/system_calls.h"
#include "storage/system_reason.h"
#include "storage/temp_files.h"
#include "storage/whole_file.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxSymlinkHops = 40;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's bits are copied over
constexpr mode_t kPermissionBits = 07777;

SaveResult Success() { return {SaveOutcome::Written, {}}; }
SaveResult ChangedElsewhere() { return {SaveOutcome::ChangedElsewhere, {}}; }

// Writes every byte from the start of the file; a write cut short goes on where it stopped.
int PwriteAll(int fd, std::string_view bytes) {
  off_t offset = 0;
  while (!bytes.empty()) {
    const ssize_t written = Sys().Pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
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

// Some filesystems cannot sync a folder; the rename has happened on them all the same.
int SyncFolder(int folderFd) {
  if (Sys().Fsync(folderFd) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether target still holds what the caller expects, read from the file the name leads to now,
// and the name still leads to that file once it has been read. A file that is gone has nothing to
// lose; one that cannot be read any more has changed.
bool StillAsExpected(const fs::path& target, const Fingerprint& expected) {
  const FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return errno == ENOENT;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  const std::optional<Fingerprint> now = FingerprintOfFile(fd.get());
  if (!now || *now != expected) return false;
  struct stat named {};
  return ::stat(target.c_str(), &named) == 0 && SameFile(named, opened);
}

// One rewrite in place: the bytes from the start in one write, the length cut to theirs, the data
// synced. 0 or the errno that stopped it.
int Overwrite(int fd, std::string_view bytes) {
  if (const int error = PwriteAll(fd, bytes)) return error;
  if (Sys().Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (Sys().Fdatasync(fd) != 0) return errno;
  return 0;
}

// The last resort when the folder takes no new file. The old bytes are read first and written back
// the same way when the rewrite fails (a full disk, a failing device), so a failure leaves the
// file as it was. Only a power cut or a crash of the machine in the middle of the one write can
// still leave the file torn: there is no second copy to fall back on where the folder takes none.
SaveResult RewriteInPlace(int fd, const fs::path& target, std::string_view bytes,
                          const std::optional<Fingerprint>& expected) {
  std::string old;
  if (const int error = ReadAll(fd, old)) return SaveFailure(target, error);
  if (expected && FingerprintOf(old) != *expected) return ChangedElsewhere();
  const int error = Overwrite(fd, bytes);
  if (error == 0) return Success();
  Overwrite(fd, old);
  return SaveFailure(target, error);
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
                              const std::optional<struct stat>& old, std::string_view bytes,
                              const std::optional<Fingerprint>& expected) {
  int error = old ? CopyOwnerAndMode(temp.fd.get(), *old) : 0;
  if (error == 0) error = WriteAll(temp.fd.get(), bytes);
  if (error == 0 && Sys().Fsync(temp.fd.get()) != 0) error = errno;
  const int closeError = temp.fd.Close();
  if (error == 0) error = closeError;
  if (error == 0 && expected && !StillAsExpected(target, *expected)) {
    ::unlink(temp.path.c_str());
    return ChangedElsewhere();
  }
  if (error == 0 && Sys().Rename(temp.path.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.path.c_str());
    return SaveFailure(target, error);
  }
  const fs::path folder = FolderOf(target);
  const FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folderFd.valid() ? SyncedFolder(folderFd.get(), folder) : Success();
}

struct OldFile {
  FileDescriptor fd;
  bool readable = false;  // opened for reading too, so its bytes can be kept
  int error = 0;
};

// Opening for writing (without truncating) asks the system whether the file may be changed: a
// read-only file is refused here, before anything is written. A file that may be written but not
// read is opened for writing only.
OldFile OpenOldFile(const fs::path& target) {
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY;
  OldFile old;
  old.fd = FileDescriptor(Sys().Open(target.c_str(), O_RDWR | kFlags, 0));
  old.readable = old.fd.valid();
  if (!old.fd.valid() && errno == EACCES) {
    old.fd = FileDescriptor(Sys().Open(target.c_str(), O_WRONLY | kFlags, 0));
  }
  if (!old.fd.valid()) old.error = errno;
  return old;
}

}  // namespace

SaveResult SaveFailure(const fs::path& path, int error) {
  return {SaveOutcome::Failed, PathReason(path, error)};
}

SaveResult SyncedFolder(int folderFd, const fs::path& folderPath) {
  if (const int error = SyncFolder(folderFd)) {
    return {SaveOutcome::WrittenUnsynced, PathReason(folderPath, error)};
  }
  return {SaveOutcome::Written, {}};
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = Sys().Write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

SaveResult WriteNewFile(const fs::path& path, std::string_view bytes) {
  FileDescriptor fd(
      Sys().Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode));
  if (!fd.valid()) return SaveFailure(path, errno);
  int error = WriteAll(fd.get(), bytes);
  if (error == 0 && Sys().Fsync(fd.get()) != 0) error = errno;
  const int closeError = fd.Close();
  if (error == 0) error = closeError;
  if (error != 0) {
    ::unlink(path.c_str());  // ours: O_EXCL made it
    return SaveFailure(path, error);
  }
  return Success();
}

SaveResult ReplaceFileContents(const fs::path& path, std::string_view bytes,
                               const std::optional<Fingerprint>& expected) {
  const Resolved resolved = FollowSymlinks(path);
  if (resolved.error != 0) return SaveFailure(path, resolved.error);
  const fs::path& target = resolved.path;

  std::optional<struct stat> old;
  OldFile oldFile;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return SaveFailure(target, EISDIR);
    if (!S_ISREG(st.st_mode)) return SaveFailure(target, EINVAL);
    oldFile = OpenOldFile(target);
    if (!oldFile.fd.valid()) return SaveFailure(target, oldFile.error);
    old = st;
  } else if (errno != ENOENT) {
    return SaveFailure(target, errno);
  }

  RemoveLeftoverTempFiles(target);
  TempFile temp = CreateTempBeside(target, old ? kPrivateMode : kNewFileMode);
  if (!temp.fd.valid()) {
    const bool folderRefuses = temp.error == EACCES || temp.error == EPERM;
    if (folderRefuses && old) {
      // Without its old bytes a failed rewrite could not be undone: such a file is not touched.
      if (!oldFile.readable) return SaveFailure(target, EACCES);
      return RewriteInPlace(oldFile.fd.get(), target, bytes, expected);
    }
    return SaveFailure(FolderOf(target), temp.error);
  }
  return WriteTempAndRename(temp, target, old, bytes, expected);
}

}  // namespace tavrin
