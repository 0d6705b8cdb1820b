#pragma once
// Picture files from outside the game (downloads) are decoded on a thread of their own, never on
// the main thread. A frame for such a file is made at once from its header alone, with the
// picture's size, so a screen can lay it out; it draws nothing until its pixels arrive. The
// decoder reads and checks the whole file, decodes it and hands the pixels to the main thread
// through its queue. Frames are kept per file while the file on disk stays the same one, so a
// screen built after the decoding shows the picture at once.

#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/sprite/SpriteFrame.h"

namespace eng {

struct PictureLimits {
    size_t maxBytes = 0;
    uint32_t maxWidth = 0, maxHeight = 0;
};

class PictureDecoder {
public:
    // At most this many files' frames are kept; the least recently asked for goes first.
    static constexpr size_t kMaxKept = 48;

    // Main thread. The frame of the file, named by its path; null when the file is missing, larger
    // than the limits allow or its header is no PNG's within them. Starts the decoding when this
    // version of the file has not been decoded yet. Should the decoder refuse the file after all
    // (a chunk past its end, a broken stream), the frame stays empty.
    static Ref<SpriteFrame> frame(const std::string& path, const PictureLimits& limits);
    // Main thread. Forgets the file's frame (the file is removed or replaced).
    static void forget(const std::string& path);
    // Blocks until nothing is queued or being decoded; what was decoded is then on the main
    // thread's queue.
    static void waitIdle();
    // Holds the decoder before its next file (tests: a screen built while pictures are on their way).
    static void holdForTests(bool hold);
    // Forgets every frame (tests).
    static void clearForTests();
};

}  // namespace eng
