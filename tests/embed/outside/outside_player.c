/* A host written in C against the installed library that plays runs as a
 * phone's host would: the player's touches and keys, the screen's size, the
 * picture into its own OpenGL ES context and the sound pulled as a device
 * would. Each check prints one line; the exit status is the count of
 * failures. Run with the path of a verified course. */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <math.h>
#include <qor.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* One game step of a sixtieth of a second. The sound check sizes its blocks to match, 48000 / 60 =
   800 audio frames per step, so sound is pulled at the pace the game makes it. */
#define FRAME (1.0f / 60.0f)

/* Doubles as the exit status, while 100 is returned when a run cannot be set up at all. */
static int failures = 0;

static void check(int ok, const char* what) {
  printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  if (!ok) ++failures;
}

/* --- The host's side of the messages ------------------------------------ */

typedef struct messages {
  /* Zeroed by start, so a search before a replay arrives meets an empty string. A message that
     does not fit leaves the earlier text in place. */
  char replay[65536]; /* the last "replay" message */
  int rewards;        /* "reward" messages so far */
} messages;

/* Tells messages apart by searching for the exact text of the type field, without parsing the
   JSON, so a space after the colon would go unmatched. Both strstr and the copy of length + 1
   bytes need the message to end in a NUL; the strict length test leaves room for it. */
static const char* on_event(void* user, const char* json, size_t length) {
  messages* seen = (messages*)user;
  if (strstr(json, "\"type\":\"replay\"") != NULL && length < sizeof seen->replay) {
    memcpy(seen->replay, json, length + 1);
  }
  if (strstr(json, "\"type\":\"reward\"") != NULL) ++seen->rewards;
  return NULL;
}

/* Returns the whole file as a NUL-terminated string that the caller frees, or NULL if it cannot be
   opened, allocated or read in full. */
static char* read_file(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  fseek(file, 0, SEEK_END);
  const long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  /* free accepts NULL, so one branch serves both a failed allocation and a short read. */
  if (text == NULL || fread(text, 1, (size_t)size, file) != (size_t)size) {
    fclose(file);
    free(text);
    return NULL;
  }
  text[size] = '\0';
  fclose(file);
  return text;
}

/* Built once in main and read by each start, so it is freed only after the last check. */
static char* launch_text; /* {"course":...} */

/* Hands seen to the game as the user pointer of on_event, so seen must outlive the game; callers
   keep both in one function and stop the game before returning. A game that does not start ends
   the program with 100, as the later checks would mean nothing. */
static qor_game* start(messages* seen) {
  memset(seen, 0, sizeof *seen);
  const qor_launch launch = {launch_text, strlen(launch_text), NULL};
  const qor_host host = {on_event, NULL, seen};
  qor_game* game = NULL;
  if (qor_start(&launch, &host, &game) != QOR_OK) {
    fprintf(stderr, "the game did not start\n");
    exit(100);
  }
  return game;
}

static void play(qor_game* game, float seconds) {
  for (float played = 0; played < seconds; played += FRAME) qor_frame(game, FRAME);
}

/* The lane of the replay's first input, or -1. */
static int first_lane(const messages* seen) {
  /* An empty input list has no opening brace after the bracket, so it gives -1 like a missing
     replay. */
  const char* at = strstr(seen->replay, "\"inputs\":[{");
  if (at == NULL) return -1;
  /* Searching on from the inputs skips a lane key earlier in the message. The key with its quotes
     and colon is 7 characters, so at + 7 is the number, and atoi stops at the first character
     after it. */
  at = strstr(at, "\"lane\":");
  return at != NULL ? atoi(at + 7) : -1;
}

/* --- Steering ----------------------------------------------------------- */

typedef enum { SWIPE_RIGHT, KEY_LEFT, TAP } steering;

typedef struct steer_case {
  const char* what;
  steering how;
  int width, height; /* the surface; 0: the game's default 1080x2400 */
  /* Read for TAP only; the swipe uses fixed positions and the key has none. */
  float x;           /* where a tap lands */
  int lane;          /* the lane the runner goes to from lane 2 */
} steer_case;

/* Plays one short run per case and judges it by the replay the game reports, not by the picture:
   start, wait, steer, leave, then read what on_event kept in seen. */
static void steer(const steer_case* c) {
  messages seen;
  qor_game* game = start(&seen);
  if (c->width > 0) qor_surface(game, c->width, c->height);
  const float y = c->width > 0 ? (float)c->height / 2 : 1200.0f;
  play(game, 3.5f); /* past the countdown */
  switch (c->how) {
    case SWIPE_RIGHT:
      /* The finger travels from 540 to 900 with a frame after the press and after each move, so
         the game sees it as movement over time. The id 7 stays the same throughout, which ties the
         calls to one finger. */
      qor_pointer(game, QOR_POINTER_DOWN, 7, 540, y);
      qor_frame(game, FRAME);
      qor_pointer(game, QOR_POINTER_MOVE, 7, 720, y);
      qor_frame(game, FRAME);
      qor_pointer(game, QOR_POINTER_MOVE, 7, 900, y);
      qor_frame(game, FRAME);
      qor_pointer(game, QOR_POINTER_UP, 7, 900, y);
      break;
    case KEY_LEFT:
      /* Pressed and released with no frame between, so the press has to count although the key is
         up again by the next frame. */
      qor_key(game, QOR_KEY_LEFT, 1);
      qor_key(game, QOR_KEY_LEFT, 0);
      break;
    case TAP: /* down and up between the same two frames */
      qor_pointer(game, QOR_POINTER_DOWN, 1, c->x, y);
      qor_pointer(game, QOR_POINTER_UP, 1, c->x, y);
      break;
  }
  play(game, 0.5f);
  /* Leaving the run is what should bring the replay message, so the command and one more frame
     come before first_lane reads it. */
  qor_command(game, "Leave", "1", 1);
  qor_frame(game, FRAME);
  char what[160];
  snprintf(what, sizeof what, "%s: the replay's first input is lane %d (it is %d)", c->what,
           c->lane, first_lane(&seen));
  check(first_lane(&seen) == c->lane, what);
  qor_stop(game);
}

/* --- Sound -------------------------------------------------------------- */

static float peak(const float* samples, size_t count) {
  float most = 0;
  for (size_t i = 0; i < count; ++i) most = fmaxf(most, fabsf(samples[i]));
  return most;
}

/* A sum, not a mean, so two results compare fairly only over equal numbers of samples. Each sample
   is widened to double before it is squared. */
static double energy(const float* samples, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += (double)samples[i] * samples[i];
  return sum;
}

static void sound(void) {
  /* BLOCK counts audio frames and each holds two samples, so the buffer has 1600 floats.
     qor_audio_read is given BLOCK, while peak and energy are given BLOCK * 2. */
  enum { RATE = 48000, BLOCK = RATE / 60 };
  static float block[BLOCK * 2];
  messages seen;
  qor_game* game = start(&seen);
  check(qor_audio_format(game, RATE, 2) == QOR_OK, "the device's format is taken");
  /* The static buffer starts as zeros, so it is filled with ones first; silence then proves that
     the read wrote it. */
  for (size_t i = 0; i < BLOCK * 2; ++i) block[i] = 1;
  check(qor_audio_read(game, block, BLOCK) == BLOCK && peak(block, BLOCK * 2) == 0,
        "before the first frame the sound is silence");

  /* The sound of the last ten frames before the first collect, against the
   * ten after it: the collect's chime is heard over the run's own sounds. */
  enum { WINDOW = 10 };
  double energies[WINDOW] = {0};
  int frames = 0;
  /* Gives up after 600 frames, ten seconds of play; the check below then fails on the missing
     reward. */
  while (seen.rewards == 0 && frames < 60 * 10) {
    qor_frame(game, FRAME);
    qor_audio_read(game, block, BLOCK);
    /* A ring of ten: frame 23 overwrites slot 3, which held frame 13. The block of the frame that
       brings the reward is stored too, so it counts toward before. */
    energies[frames++ % WINDOW] = energy(block, BLOCK * 2);
  }
  double before = 0, after = 0;
  for (int i = 0; i < WINDOW; ++i) before += energies[i];
  for (int i = 0; i < WINDOW; ++i) {
    qor_frame(game, FRAME);
    qor_audio_read(game, block, BLOCK);
    after += energy(block, BLOCK * 2);
  }
  char what[120];
  snprintf(what, sizeof what, "a collect is heard (energy %.1f after it, %.1f before)", after,
           before);
  /* The floor of 1 matters when the run was nearly silent: with 0 before, an energy of 0.5 would
     pass the ratio alone. */
  check(seen.rewards > 0 && after > 1.5 * before && after > 1, what);

  qor_command(game, "Sound", "0", 1);
  for (int i = 0; i < 3; ++i) { /* the fade down */
    qor_frame(game, FRAME);
    qor_audio_read(game, block, BLOCK);
  }
  float loudest = 0;
  for (int i = 0; i < 60; ++i) {
    qor_frame(game, FRAME);
    qor_audio_read(game, block, BLOCK);
    loudest = fmaxf(loudest, peak(block, BLOCK * 2));
  }
  check(loudest == 0, "muted, the sound is silence");
  qor_stop(game);
}

/* --- The picture -------------------------------------------------------- */

enum { WIDTH = 540, HEIGHT = 1200 };

typedef struct gl_target {
  EGLDisplay display;
  EGLContext context;
  GLuint framebuffer, color;
} gl_target;

/* Makes a context with no window and a colour renderbuffer to draw into, and leaves both current
   and bound. Returns 0 at the first step that fails. */
static int make_target(gl_target* target) {
  PFNEGLGETPLATFORMDISPLAYEXTPROC get_display =
      (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
  if (get_display == NULL) return 0;
  target->display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
  if (target->display == EGL_NO_DISPLAY || !eglInitialize(target->display, NULL, NULL)) return 0;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config;
  EGLint configs = 0;
  /* eglChooseConfig can succeed and still match nothing, so the count is tested as well. */
  if (!eglChooseConfig(target->display, config_attributes, &config, 1, &configs) || configs < 1)
    return 0;
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  target->context = eglCreateContext(target->display, config, EGL_NO_CONTEXT, context_attributes);
  if (target->context == EGL_NO_CONTEXT) return 0;
  if (!eglMakeCurrent(target->display, EGL_NO_SURFACE, EGL_NO_SURFACE, target->context)) return 0;
  glGenRenderbuffers(1, &target->color);
  glBindRenderbuffer(GL_RENDERBUFFER, target->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, WIDTH, HEIGHT);
  glGenFramebuffers(1, &target->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

static void drop_target(gl_target* target) {
  /* GL objects are deleted while their context is still current, and the context is released
     before it is destroyed. The display stays initialised, since picture makes a second target on
     it. */
  glDeleteFramebuffers(1, &target->framebuffer);
  glDeleteRenderbuffers(1, &target->color);
  eglMakeCurrent(target->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(target->display, target->context);
}

/* The picture, rows from the top. */
static void read_picture(const gl_target* target, unsigned char* rgba) {
  /* Bound here so that the read does not depend on the binding qor_render leaves. */
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int y = 0; y < HEIGHT; ++y) {
    /* GL counts rows from the bottom, so row 0 of the buffer is read from GL row 1199. */
    glReadPixels(0, HEIGHT - 1 - y, WIDTH, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba + (size_t)y * WIDTH * 4);
  }
}

static const unsigned char* pixel(const unsigned char* rgba, int x, int y) {
  return rgba + ((size_t)y * WIDTH + (size_t)x) * 4;
}

static void picture(void) {
  /* About 2.6 MB each, hence static and not on the stack. */
  static unsigned char before[WIDTH * HEIGHT * 4], after[WIDTH * HEIGHT * 4];
  /* Set before EGL starts so that the driver can see it; the last 0 keeps a value already in the
     environment. */
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  gl_target target;
  if (!make_target(&target)) {
    check(0, "a surfaceless OpenGL ES 3 context and framebuffer");
    return;
  }
  messages seen;
  qor_game* game = start(&seen);
  qor_surface(game, WIDTH, HEIGHT);
  play(game, 4);
  check(qor_render(game, target.framebuffer) == QOR_OK, "qor_render draws");
  read_picture(&target, before);

  const unsigned char* sky = pixel(before, WIDTH / 2, HEIGHT / 20);
  char what[160];
  snprintf(what, sizeof what, "the top is sky blue (rgb %d %d %d)", sky[0], sky[1], sky[2]);
  /* The bytes are promoted to int, so sky[0] + 60 cannot wrap round. */
  check(sky[2] > 150 && sky[2] > sky[0] + 60, what);
  const unsigned char* road = pixel(before, WIDTH / 2, HEIGHT * 23 / 24);
  snprintf(what, sizeof what, "the bottom middle is the grey road (rgb %d %d %d)", road[0],
           road[1], road[2]);
  check(road[2] < 140 && abs(road[0] - road[1]) < 30 && road[1] < 140 && road[0] > 20, what);

  /* The context goes (an application paused), a new one comes. */
  check(qor_graphics_lost(game) == QOR_OK, "the game forgets its GL objects");
  /* The game has been told before its context goes. No frame is played between the two renders, so
     the run stands still and the pictures can be compared byte for byte. */
  drop_target(&target);
  if (!make_target(&target)) {
    check(0, "a second context");
    qor_stop(game);
    return;
  }
  check(qor_render(game, target.framebuffer) == QOR_OK, "qor_render draws in the new context");
  read_picture(&target, after);
  size_t differing = 0;
  for (size_t i = 0; i < sizeof before; ++i) differing += before[i] != after[i];
  snprintf(what, sizeof what, "the new context shows the same picture (%zu bytes differ)",
           differing);
  check(differing == 0, what);
  qor_stop(game);
  drop_target(&target);
  eglTerminate(target.display);
}

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  char* course = read_file(argv[1]);
  if (course == NULL) return 100;
  /* The wrapper adds 11 characters and the NUL one more, so 16 is enough. */
  launch_text = malloc(strlen(course) + 16);
  sprintf(launch_text, "{\"course\":%s}", course);
  free(course);

  /* The last two taps share x = 400: it is left of 540, the middle of 1080, and right of 360, the
     middle of 720, so the lane must follow the surface size. */
  static const steer_case steering_cases[] = {
      {"a swipe to the right", SWIPE_RIGHT, 0, 0, 0, 3},
      {"the left key", KEY_LEFT, 0, 0, 0, 1},
      {"a tap left of the middle of 1080", TAP, 0, 0, 400, 1},
      {"the same tap right of the middle of 720x1600", TAP, 720, 1600, 400, 3},
  };
  for (size_t i = 0; i < sizeof steering_cases / sizeof steering_cases[0]; ++i)
    steer(&steering_cases[i]);
  sound();
  picture();
  free(launch_text);
  return failures;
}
