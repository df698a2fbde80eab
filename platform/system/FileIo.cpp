/*
 * Reads a whole file under a size bound, and writes a file by filling a temporary beside it,
 * syncing it and renaming it over the target, following a link so that the link stays a link.
 * Temporaries are named "<path>.tmp.<pid>.<serial>", and before each write those left by processes
 * that no longer exist are removed. SettingsLock holds a shared or exclusive flock on a lock file
 * in the config folder from construction to destruction.
 */
#include "platform/system/FileIo.h"

#include "platform/system/InputBounds.h"
#include "platform/system/Path.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process id of "<pid>.<n>", or 0 when the name is not of that form.
pid_t TemporaryOwner(const char* suffix) {
    char* end = nullptr;
    // For "1234.7", strtol stops at the dot and gives 1234. "1234" fails because no dot follows,
    // and "-5.1" fails because the id is not positive.
    const long pid = strtol(suffix, &end, 10);
    if (end == suffix || *end != '.' || pid <= 0)
        return 0;
    const char* serial = end + 1;
    // The serial is only checked to be digits running to the end of the name; its value is not
    // used.
    strtoul(serial, &end, 10);
    if (end == serial || *end != '\0')
        return 0;
    return static_cast<pid_t>(pid);
}

bool IsGone(pid_t pid) {
    // Signal 0 sends nothing and only checks the process. EPERM means the process exists under
    // another user, so its file is kept.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // For "a/b.ini", folder is "a/" and prefix is "b.ini.tmp.". A bare name is looked for in the
    // current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    // errno is restored at the end, so failures of readdir or unlinkat stay hidden from the
    // caller.
    const int savedErrno = errno;
    while (dirent* entry = readdir(dir)) {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const pid_t owner = TemporaryOwner(entry->d_name + prefix.size());
        // Our own pid is skipped because another thread may be writing that temporary right now.
        if (owner != 0 && owner != getpid() && IsGone(owner))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
    errno = savedErrno;
}

SettingsLock::SettingsLock(bool exclusive) {
    // If the file cannot be opened, m_fd stays negative and no lock is held; nothing reports it.
    m_fd = open((ConfigFolder() + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
        while (flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
}

SettingsLock::~SettingsLock() {
    if (m_fd >= 0)
        close(m_fd); // releases the lock
}

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t limit) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the S_ISREG check then
    // refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    auto fail = [fd](int err, const std::string& why) {
        close(fd);
        if (!why.empty())
            platform::RefuseInput("file", why);
        errno = err;
        return false;
    };
    struct stat info;
    if (fstat(fd, &info) != 0)
        return fail(errno, "");
    if (!S_ISREG(info.st_mode))
        return fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, path + " is no regular file");
    const auto tooLarge = [&] {
        return path + " holds more than " + std::to_string(limit) + " bytes";
    };
    if (uint64_t(info.st_size) > limit)
        return fail(EFBIG, tooLarge());
    bytes.clear();
    bytes.reserve(size_t(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(errno, "");
        if (got == 0)
            break;
        // A file that grows while it is read is held to the bound too.
        if (size_t(got) > limit - bytes.size())
            return fail(EFBIG, tooLarge());
        bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}

namespace {

// The file a write of `path` changes: the path itself, or the file a link
// there names (a settings file kept in a synced or shared folder), so that
// the link stays a link. A link that names nothing, or a loop of links, is
// refused: there is no file it means.
bool FileToWrite(const std::string& path, std::string& target) {
    struct stat info;
    // A path that is not a link, or that lstat cannot read (such as a new file), is written as it
    // is.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        target = path;
        return true;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        const int err = errno;
        platform::RefuseInput("file to write", path + (err == ELOOP ? " is a loop of links"
                                                                    : " is a link to nothing"));
        errno = err;
        return false;
    }
    target = resolved;
    free(resolved);
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& linkOrFile, const std::string& bytes) {
    std::string path;
    if (!FileToWrite(linkOrFile, path))
        return false;
    RemoveStaleTemporaries(path);
    mode_t mode = 0644;
    struct stat info;
    // An existing file keeps its permission bits; a new one gets 0644.
    if (stat(path.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    // The serial makes temporaries from different threads of one process distinct.
    static std::atomic<unsigned> serial{0};
    std::string temporary =
        path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(serial++);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            int err = put < 0 ? errno : EIO;
            close(fd);
            unlink(temporary.c_str());
            errno = err;
            return false;
        }
        written += static_cast<size_t>(put);
    }
    fchmod(fd, mode); // the umask may have narrowed it
    // Syncing before the rename puts the data on disk before the name points at it. err keeps the
    // first failure among fsync, close and rename.
    bool stored = fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && stored) {
        stored = false;
        err = errno;
    }
    // rename replaces the file in one step, so readers see either the old file or the new one.
    if (stored && rename(temporary.c_str(), path.c_str()) != 0) {
        stored = false;
        err = errno;
    }
    if (!stored) {
        unlink(temporary.c_str());
        errno = err;
    }
    return stored;
}
