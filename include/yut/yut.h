/*
 * yut.h: the Yut Nori client module, embedded by a host application through a C interface.
 *
 * The host creates the module with the folder of its assets, hands it the session text through
 * the bridge's host operation "OnSessionEvent", and steps frames with their time until the module
 * asks to finish the host's activity (the game is over); then it destroys the module. The module
 * connects to the game server itself (one TCP connection on its own network thread) and plays the
 * match the server runs.
 *
 *     yut_options options = YUT_OPTIONS_INIT;
 *     options.on_transcript = print_line;                 // headless: one line per match event
 *     yut_module* module = NULL;
 *     if (yut_create("/usr/share/yut/assets", &options, &module) != YUT_OK) {
 *         fprintf(stderr, "%s\n", yut_last_error());
 *         return 1;
 *     }
 *     yut_call(module, "OnSessionEvent", session_text);   // six lines, see below
 *     while (!yut_finish_requested(module)) yut_step(module, seconds_since_last_frame);
 *     yut_destroy(module);
 *
 * The session text is six lines separated by line feeds: session token, game server host, music
 * switch ("True"/"False"), sound-effects switch ("True"/"False"), language ("ko", "en", "ar",
 * "ja"), game server port. The token is a secret: the module never logs it or puts it in an
 * error text.
 *
 * Drawing: the host may show the match by calling yut_draw with its SDL renderer after each
 * yut_step (see yut_draw); a host that never draws still gets the match through `on_transcript`.
 * This version takes no input from the host, so the local seat is played by the server's
 * time-outs, and after the results the module leaves the game and asks the host to finish on its
 * own, as confirming the result screen does.
 *
 * Threads: every function of one module runs on the thread that created it (the host's main
 * thread); callbacks are called on that thread, from inside yut_step or yut_call, and must not
 * call the module's functions themselves. Several modules may live in one process, each with its own
 * session, connection and state; they share the log (console level and log files apply to the
 * process) and the asset folder of the latest yut_create. Two modules may be stepped alternately
 * on one thread. A call with a module handle that is not alive (never made by yut_create, or
 * destroyed) is refused with YUT_ERROR_INVALID_ARGUMENT. Errors are return codes; yut_last_error()
 * describes the last call made on the calling thread.
 */
#ifndef YUT_YUT_H
#define YUT_YUT_H

#include <stddef.h>

#if defined(__GNUC__)
#define YUT_API __attribute__((visibility("default")))
#else
#define YUT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define YUT_VERSION_MAJOR 0
#define YUT_VERSION_MINOR 2
#define YUT_VERSION_PATCH 0

/* The module: opaque, made by yut_create and ended by yut_destroy. */
typedef struct yut_module yut_module;

/* The host's SDL renderer (SDL_Renderer of SDL2), for yut_draw. */
struct SDL_Renderer;

typedef enum yut_result {
    YUT_OK = 0,
    YUT_ERROR_INVALID_ARGUMENT = 1,  /* a NULL where a value is needed, bad options, a bad session text or frame time */
    YUT_ERROR_UNKNOWN_OPERATION = 2, /* yut_call with a name that is not a host operation */
    YUT_ERROR_ASSETS = 3,            /* the asset folder is missing or is not the module's */
    YUT_ERROR_RESERVED_4 = 4,        /* unused since 0.2 (it refused a second module); no call returns it */
    YUT_ERROR_UNSUPPORTED = 5,       /* not available in this version (kept for hosts; no call returns it now) */
    YUT_ERROR_INTERNAL = 6           /* an unexpected failure inside the module; see yut_last_error */
} yut_result;

typedef enum yut_log_level {
    YUT_LOG_INFO = 0,    /* everything, the default */
    YUT_LOG_WARNING = 1, /* warnings and errors */
    YUT_LOG_ERROR = 2,   /* errors only */
    YUT_LOG_OFF = 3      /* nothing on standard error (a log_file still gets everything) */
} yut_log_level;

/*
 * Options of yut_create. Set `size` to sizeof(yut_options) (YUT_OPTIONS_INIT does): the library
 * reads only the fields the host was built with, so new fields can be added at the end without
 * breaking hosts built against this header. Every field left zero (or NULL) takes its default.
 */
typedef struct yut_options {
    size_t size;
    /* The module's settings store (a JSON file); NULL: $XDG_CONFIG_HOME/yut/settings.json, else
     * ~/.config/yut/settings.json. */
    const char* settings_path;
    /* Also write the module's whole log to this file (appended); NULL: no file. */
    const char* log_file;
    /* What the module's log shows on standard error: a yut_log_level. */
    int console_log_level;
    /* The module asked the host to finish its activity (the game is over, or the server refused
     * the user). Called once, at the end of the yut_step or yut_call during which it happened; the
     * module stays usable and is destroyed by the host when it is ready. NULL: poll with
     * yut_finish_requested. */
    void (*on_finish)(void* user);
    /* One line of the match as the module receives it (UTF-8, no line feed), while it runs
     * headless. The text is valid during the call only. NULL: not reported. */
    void (*on_transcript)(const char* line, void* user);
    /* Handed to the callbacks as is. */
    void* user;
} yut_options;

#define YUT_OPTIONS_INIT \
    { sizeof(yut_options), NULL, NULL, YUT_LOG_INFO, NULL, NULL, NULL }

/* "0.2.0": the version of the library, which may differ from the header the host was built with. */
YUT_API const char* yut_version(void);

/*
 * Creates the module and runs its first frame: the host bridge is up and waits for the session
 * text. `asset_dir` is the folder holding the module's assets (installed as share/yut/assets; the
 * CMake package names it yut_ASSETS_DIR, pkg-config `--variable=assetsdir yut`). `options` may be
 * NULL for the defaults. On success *out is the module; on failure *out is NULL.
 */
YUT_API yut_result yut_create(const char* asset_dir, const yut_options* options, yut_module** out);

/*
 * Calls one of the host bridge's operations by name, as the host application would:
 *   "OnSessionEvent"  argument: the session text. A text that is not six lines with boolean
 *                     switches is refused with YUT_ERROR_INVALID_ARGUMENT (the line at fault is
 *                     named, the text is not quoted) and not handed on; an empty text is handed
 *                     on (the bridge then reloads the game scene and keeps waiting).
 *   "ReRun"           reload the game scene (argument ignored, may be NULL)
 *   "OnGameEnd"       leave the room and drop the connection (argument ignored)
 *   "OnClose"         ask the host to finish its activity (argument ignored): on_finish follows
 * Any other name is YUT_ERROR_UNKNOWN_OPERATION.
 */
YUT_API yut_result yut_call(yut_module* module, const char* operation, const char* argument);

/*
 * Runs one frame. `dt_seconds` is the time since the previous frame (0 or more, finite); the
 * module's timers, time-outs and animations follow it, so a host that pauses simply passes the
 * time it wants the module to see.
 */
YUT_API yut_result yut_step(yut_module* module, double dt_seconds);

/* 1 once the module has asked the host to finish its activity, else 0 (also for NULL). */
YUT_API int yut_finish_requested(const yut_module* module);

/*
 * Draws the current frame (the board, sticks, pieces and screens as of the last yut_step) into
 * the host's SDL renderer (SDL2's SDL_Renderer): a window's renderer, or a software renderer on
 * an offscreen surface (SDL_CreateSoftwareRenderer) whose pixels the host reads back. The frame
 * covers the renderer's whole output; its size is what the cameras and the screens are laid out
 * for, from the next yut_step on. The module neither clears around the frame nor presents it:
 * the host calls SDL_RenderPresent when it is ready. The host's viewport, clip rectangle, draw
 * blend mode and draw colour are as they were after the call.
 *
 * A module draws into the renderer of its first yut_draw only (another one is
 * YUT_ERROR_INVALID_ARGUMENT), holds textures of it, and must be destroyed before that renderer.
 * The first call also loads the fonts (a few tenths of a second). NULL is
 * YUT_ERROR_INVALID_ARGUMENT, as is a renderer without an output size.
 *
 *     SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA32);
 *     SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
 *     yut_step(module, 1.0 / 60);
 *     yut_draw(module, renderer);                          // surface->pixels hold the frame
 *     ...
 *     yut_destroy(module);
 *     SDL_DestroyRenderer(renderer);
 */
YUT_API yut_result yut_draw(yut_module* module, struct SDL_Renderer* renderer);

/* Ends the module: its connection is closed and every resource freed. NULL, or a handle that is
 * not alive, is ignored. Not to be called from inside a callback. */
YUT_API void yut_destroy(yut_module* module);

/* What went wrong in the last call on this thread that returned a yut_result ("" after a success).
 * The text stays valid until the next such call on this thread. */
YUT_API const char* yut_last_error(void);

/* The name of a result code ("YUT_OK", "YUT_ERROR_ASSETS", ...), or "unknown". */
YUT_API const char* yut_result_name(yut_result result);

#ifdef __cplusplus
}
#endif

#endif /* YUT_YUT_H */
