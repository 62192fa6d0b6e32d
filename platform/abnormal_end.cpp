// Clean-up at an abnormal end; see abnormal_end.h. A slot is claimed with an atomic
// exchange and published by its state word only once its name is complete, so the handler
// never reads a half-written name; a forked child inherits the table and removes only what
// its own process id tracked.
#include "platform/abnormal_end.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace platform {

AbnormalEndState abnormal_end_state;

namespace {

constexpr int SLOT_COUNT = 32;
constexpr int SLOT_FREE = 0;
constexpr int SLOT_CLAIMED = -1;  // being filled; positive states are the kinds

struct CleanupSlot {
    std::atomic<int> state{SLOT_FREE};
    pid_t owner = 0;
    char name[PATH_MAX] = {};
};

CleanupSlot slots[SLOT_COUNT];

void end_on_signal(int signal) {
    clean_up_for_abnormal_end(signal);
    _exit(128 + signal);
}

}  // namespace

void install_abnormal_end_handling() {
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, s);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int track_for_cleanup(int kind, const char* name) {
    const std::size_t length = std::strlen(name);
    if (length >= PATH_MAX) return -1;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        int expected = SLOT_FREE;
        if (!slots[i].state.compare_exchange_strong(expected, SLOT_CLAIMED)) continue;
        std::memcpy(slots[i].name, name, length + 1);
        slots[i].owner = getpid();
        slots[i].state.store(kind);
        return i;
    }
    return -1;
}

void untrack_cleanup(int slot) {
    if (slot < 0 || slot >= SLOT_COUNT) return;
    slots[slot].state.store(SLOT_FREE);
}

void clean_up_for_abnormal_end(int signal) {
    if (abnormal_end_state.hook) abnormal_end_state.hook(signal);
    const pid_t self = getpid();
    for (CleanupSlot& slot : slots) {
        const int kind = slot.state.load();
        if (kind <= 0 || slot.owner != self) continue;
        if (kind == CLEANUP_FILE) unlink(slot.name);
        if (kind == CLEANUP_SHARED_MEMORY) shm_unlink(slot.name);
    }
}

}  // namespace platform
