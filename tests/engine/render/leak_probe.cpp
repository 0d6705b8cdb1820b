// Loses one SDL surface on purpose. Under the leak checker with the project's suppressions this
// program must fail: the suppressions may hide the system libraries' own caches, never a picture
// our code forgets to free.

#include <SDL.h>

#include <cstdio>
#include <thread>

int main() {
    // Made and dropped on a thread that has ended by the leak check, so that no stale copy of the
    // pointer on the main thread's stack or in its registers keeps the surface looking reachable.
    bool made = false;
    std::thread([&made] {
        made = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888) != nullptr;
    }).join();
    std::puts(made ? "made a surface and dropped it" : "could not make a surface");
    return made ? 0 : 2;
}
