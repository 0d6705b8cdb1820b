// A window the size the game opens, its renderer, one cleared frame presented: the least any SDL
// program does before its first frame shows. Given an atlas and a rectangle in it, the frame shows
// that picture instead, as the game's first frame shows its splash picture: the atlas read with
// SDL_image, made a texture and copied. Prints when the frame was presented, in ms on the monotonic
// clock (the same clock the game's "first_frame" trace event reads).
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int w = argc > 1 ? std::atoi(argv[1]) : 1366;
    const int h = argc > 2 ? std::atoi(argv[2]) : 768;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (argc > 7) {
        SDL_Surface* atlas = IMG_Load(argv[3]);
        if (!atlas) return 1;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, atlas);
        SDL_FreeSurface(atlas);
        if (!texture) return 1;
        const SDL_Rect src{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
        SDL_RenderCopy(renderer, texture, &src, nullptr);
    }
    SDL_RenderPresent(renderer);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(now).count());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
