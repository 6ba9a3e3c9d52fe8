// The floor Morvane's start-up and memory are measured against: a bare SDL program that opens the
// same hidden offscreen window with an OpenGL ES 1.1 context, draws one cleared frame, waits for it
// and exits. Nothing of the game, its engine or its libraries is linked.
//
// With `--window SECONDS` it is the floor of the game's window on a desktop instead: the same window
// shown on the display, cleared and swapped 60 times a second for that long.
#include <GLES/gl.h>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    const bool shown = argc == 3 && std::strcmp(argv[1], "--window") == 0;
    const double seconds = shown ? std::atof(argv[2]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The phone profile the game starts with, landscape: 480 x 320 points at two pixels each.
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 960, 640,
                                          SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (Clock::time_point next = start + std::chrono::microseconds(16667);
         std::chrono::duration<double>(Clock::now() - start).count() < seconds; next += std::chrono::microseconds(16667)) {
        std::this_thread::sleep_until(next);
        SDL_PumpEvents();
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
