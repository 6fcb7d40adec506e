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
 *   c-host --session-file session.txt [--assets DIR] [--max-seconds N]
 *
 * Exit status: 0 when the module finished the activity and drew a picture, 1 when it did not
 * within --max-seconds or failed, 2 on a bad command line or an unreadable session file.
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
    fprintf(stderr, "usage: c-host --session-file FILE [--assets DIR] [--max-seconds N]\n");
    return 2;
}

int main(int argc, char** argv) {
    const char* session_file = NULL;
    const char* assets = YUT_HOST_ASSETS_DIR;
    double max_seconds = 600;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0) {
            usage(NULL);
            return 0;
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
