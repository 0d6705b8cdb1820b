#pragma once
// What the program's memory goes to, for the trace and the memory benchmark: the modules count
// the bytes they hold of each kind as they take and give them back (any thread), and a snapshot
// adds what the system and the heap say of the whole process.

#include <cstddef>
#include <cstdint>

namespace eng::memory {

enum class Kind {
    Textures,  // pixels handed to the renderer as textures (the driver keeps its copy)
    Pieces,    // pack pictures in memory, compressed or unpacked
    Sounds,    // decoded sounds
    Fonts,     // open fonts' files
};

// Counts `bytes` more (or fewer, negative) of a kind. Any thread.
void add(Kind kind, std::int64_t bytes);
std::int64_t bytes(Kind kind);

struct Snapshot {
    std::int64_t residentKb = 0, peakKb = 0;  // the process's resident set, now and at its largest
    std::int64_t textures = 0, pieces = 0, sounds = 0, fonts = 0;
    std::int64_t heapUsed = 0;  // what the heap has handed out and not had back
    std::int64_t heapFree = 0;  // free inside the heap's own memory, not yet given back
    // Anonymous resident memory outside the heap: mostly the drawing driver's own mappings.
    std::int64_t driverKb = 0;
};
Snapshot snapshot();

// Gives the heap's free pages back to the system (after a screen has gone, say). Trace
// "give_back" {ms}: what it cost the frame.
void giveBack();

}  // namespace eng::memory
