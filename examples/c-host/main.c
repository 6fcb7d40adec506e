/*
 * c-host: a small host application that embeds the Yut Nori client module through <yut/yut.h>.
 *
 * It hands the module a session text (as a host that has logged its user in would), steps frames
 * at 60 per second with the real clock, prints the match as the module reports it, and ends when
 * the module asks to finish the activity (exit status 0). Every tenth frame, and the last when no
 * drawn frame showed a picture yet, the module draws into an offscreen SDL surface (a software
 * renderer), as a host without a window of its own would; at the end the host checks that a
 * drawn picture was not one flat colour.
 *
 * With --window it opens a window instead and a person plays the local seat through the C API:
 * the mouse (or a finger) throws on the gauge, picks units and taps lit places, the keyboard
 * types chat lines (with the system's input method), and the result screen's OK ends the match.
 * Minimising the window pauses the module (as an app sent to the background), restoring it
 * resumes it; closing the window leaves the game.
 *
 *   c-host --session-file session.txt [--assets DIR] [--max-seconds N] [--window]
 *
 * Exit status: 0 when the module finished the activity (and, offscreen, drew a picture), 1 when
 * it did not within --max-seconds or failed, 2 on a bad command line or an unreadable session
 * file. Closing the window before the end is status 0 as well: the person chose to leave.
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <SDL.h>
#include <yut/yut.h>

#ifndef YUT_HOST_ASSETS_DIR
#define YUT_HOST_ASSETS_DIR ""
#endif

static void print_line(const char* line, void* user) {
    (void)user;
    printf("%s\n", line);
    fflush(stdout);
}

static void finished(void* user) { *(int*)user = 1; }

static double now_seconds(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static void sleep_until(double when) {
    double left = when - now_seconds();
    if (left <= 0) return;
    struct timespec ts;
    ts.tv_sec = (time_t)left;
    ts.tv_nsec = (long)((left - (double)ts.tv_sec) * 1e9);
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

/* The whole file as a NUL-terminated string ("-" reads standard input), or NULL. */
static char* read_text(const char* path) {
    FILE* in = strcmp(path, "-") == 0 ? stdin : fopen(path, "rb");
    if (in == NULL) return NULL;
    size_t size = 0, capacity = 4096;
    char* text = malloc(capacity);
    while (text != NULL) {
        size += fread(text + size, 1, capacity - size - 1, in);
        if (size + 1 < capacity) break; /* the end of the file, or an error */
        char* grown = realloc(text, capacity * 2);
        if (grown == NULL) free(text);
        text = grown;
        capacity *= 2;
    }
    if (text != NULL && ferror(in)) {
        free(text);
        text = NULL;
    }
    if (in != stdin) fclose(in);
    if (text != NULL) text[size] = '\0';
    return text;
}

/* Whether the surface holds more than one colour. */
static int has_several_colours(const SDL_Surface* surface) {
    const Uint32 first = *(const Uint32*)surface->pixels;
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = (const Uint32*)((const Uint8*)surface->pixels + (size_t)y * (size_t)surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] != first) return 1;
        }
    }
    return 0;
}

static int usage(const char* message) {
    if (message != NULL) fprintf(stderr, "c-host: %s\n", message);
    fprintf(stderr, "usage: c-host --session-file FILE [--assets DIR] [--max-seconds N] [--window]\n");
    return 2;
}

/* ---- The window mode ---- */

/* SDL's key code as the module's, or YUT_KEY_UNKNOWN. Printable keys are lower-case ASCII in both. */
static int key_code(SDL_Keycode key) {
    if (key >= SDLK_SPACE && key < SDLK_DELETE && !(key >= 'A' && key <= 'Z')) return (int)key;
    switch (key) {
        case SDLK_BACKSPACE: return YUT_KEY_BACKSPACE;
        case SDLK_TAB: return YUT_KEY_TAB;
        case SDLK_RETURN: return YUT_KEY_RETURN;
        case SDLK_ESCAPE: return YUT_KEY_ESCAPE;
        case SDLK_DELETE: return YUT_KEY_DELETE;
        case SDLK_LEFT: return YUT_KEY_LEFT;
        case SDLK_RIGHT: return YUT_KEY_RIGHT;
        case SDLK_UP: return YUT_KEY_UP;
        case SDLK_DOWN: return YUT_KEY_DOWN;
        case SDLK_HOME: return YUT_KEY_HOME;
        case SDLK_END: return YUT_KEY_END;
        case SDLK_PAGEUP: return YUT_KEY_PAGE_UP;
        case SDLK_PAGEDOWN: return YUT_KEY_PAGE_DOWN;
        case SDLK_KP_ENTER: return YUT_KEY_KEYPAD_ENTER;
        case SDLK_LSHIFT: return YUT_KEY_LEFT_SHIFT;
        case SDLK_RSHIFT: return YUT_KEY_RIGHT_SHIFT;
        case SDLK_LCTRL: return YUT_KEY_LEFT_CONTROL;
        case SDLK_RCTRL: return YUT_KEY_RIGHT_CONTROL;
        case SDLK_LALT: return YUT_KEY_LEFT_ALT;
        case SDLK_RALT: return YUT_KEY_RIGHT_ALT;
        default: return YUT_KEY_UNKNOWN;
    }
}

static void pointer(yut_module* module, int id, int phase, float x, float y) {
    yut_pointer_event event = YUT_POINTER_EVENT_INIT;
    event.id = id;
    event.phase = phase;
    event.x = x;
    event.y = y;
    if (yut_pointer(module, &event) != YUT_OK) fprintf(stderr, "c-host: %s\n", yut_last_error());
}

/* Tells the module the drawable's pixels and how many of them one window coordinate is. */
static void resize(yut_module* module, SDL_Window* window, SDL_Renderer* renderer) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || w <= 0 || pw <= 0 || ph <= 0) return;
    yut_drawable drawable = YUT_DRAWABLE_INIT;
    drawable.width = pw;
    drawable.height = ph;
    drawable.pixel_scale = (float)pw / (float)w;
    if (yut_resize(module, &drawable) != YUT_OK) fprintf(stderr, "c-host: %s\n", yut_last_error());
}

/* Hands one SDL event to the module; 0 when the person closed the window. */
static int handle(yut_module* module, SDL_Window* window, SDL_Renderer* renderer, const SDL_Event* e) {
    switch (e->type) {
        case SDL_QUIT: return 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            /* Touches come as finger events too; the mouse's left button is pointer 0. */
            if (e->button.which == SDL_TOUCH_MOUSEID || e->button.button != SDL_BUTTON_LEFT) break;
            pointer(module, 0, e->type == SDL_MOUSEBUTTONDOWN ? YUT_POINTER_DOWN : YUT_POINTER_UP, (float)e->button.x,
                    (float)e->button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e->motion.which != SDL_TOUCH_MOUSEID)
                pointer(module, 0, YUT_POINTER_MOVE, (float)e->motion.x, (float)e->motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            const int phase = e->type == SDL_FINGERDOWN ? YUT_POINTER_DOWN
                              : e->type == SDL_FINGERUP ? YUT_POINTER_UP
                                                        : YUT_POINTER_MOVE;
            /* Finger ids after the mouse's 0. */
            pointer(module, 1 + (int)(e->tfinger.fingerId & 0xffff), phase, e->tfinger.x * (float)w,
                    e->tfinger.y * (float)h);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            yut_key_event key = YUT_KEY_EVENT_INIT;
            key.key = key_code(e->key.keysym.sym);
            key.down = e->type == SDL_KEYDOWN;
            key.repeat = e->key.repeat != 0;
            if (key.key != YUT_KEY_UNKNOWN && yut_key(module, &key) != YUT_OK)
                fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        }
        case SDL_TEXTINPUT:
            if (yut_text(module, e->text.text) != YUT_OK) fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        case SDL_TEXTEDITING:
            if (yut_composition(module, e->edit.text, e->edit.start) != YUT_OK)
                fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        case SDL_APP_WILLENTERBACKGROUND: yut_pause(module); break;
        case SDL_APP_DIDENTERFOREGROUND: yut_resume(module); break;
        case SDL_APP_LOWMEMORY: yut_low_memory(module); break;
        case SDL_WINDOWEVENT:
            switch (e->window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: yut_focus(module, 0); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: yut_focus(module, 1); break;
                case SDL_WINDOWEVENT_MINIMIZED: yut_pause(module); break;
                case SDL_WINDOWEVENT_RESTORED: yut_resume(module); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: resize(module, window, renderer); break;
                default: break;
            }
            break;
        default: break;
    }
    return 1;
}

/* A person plays in a window until the module finishes, the window is closed or time runs out. */
static int play_in_window(yut_module* module, const int* finish_requested, double max_seconds) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "c-host: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("c-host", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != NULL ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (renderer == NULL) {
        fprintf(stderr, "c-host: no window: %s\n", SDL_GetError());
        if (window != NULL) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    resize(module, window, renderer);
    SDL_StopTextInput();
    int typing = 0, open = 1, status = 1;
    const double started = now_seconds();
    double previous = started;
    while (open && !*finish_requested && now_seconds() - started < max_seconds) {
        SDL_Event event;
        while (open && SDL_PollEvent(&event)) open = handle(module, window, renderer, &event);
        /* The system's text input (and its input method) runs while the chat field wants text. */
        const int wanted = yut_text_input_wanted(module);
        if (wanted != typing) {
            if (wanted) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
            typing = wanted;
        }
        const double now = now_seconds();
        if (yut_step(module, now - previous) != YUT_OK) {
            fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        }
        previous = now;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (yut_draw(module, renderer) != YUT_OK) {
            fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        }
        SDL_RenderPresent(renderer); /* paced by the display, or: */
        sleep_until(now + 1.0 / 60.0);
    }
    if (*finish_requested) {
        printf("c-host: the module asked to finish after %.1f s\n", now_seconds() - started);
        status = 0;
    } else if (!open) {
        printf("c-host: the window was closed; leaving the game\n");
        yut_call(module, "OnGameEnd", NULL);
        yut_step(module, 0);
        status = 0;
    } else {
        fprintf(stderr, "c-host: the module did not finish within %.0f s\n", max_seconds);
    }
    /* The module holds textures of the renderer: it goes first. */
    yut_destroy(module);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

int main(int argc, char** argv) {
    const char* session_file = NULL;
    const char* assets = YUT_HOST_ASSETS_DIR;
    double max_seconds = 600;
    int windowed = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0) {
            usage(NULL);
            return 0;
        }
        if (strcmp(argv[i], "--window") == 0) {
            windowed = 1;
            continue;
        }
        if (i + 1 >= argc) return usage("every option takes a value");
        if (strcmp(argv[i], "--session-file") == 0) {
            session_file = argv[++i];
        } else if (strcmp(argv[i], "--assets") == 0) {
            assets = argv[++i];
        } else if (strcmp(argv[i], "--max-seconds") == 0) {
            max_seconds = atof(argv[++i]);
            if (!(max_seconds > 0)) return usage("--max-seconds needs a positive number");
        } else {
            return usage("unknown option");
        }
    }
    if (session_file == NULL) return usage("--session-file is required");
    char* session = read_text(session_file);
    if (session == NULL) {
        fprintf(stderr, "c-host: cannot read the session file %s: %s\n", session_file, strerror(errno));
        return 2;
    }
    /* A text file's last line feed ends the last line; the module counts lines between them. */
    size_t length = strlen(session);
    if (length > 0 && session[length - 1] == '\n') session[length - 1] = '\0';

    int finish_requested = 0;
    yut_options options = YUT_OPTIONS_INIT;
    options.console_log_level = YUT_LOG_WARNING;
    options.on_transcript = print_line;
    options.on_finish = finished;
    options.user = &finish_requested;

    printf("c-host: embedding yut %s (assets %s)\n", yut_version(), assets);
    yut_module* module = NULL;
    if (yut_create(assets, &options, &module) != YUT_OK) {
        fprintf(stderr, "c-host: %s\n", yut_last_error());
        free(session);
        return 1;
    }
    yut_result result = yut_call(module, "OnSessionEvent", session);
    free(session);
    if (result != YUT_OK) {
        fprintf(stderr, "c-host: %s: %s\n", yut_result_name(result), yut_last_error());
        yut_destroy(module);
        return 1;
    }

    if (windowed) return play_in_window(module, &finish_requested, max_seconds);

    /* The offscreen picture: a surface and SDL's software renderer on it. */
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface != NULL ? SDL_CreateSoftwareRenderer(surface) : NULL;
    if (renderer == NULL) {
        fprintf(stderr, "c-host: no offscreen renderer: %s\n", SDL_GetError());
        yut_destroy(module);
        if (surface != NULL) SDL_FreeSurface(surface);
        return 1;
    }
    long frames = 0, drawn = 0;
    int pictured = 0; /* whether a drawn frame showed more than one colour */

    const double period = 1.0 / 60.0;
    const double started = now_seconds();
    double previous = started, next = started;
    while (!finish_requested && now_seconds() - started < max_seconds) {
        const double now = now_seconds();
        if (yut_step(module, now - previous) != YUT_OK) {
            fprintf(stderr, "c-host: %s\n", yut_last_error());
            break;
        }
        if (++frames % 10 == 0) {
            if (yut_draw(module, renderer) != YUT_OK) {
                fprintf(stderr, "c-host: %s\n", yut_last_error());
                break;
            }
            ++drawn;
            if (!pictured) pictured = has_several_colours(surface);
        }
        previous = now;
        next += period;
        if (next < now) next = now;
        sleep_until(next);
    }
    /* A loaded machine (a sanitizer build) can play the whole match in a few slow frames: the
       frame the module finished on shows the picture then. */
    if (!pictured && yut_draw(module, renderer) == YUT_OK) {
        ++drawn;
        pictured = has_several_colours(surface);
    }
    if (finish_requested) {
        printf("c-host: the module asked to finish after %.1f s\n", now_seconds() - started);
    } else {
        fprintf(stderr, "c-host: the module did not finish within %.0f s\n", max_seconds);
        yut_call(module, "OnGameEnd", NULL);
        yut_step(module, 0);
    }
    /* The module holds textures of the renderer: it goes first. */
    yut_destroy(module);
    printf("c-host: drew %ld frames offscreen; %s\n", drawn,
           pictured ? "they show a picture" : "every one was one flat colour");
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return finish_requested && pictured ? 0 : 1;
}
