// Loses one SDL surface on purpose. Under the leak checker with the project's suppressions this
// program must fail: the suppressions may hide the system libraries' own caches, never a picture
// our code forgets to free.

#include <SDL.h>

#include <cstdio>

int main() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    std::printf("made a surface at %p and dropped it\n", static_cast<void*>(surface));
    surface = nullptr;
    return 0;
}
