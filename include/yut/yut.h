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
 *
 * Input: a host that shows the match passes the person's pointer, key and text events (see
 * yut_pointer, yut_key, yut_text, yut_composition) and the drawable's size (yut_resize); the
 * module reads them as it reads its own window, so the person throws on the gauge, picks units,
 * taps lit places and types chat lines. Until the host passes its first input event, the local
 * seat is played by the server's time-outs and, after the results, the module leaves the game and
 * asks the host to finish on its own. Once a person plays (a pointer, key, text or composition
 * event was passed), the result screen stays until the person confirms it with its OK button;
 * that confirmation asks the host to finish (on_finish, yut_finish_requested), and destroying the
 * module then closes its connection.
 *
 * The app's life: yut_pause when the app goes to the background (sound stops, frames stop, the
 * connection keeps its heartbeat on the network thread), yut_resume when it comes back; yut_focus
 * when the window loses or regains the focus; yut_low_memory when the system asks to free memory.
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
#define YUT_VERSION_MINOR 3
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

/* "0.3.0": the version of the library, which may differ from the header the host was built with. */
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
 *   "OnSessionEvent"  argument: the session text. A text the command line `yut client` would refuse
 *                     is refused with YUT_ERROR_INVALID_ARGUMENT (the line at fault is named,
 *                     the text is not quoted) and not handed on: fewer or more than six lines
 *                     (one line feed may end the last), switches that are not boolean, a carriage
 *                     return in a line (CR LF ends), an empty token or host, a port that is not
 *                     1-65535. An empty text is handed on (the
 *                     bridge then reloads the game scene and keeps waiting).
 *   "ReRun"           reload the game scene (argument ignored, may be NULL)
 *   "OnGameEnd"       leave the room and drop the connection (argument ignored)
 *   "OnClose"         ask the host to finish its activity (argument ignored): on_finish follows
 * Any other name is YUT_ERROR_UNKNOWN_OPERATION.
 */
YUT_API yut_result yut_call(yut_module* module, const char* operation, const char* argument);

/*
 * Runs one frame. `dt_seconds` is the time since the previous frame (0 or more, finite); the
 * module's timers, time-outs and animations follow it. While the module is paused (yut_pause) no
 * frame runs; the first step after yut_resume counts at most 0.1 s.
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

/* Ends the module: its connection is closed and every resource freed. NULL is ignored; a handle
 * that is not alive (destroyed already) is ignored too, and yut_last_error says so. Not to be
 * called from inside a callback. */
YUT_API void yut_destroy(yut_module* module);

/* ---- Input ------------------------------------------------------------------------------------
 * Events take effect at the next yut_step, in the order passed; several may be passed between two
 * steps. Each struct carries `size` as yut_options does (its _INIT macro sets it): a size smaller
 * than the fields this library needs, or larger than it knows, is YUT_ERROR_INVALID_ARGUMENT. A
 * position is in the host's window coordinates, origin at the top-left corner; yut_resize says
 * how many drawable pixels one coordinate is.
 *
 *     yut_pointer_event touch = YUT_POINTER_EVENT_INIT;
 *     touch.phase = YUT_POINTER_DOWN;              // the mouse button went down over the gauge
 *     touch.x = event.button.x;
 *     touch.y = event.button.y;
 *     yut_pointer(module, &touch);
 *     touch.phase = YUT_POINTER_UP;                // ... and up: the sticks are thrown
 *     yut_pointer(module, &touch);
 *
 *     yut_key_event enter = YUT_KEY_EVENT_INIT;
 *     enter.key = YUT_KEY_RETURN;                  // down, then up: the chat line is sent
 *     yut_key(module, &enter);
 *     enter.down = 0;
 *     yut_key(module, &enter);
 */

typedef enum yut_pointer_phase {
    YUT_POINTER_DOWN = 0,  /* pressed: a finger touched, or the mouse's primary button went down */
    YUT_POINTER_MOVE = 1,  /* moved while down (a move of a pointer that is not down moves the mouse) */
    YUT_POINTER_UP = 2,    /* lifted: a tap or a release */
    YUT_POINTER_CANCEL = 3 /* ended without a release (the system took the gesture) */
} yut_pointer_phase;

typedef struct yut_pointer_event {
    size_t size;
    /* The pointer: the mouse, or one finger of the host's touch screen; any int that stays the
     * same from down to up. The first pointer down is the primary one (the mouse button). */
    int id;
    int phase; /* a yut_pointer_phase */
    /* Where, in window coordinates (origin top-left). */
    float x;
    float y;
} yut_pointer_event;

#define YUT_POINTER_EVENT_INIT \
    { sizeof(yut_pointer_event), 0, YUT_POINTER_DOWN, 0.0f, 0.0f }

/* Key codes: a printable key is its lower-case ASCII code ('a', '0', ' '); the others are these. */
typedef enum yut_key_code {
    YUT_KEY_UNKNOWN = 0,
    YUT_KEY_BACKSPACE = 8,
    YUT_KEY_TAB = 9,
    YUT_KEY_RETURN = 13,
    YUT_KEY_ESCAPE = 27,
    YUT_KEY_SPACE = 32,
    YUT_KEY_DELETE = 127,
    YUT_KEY_LEFT = 0x100,
    YUT_KEY_RIGHT = 0x101,
    YUT_KEY_UP = 0x102,
    YUT_KEY_DOWN = 0x103,
    YUT_KEY_HOME = 0x104,
    YUT_KEY_END = 0x105,
    YUT_KEY_PAGE_UP = 0x106,
    YUT_KEY_PAGE_DOWN = 0x107,
    YUT_KEY_KEYPAD_ENTER = 0x108,
    YUT_KEY_LEFT_SHIFT = 0x109,
    YUT_KEY_RIGHT_SHIFT = 0x10A,
    YUT_KEY_LEFT_CONTROL = 0x10B,
    YUT_KEY_RIGHT_CONTROL = 0x10C,
    YUT_KEY_LEFT_ALT = 0x10D,
    YUT_KEY_RIGHT_ALT = 0x10E
} yut_key_code;

typedef struct yut_key_event {
    size_t size;
    int key;    /* a yut_key_code, or a printable key's lower-case ASCII code (32 to 126) */
    int down;   /* 1: pressed, 0: released */
    int repeat; /* 1: the system's repeat of a key held down (with down = 1) */
} yut_key_event;

#define YUT_KEY_EVENT_INIT \
    { sizeof(yut_key_event), YUT_KEY_UNKNOWN, 1, 0 }

/* The drawable the module is shown in: its size in pixels and how many pixels one window
 * coordinate is (2 on a typical high-density display; 1 when pixels and coordinates agree). */
typedef struct yut_drawable {
    size_t size;
    int width;         /* pixels, 1 or more */
    int height;        /* pixels, 1 or more */
    float pixel_scale; /* more than 0 */
} yut_drawable;

#define YUT_DRAWABLE_INIT \
    { sizeof(yut_drawable), 0, 0, 1.0f }

/* A pointer event. A down of a pointer already down, or an up, move or cancel of one that is not
 * down, is ignored (YUT_OK). A phase out of range, a position that is not finite, NULL or a bad
 * size is YUT_ERROR_INVALID_ARGUMENT. */
YUT_API yut_result yut_pointer(yut_module* module, const yut_pointer_event* event);

/* A key going down or up, or repeating. An unknown code is YUT_ERROR_INVALID_ARGUMENT. */
YUT_API yut_result yut_key(yut_module* module, const yut_key_event* event);

/* Text the person committed (typed, pasted, or chosen in the input method), UTF-8. It ends any
 * composition. Text that is not UTF-8, or NULL, is YUT_ERROR_INVALID_ARGUMENT. */
YUT_API yut_result yut_text(yut_module* module, const char* utf8);

/* The text the input method is composing (UTF-8, "" when it ends without committing) and its
 * cursor, in code points from the start (0 to the text's length). */
YUT_API yut_result yut_composition(yut_module* module, const char* utf8, int cursor);

/* 1 while a text field of the module wants typed text (the chat field has the focus): the host
 * shows its on-screen keyboard or starts its input method then; else 0 (also for a handle that is
 * not alive). */
YUT_API int yut_text_input_wanted(const yut_module* module);

/* The drawable's size and pixel scale: the screens are laid out for it from the next yut_step on,
 * and pointer positions are scaled by it. yut_draw lays out for the renderer's output size when it
 * differs. */
YUT_API yut_result yut_resize(yut_module* module, const yut_drawable* drawable);

/* ---- The app's life --------------------------------------------------------------------------- */

/* The app went to the background: the module's sound stops and its frames stop (yut_step runs no
 * frame and returns YUT_OK while paused), while its network thread keeps the connection's
 * heartbeat so that the server keeps the seat. Pausing a paused module does nothing. */
YUT_API yut_result yut_pause(yut_module* module);

/* The app came back: sound plays again, and what the server sent meanwhile (the moves it made on
 * time-out) is shown from the next frame on; a link the server dropped is made again as usual.
 * The first yut_step after resuming counts at most 0.1 s, whatever the host passes, so the frame
 * clock does not leap over the time in the background. Resuming a running module does nothing. */
YUT_API yut_result yut_resume(yut_module* module);

/* 1 while paused, else 0 (also for a handle that is not alive). */
YUT_API int yut_paused(const yut_module* module);

/* The window lost (0) or regained (1) the focus. On a loss every pointer down is cancelled and
 * every key held is released, as the host will not report their end. */
YUT_API yut_result yut_focus(yut_module* module, int focused);

/* The system is short of memory: the module drops the pictures it keeps for drawing (textures,
 * scaled copies); they are made again as frames need them. */
YUT_API yut_result yut_low_memory(yut_module* module);

/* ---- Looking in -------------------------------------------------------------------------------
 * The live scene as JSON, for test drivers and tools that must find what to tap:
 *   {"frame": 120, "time": 2.0, "screen": {"w": 1280, "h": 720},
 *    "objects": [{"path": "...", "name": "...", "active": true, "activeInHierarchy": true,
 *                 "rect": [x, y, w, h], "components": [{"type": "...", "fields": {...}}]}]}
 * `rect` is in drawable pixels, origin top-left (null when the object does not show); `time` is
 * the module's frame clock in seconds. The text is written into `buffer` (with its NUL) when it
 * fits in `capacity` bytes; `*length` (when not NULL) gets the text's length without the NUL
 * either way. A buffer too small is YUT_ERROR_INVALID_ARGUMENT, and `buffer` may be NULL with
 * capacity 0 to ask for the length. */
YUT_API yut_result yut_describe_scene(yut_module* module, char* buffer, size_t capacity, size_t* length);

/* What went wrong in the last call on this thread that returned a yut_result, or of yut_destroy
 * ("" after a success). It covers yut_create, which has no module yet.
 * The text stays valid until the next such call on this thread. */
YUT_API const char* yut_last_error(void);

/* The name of a result code ("YUT_OK", "YUT_ERROR_ASSETS", ...), or "unknown". */
YUT_API const char* yut_result_name(yut_result result);

#ifdef __cplusplus
}
#endif

#endif /* YUT_YUT_H */
