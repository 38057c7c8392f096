/* The game as a library that any host language can embed: C functions over
 * one running game. A host starts the game with its launch configuration and
 * a callback for the game's messages, runs one frame at a time with the
 * frame's length, and delivers the player's commands (Jump, Pause, Sound,
 * Leave, each with one text) and the application's pause notice between
 * frames. JNI, Python's ctypes and C# interop all call it the same way.
 *
 * Text is UTF-8 with an explicit length, in both directions; a message or a
 * launch text may hold any code point. Text the host passes in is copied
 * before the call returns, so the host may free it then. Text the game
 * passes to a callback is the game's, valid only until the callback returns:
 * a host that keeps it copies it.
 *
 * Threads: every call for a game is made on the thread that started it (the
 * game's main thread), and the game calls the host back only on that thread,
 * from inside qor_frame (its log also from inside qor_stop, should taking
 * the scene down fail). A call from another thread is refused with
 * QOR_WRONG_THREAD and changes nothing. Inside a callback the host may
 * deliver commands and the pause notice (they are queued for the next
 * frame) but may not run a frame or stop the game (QOR_BUSY). One game runs
 * in a process at a time; a new run is a new start. Nothing the library
 * does throws across this interface. */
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
  /* Another game is running, or the call came from inside a callback. */
  QOR_BUSY = 3,
  /* The library itself failed (out of memory, say). */
  QOR_FAILED = 4
} qor_status;

typedef struct qor_game qor_game;

/* Receives one message of the game: a JSON object, `length` bytes of UTF-8
 * (followed by a NUL that is not counted). Returns NULL when the message was
 * delivered, or else a text naming what went wrong: the short type name of
 * the host's failure, optionally followed by ": " and a description
 * ("IllegalStateException: the host is shutting down"). The library copies
 * that text at once. A failed delivery loses that one message; the game logs
 * the failure and runs on. */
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
 * for demonstrations and tests that presses the lane keys and jumps. */
QOR_API qor_status qor_autopilot(qor_game* game, int on);

/* Stops the game and frees it. NULL is accepted and does nothing. Refused
 * with QOR_WRONG_THREAD or QOR_BUSY, the game runs on; with any other status
 * (QOR_FAILED included) it is gone and `game` may not be used again. */
QOR_API qor_status qor_stop(qor_game* game);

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
