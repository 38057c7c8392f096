/* The game as a library that any host language can embed: C functions over
 * one running game. A host starts the game with its launch configuration and
 * a callback for the game's messages, runs one frame at a time with the
 * frame's length, and delivers between frames the player's touches and keys,
 * the surface's size, the player's commands (Jump, Pause, Sound, Leave, each
 * with one text) and the application's pause notice; it has the game draw
 * each frame into its OpenGL ES context, and its audio thread pulls the
 * game's sound. JNI, Python's ctypes and C# interop all call it the same way.
 *
 * Text is UTF-8 with an explicit length, in both directions; a message or a
 * launch text may hold any code point. Text the host passes in is copied
 * before the call returns, so the host may free it then. Text the game
 * passes to a callback is the game's, valid only until the callback returns:
 * a host that keeps it copies it.
 *
 * Threads: every call for a game but qor_audio_read is made on the thread
 * that started it (the game's main thread; qor_adopt moves it), and the game
 * calls the host back only on that thread, from inside qor_frame and
 * qor_render (its log also from inside qor_stop, should taking the scene
 * down fail). A call from another thread is refused with QOR_WRONG_THREAD
 * and changes nothing. Inside a callback the host may deliver commands, the
 * pause notice and input (they are queued for the next frame) but may not
 * run a frame, change the surface, draw, adopt or stop the game (QOR_BUSY).
 * Several games may run in a process at once, on one thread or on several:
 * each keeps its own state (input, log, caches) and shares none with
 * another, so each sends the messages it would send alone. A new run is a
 * new start. Nothing the library does throws across this interface. */
#ifndef QOR_H
#define QOR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(QOR_BUILDING)
#define QOR_API __declspec(dllexport)
#elif defined(_WIN32)
#define QOR_API __declspec(dllimport)
#elif defined(__GNUC__)
#define QOR_API __attribute__((visibility("default")))
#else
#define QOR_API
#endif

typedef enum qor_status {
  QOR_OK = 0,
  /* A required pointer is null, or a frame time is negative or not finite. */
  QOR_INVALID_ARGUMENT = 1,
  /* Not the thread that started the game. */
  QOR_WRONG_THREAD = 2,
  /* The call came from inside a callback, or is refused for the game's
   * state (a second sound format). */
  QOR_BUSY = 3,
  /* The library itself failed (out of memory, say). */
  QOR_FAILED = 4
} qor_status;

typedef struct qor_game qor_game;

/* The stages of a run. A "hud" message's "level" counts them from 1, and the
 * run is won on completing the last. */
#define QOR_STAGE_COUNT 10

/* Receives one message of the game: a JSON object, `length` bytes of UTF-8
 * (followed by a NUL that is not counted). Returns NULL when the message was
 * delivered, or else a text naming what went wrong: the short type name of
 * the host's failure, optionally followed by ": " and a description
 * ("IllegalStateException: the host is shutting down"). The library copies
 * that text at once. A failed delivery ends the step of the game's frame
 * that was sending (one component's update, say) as any failure there does:
 * that message, and whatever else that step had still to send and do in
 * this frame, are lost. The game logs the failure and runs on with the
 * frame's next step; later messages go out as before. */
typedef const char* (*qor_event_fn)(void* user, const char* json, size_t length);

/* Receives one line of the game's log: `length` bytes of UTF-8 with no line
 * break in it (followed by a NUL that is not counted), on the game's main
 * thread. */
typedef enum qor_log_level {
  QOR_LOG_INFO = 0,
  QOR_LOG_WARNING = 1,
  QOR_LOG_ERROR = 2
} qor_log_level;
typedef void (*qor_log_fn)(void* user, qor_log_level level, const char* line, size_t length);

/* What the host found in its launch request. */
typedef struct qor_launch {
  const char* text;    /* the "config" text, UTF-8; NULL when the request has none */
  size_t length;       /* its length in bytes */
  const char* failure; /* NULL, or why the request could not be read, a
                          NUL-terminated text named as for qor_event_fn: the
                          game then logs "Game config unavailable: <type>" and
                          starts with defaults. Of this text, and of one
                          qor_event_fn returns, the game reads at most 256
                          bytes, and logs any that are not UTF-8 as U+FFFD */
} qor_launch;

/* The host's side of the game. */
typedef struct qor_host {
  qor_event_fn on_event; /* required */
  qor_log_fn on_log;     /* NULL: the log goes to standard error */
  void* user;            /* handed back to both callbacks; the host keeps
                            what it points to alive until qor_stop */
} qor_host;

/* Starts a game: builds its scene, and at the first frame reads the launch
 * request as the game's start-up does. `launch` NULL is a request without
 * text. `launch` and `host` are copied: neither need outlive the call. On
 * QOR_OK, *game is the new game; otherwise it is set to NULL. */
QOR_API qor_status qor_start(const qor_launch* launch, const qor_host* host, qor_game** game);

/* Runs one frame that lasted `seconds` of the host's clock (the game clamps
 * what it advances by to 0.05 s). The game's messages go to on_event from
 * inside this call. */
QOR_API qor_status qor_frame(qor_game* game, float seconds);

/* Delivers a host command by name ("Jump", "Pause", "Sound", "Leave"; a
 * NUL-terminated text) with its text, `length` bytes of UTF-8 (NULL when
 * `length` is 0). It takes effect at the start of the next frame, in the
 * order delivered; a name the game does not know is logged as a warning
 * then, and changes nothing. */
QOR_API qor_status qor_command(qor_game* game, const char* name, const char* text, size_t length);

/* The application went to the background (paused non-zero) or came back. */
QOR_API qor_status qor_application_pause(qor_game* game, int paused);

/* Lets the built-in autopilot play the run (non-zero) or stops it: a player
 * for demonstrations and tests that presses the lane keys and jumps. It
 * plans for frames of 1/60 s, so each qor_frame plays as many of those as its
 * time holds (at least one, at most four; the rest is carried over). */
QOR_API qor_status qor_autopilot(qor_game* game, int on);

/* Stops the game and frees it. NULL is accepted and does nothing. Refused
 * with QOR_WRONG_THREAD or QOR_BUSY, the game runs on; with any other status
 * (QOR_FAILED included) it is gone and `game` may not be used again. */
QOR_API qor_status qor_stop(qor_game* game);

/* --- Screen, input, picture and sound ----------------------------------- */

/* The surface the game is shown on, in pixels (the drawable size, not
 * points), each 1 to 16384. Any time between frames (not from inside a
 * callback: QOR_BUSY); the game's screen, its touch thresholds, the render
 * resolution and the picture follow it. Until it is called the screen is
 * 1080x2400. */
QOR_API qor_status qor_surface(qor_game* game, int width, int height);

/* A pointer (a finger or the mouse's left button): down, move, up or cancel,
 * with the host's pointer id and a position in surface pixels, origin at the
 * top-left, y down, as windowing systems give them. The first pointer down
 * is the primary one the game reads, until it goes up or is cancelled;
 * events of other pointers meanwhile change nothing. Events between frames
 * apply at the next frame in order; a down and up within one frame is still
 * a tap. A cancel (the system took the gesture over) ends the touch without
 * the lift's effect: a tap or swipe it began does not complete. A position
 * that is not finite is QOR_INVALID_ARGUMENT. */
typedef enum qor_pointer_phase {
  QOR_POINTER_DOWN = 0,
  QOR_POINTER_MOVE = 1,
  QOR_POINTER_UP = 2,
  QOR_POINTER_CANCEL = 3,
  /* Not a phase: holds the type to an int for any value a host may pass
   * (one that is no phase is QOR_INVALID_ARGUMENT). */
  QOR_POINTER_PHASE_MAX_ENUM = 0x7FFFFFFF
} qor_pointer_phase;
QOR_API qor_status qor_pointer(qor_game* game, qor_pointer_phase phase, int id, float x, float y);

/* A key the game reads: the lane keys and the back/escape key (which asks
 * the host to pause: the game pauses and sends "pauseRequested"). `down`
 * non-zero is the press, which acts at the next frame; a release changes
 * nothing. */
typedef enum qor_key_code {
  QOR_KEY_LEFT = 0,
  QOR_KEY_RIGHT = 1,
  QOR_KEY_BACK = 2,
  QOR_KEY_CODE_MAX_ENUM = 0x7FFFFFFF /* not a key: as QOR_POINTER_PHASE_MAX_ENUM */
} qor_key_code; /* not "qor_key": C gives a type and a function one namespace */
QOR_API qor_status qor_key(qor_game* game, qor_key_code key, int down);

/* Draws the latest frame into the calling thread's current OpenGL ES 3.0
 * (or WebGL 2) context: into `framebuffer` (0 for the default one) over the
 * whole surface, whose size qor_surface gave. The first call in a context
 * compiles the game's shaders there. QOR_FAILED when there is no usable
 * context (the game logs why); QOR_BUSY from inside a callback. */
QOR_API qor_status qor_render(qor_game* game, unsigned framebuffer);

/* A flat layer a host draws over the picture (its HUD): quads in surface
 * pixels, origin top-left, y down, drawn in order, each sampling a
 * single-channel coverage atlas (row 0 at the top; a host gives solid
 * rectangles a fully covered texel) times its straight-alpha colour. */
typedef struct qor_overlay_quad {
  float x0, y0, x1, y1; /* surface pixels */
  float u0, v0, u1, v1; /* atlas coordinates 0..1, v down */
  float r, g, b, a;     /* 0..1 */
} qor_overlay_quad;
typedef struct qor_overlay {
  const unsigned char* coverage; /* atlas_width x atlas_height bytes */
  int atlas_width, atlas_height;
  unsigned atlas_version; /* change it whenever the texels change: the atlas
                             is copied to the GPU only then */
  const qor_overlay_quad* quads;
  size_t count;
} qor_overlay;

/* qor_render with `overlay` (NULL: none) drawn last. Read during the call
 * only. An overlay with quads but no atlas, or an atlas of no size, is
 * QOR_INVALID_ARGUMENT. */
QOR_API qor_status qor_render_overlay(qor_game* game, unsigned framebuffer,
                                      const qor_overlay* overlay);

/* What the last qor_render cost, and what it drew at. */
typedef struct qor_render_stats {
  int draw_calls;         /* draw calls issued, every pass included */
  long long triangles;    /* triangles submitted, every pass included */
  double extract_ms;      /* CPU milliseconds reading the scene */
  double submit_ms;       /* CPU milliseconds issuing GL calls (the GPU may still be busy) */
  int render_width;       /* the scene's render resolution, which the picture is scaled from */
  int render_height;
  int samples;            /* multisampling: samples a pixel */
} qor_render_stats;
/* All zero before the first picture. */
QOR_API qor_status qor_get_render_stats(qor_game* game, qor_render_stats* stats);

/* The context was lost (Android on pause, a browser tab): forget every GL
 * object without calling GL. The next qor_render makes them again. */
QOR_API qor_status qor_graphics_lost(qor_game* game);

/* Sound: the host's device format once (rate 8000 to 192000 frames a second,
 * 1 to 8 channels; a second call with another format is QOR_BUSY), then the
 * host's audio thread pulls mixed samples (interleaved float, `channels` per
 * frame, stereo in the first two channels, mono their mean, any others
 * silent). qor_audio_read is the one call allowed from any thread: it never
 * blocks, never allocates, and returns silence when the game is muted,
 * paused or not yet started. It fills all `frames` and returns that count;
 * before qor_audio_format it returns 0 and leaves `samples` as they were
 * (the game knows no channel count yet), as it does for a NULL `game` or
 * `samples`. A second thread reading while one is under way gets silence.
 * The host stops pulling before qor_stop. */
QOR_API qor_status qor_audio_format(qor_game* game, int sample_rate, int channels);
QOR_API size_t qor_audio_read(qor_game* game, float* samples, size_t frames);

/* What the host's window or activity shows of the game as of the last frame. */
typedef struct qor_state {
  int paused;         /* the run is paused (by the player, the host or the application) */
  int muted;          /* the game's sound is off (the "Sound" command) */
  int ended;          /* a run exists and has ended */
  int keep_screen_on; /* the screen should not sleep while the game shows */
  int frame_rate;     /* the frame rate the game asks for; 0: as fast as shown */
  double seconds;     /* the game clock's seconds since the start, unscaled */
} qor_state;
QOR_API qor_status qor_get_state(qor_game* game, qor_state* state);

/* Plays a recorded input script by the game's clock, as `qor run --input`
 * does, from the next frame on (replacing any script before). On a bad line
 * it returns QOR_INVALID_ARGUMENT and writes why into `error` (`capacity`
 * bytes, NUL-terminated, cut to fit; may be NULL). For demonstrations and
 * tests, as qor_autopilot is. */
QOR_API qor_status qor_input_script(qor_game* game, const char* text, size_t length, char* error,
                                    size_t capacity);

/* At the end of an autopilot's run: its one-line summary into `summary`
 * (`capacity` bytes, NUL-terminated, cut to fit). Returns the summary's full
 * length without its NUL, 0 when the autopilot never played. */
QOR_API size_t qor_autopilot_summary(qor_game* game, char* summary, size_t capacity);

/* --- Lifecycle ---------------------------------------------------------- */

/* Makes the calling thread the game's thread, for a host whose thread ends
 * while the game goes on (Android recreates its render thread). Call it from
 * the new thread while no call of the game is running on the old one: its
 * later calls are then refused with QOR_WRONG_THREAD. Refused with QOR_BUSY
 * from inside a callback. */
QOR_API qor_status qor_adopt(qor_game* game);

/* --- Verifying replays, for game servers -------------------------------- */

/* The largest course (or launch carrying one) and replay a verifier takes.
 * A text above its limit is refused by its length alone: its bytes are never
 * read, so it may be passed as NULL with its length. */
#define QOR_MAX_COURSE_BYTES ((size_t)4 << 20)
#define QOR_MAX_REPLAY_BYTES ((size_t)4 << 20)
/* A result never needs more bytes than this, its NUL included. */
#define QOR_VERIFY_RESULT_CAPACITY 1024

/* Re-runs a replay on the course it was played on, as `qor verify` does: the
 * course text is a course or a launch configuration carrying one; the replay
 * text a replay or a whole "replay" message. `shield` and `jump` give the
 * power-ups (NULL: the launch's, else 0). Neither text needs a NUL at its
 * end; both are read only during the call. Writes the result into `result`
 * (`capacity` bytes) as one JSON object and NUL:
 *   {"ok":true,"tick":..,"score":..,"banked":..,"stage":..,"won":..}
 *   {"ok":false,"error":"<why the course or the replay was refused>"}
 * A refusal is a result. Returns the result's length without its NUL, or 0
 * when `result` is NULL or too small for it. Safe from any number of threads
 * at once, with or without a game running; courses are read once per distinct
 * text (a bounded cache shared by all callers). */
QOR_API size_t qor_verify(const char* course, size_t course_length, const char* replay,
                          size_t replay_length, const int* shield, const int* jump, char* result,
                          size_t capacity);

/* Judges one line of a `qor verify --batch` input as the batch does, and
 * writes the line the batch would write for it (without its line break) and
 * a NUL into `result`:
 *   {"id":ANY,"ok":true,"tick":..,"score":..,"banked":..,"stage":..,"won":..}
 *   {"id":ANY,"ok":false,"error":".."}   ("id":null for a line that is no job)
 * `line` is `length` bytes without the line break that ends it (a line break
 * inside it is JSON white space); it need not end in a NUL and is read only
 * during the call; a line above the batch's limit (the largest course and
 * replay and 64 kB more) is refused by its length alone. Returns the result's length without its NUL; when that is
 * `capacity` or more (a `result` of NULL included), nothing is written and
 * the call is to be made again with more room: a result above
 * QOR_VERIFY_RESULT_CAPACITY bytes is rare, the echo of a long id. Safe from
 * any number of threads at once; shares qor_verify's course cache. */
QOR_API size_t qor_verify_line(const char* line, size_t length, char* result, size_t capacity);

/* A constant English name of a status ("QOR_WRONG_THREAD"); never NULL, and
 * "QOR_UNKNOWN_STATUS" for a value that is no status. */
QOR_API const char* qor_status_name(qor_status status);

#ifdef __cplusplus
}
#endif

#endif /* QOR_H */
