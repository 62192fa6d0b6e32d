// Named shared memory on POSIX shm objects ("/" + share name, mode 0600).
// A mapping never reaches past the object's end: the size is set with ftruncate and then
// confirmed with fstat before mmap. Names this process created are listed in
// `shared_memory_state` and unlinked when released or at exit; names opened from another
// process are never unlinked here.
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/abnormal_end.h"

namespace platform {

SharedMemoryState shared_memory_state;

namespace {

// Attempts at create-or-open while another process creates and unlinks the same name.
constexpr int OPEN_ATTEMPTS = 5;

void unlink_all_created() {
    const int self = static_cast<int>(getpid());
    for (const CreatedShare& share : shared_memory_state.created_names) {
        if (share.pid != self) continue;
        untrack_cleanup(share.cleanup_slot);
        shm_unlink(share.name.c_str());
    }
    shared_memory_state.created_names.clear();
}

void remember_created(const std::string& name) {
    if (!shared_memory_state.exit_handler_registered) {
        shared_memory_state.exit_handler_registered = std::atexit(unlink_all_created) == 0;
    }
    const int slot = track_for_cleanup(CLEANUP_SHARED_MEMORY, name.c_str());
    shared_memory_state.created_names.push_back({name, static_cast<int>(getpid()), slot});
}

// Removes name from the list of objects this process created; true when it was there.
bool forget_created(const std::string& name) {
    std::vector<CreatedShare>& names = shared_memory_state.created_names;
    const int self = static_cast<int>(getpid());
    auto it = std::find_if(names.begin(), names.end(), [&](const CreatedShare& share) {
        return share.name == name && share.pid == self;
    });
    if (it == names.end()) return false;
    untrack_cleanup(it->cleanup_slot);
    names.erase(it);
    return true;
}

bool valid_share_name(const std::string& share_name) {
    if (share_name.empty() || share_name.size() + 1 > NAME_MAX) return false;
    return share_name.find('/') == std::string::npos && share_name.find('\0') == std::string::npos;
}

// Opens the object read-write, creating it when it does not exist; sets created.
int create_or_open(const std::string& name, bool& created) {
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd >= 0) {
            created = false;
            return fd;
        }
        if (errno != ENOENT) return -1;  // unlinked in between: try creating again
    }
    return -1;
}

// Makes the object at least `bytes` long and returns its checked size, or 0 on failure.
std::size_t ensure_size(int fd, std::size_t bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) return 0;
    if (st.st_size < static_cast<off_t>(bytes)) {
        if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) return 0;
        if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(bytes)) return 0;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > std::numeric_limits<std::size_t>::max()) {
        return 0;
    }
    return static_cast<std::size_t>(st.st_size);
}

}  // namespace

void reset_shared_memory() {
    unlink_all_created();
}

bool shared_memory_open(const std::string& share_name, std::size_t bytes, SharedMapping& mapping) {
    mapping = SharedMapping{};
    if (!valid_share_name(share_name) || bytes == 0 ||
        bytes > static_cast<std::size_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    const std::string name = "/" + share_name;
    bool created = false;
    const int fd = create_or_open(name, created);
    if (fd < 0) return false;
    const std::size_t size = ensure_size(fd, bytes);
    void* data =
        size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        if (created) shm_unlink(name.c_str());
        return false;
    }
    if (created) remember_created(name);
    mapping.name = name;
    mapping.data = data;
    mapping.size = size;
    mapping.fd = fd;
    mapping.created = created;
    return true;
}

void shared_memory_release(SharedMapping& mapping) {
    if (mapping.data != nullptr) munmap(mapping.data, mapping.size);
    if (mapping.fd >= 0) close(mapping.fd);
    if (mapping.created && forget_created(mapping.name)) shm_unlink(mapping.name.c_str());
    mapping = SharedMapping{};
}

}  // namespace platform
