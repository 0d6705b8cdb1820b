/*
 * Keeps the program's identity and the offline switch for the whole process; only the switch is
 * atomic.
 */
#include "eng/core/Program.h"

#include <atomic>
#include <utility>

namespace eng {

namespace {
ProgramIdentity& identity() {
    // Built on first use, so a log line written during static initialisation finds it ready.
    static ProgramIdentity id;
    return id;
}
std::atomic<bool> gOffline{false};
}  // namespace

void setProgramIdentity(ProgramIdentity id) {
    identity() = std::move(id);
}

const ProgramIdentity& programIdentity() {
    return identity();
}

void setOffline(bool offline) {
    gOffline = offline;
}

bool isOffline() {
    return gOffline.load();
}

}  // namespace eng
