// Named shared memory that other processes may map: POSIX shm_open with mode 0600.
// The object is sized with ftruncate to at least the requested size and checked with fstat,
// so a smaller object left by another process is grown, never written past its end; an
// object that cannot be grown, or that belongs to another user, is refused.
// Only objects this process created are unlinked, when released and at exit; their names
// are kept in `shared_memory_state`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct SharedMapping {
    std::string name;      // the POSIX name: "/" + share name
    void* data = nullptr;  // mapped read-write, whole
    std::size_t size = 0;  // bytes mapped (the object's size, at least the bytes asked for)
    int fd = -1;
    bool created = false;  // this process created the object (and will unlink it)
};

// One object this process created: its POSIX name and the id of the creating process
// (a forked child inherits the list but must not unlink its parent's objects).
struct CreatedShare {
    std::string name;
    int pid = 0;
    int cleanup_slot = -1;  // its slot of the abnormal-end clean-up, -1 none
};

// Module state: the objects this process created and has not yet unlinked. An exit
// handler unlinks whatever is left here that the exiting process created.
struct SharedMemoryState {
    std::vector<CreatedShare> created_names;
    bool exit_handler_registered = false;
};
extern SharedMemoryState shared_memory_state;

// Unlinks every name this process still lists as created and empties the list (existing
// mappings stay mapped; releasing them later unlinks nothing more).
void reset_shared_memory();

// Creates or opens the share `share_name` (not empty, no "/" inside) with at least `bytes`
// bytes (more than 0) and maps it. Returns false and leaves `mapping` empty on any failure.
bool shared_memory_open(const std::string& share_name, std::size_t bytes, SharedMapping& mapping);

// Unmaps and closes; unlinks the name when this process created it. Safe on an empty mapping.
void shared_memory_release(SharedMapping& mapping);

}  // namespace platform
