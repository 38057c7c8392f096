// What the page (site/page.js) cannot do from JavaScript alone: hand qor.h the
// host's callbacks, which call back into the page, and make the WebGL 2
// context the game draws into. Everything else the page calls in qor.h itself.

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>

#include "qor.h"

// The page's handlers must not throw into the game: a failure is logged there.
EM_JS(void, qor_page_deliver, (const char* json, size_t length), {
  Module.qorPageMessage(UTF8ToString(json, length));
});

EM_JS(void, qor_page_log, (int level, const char* line, size_t length), {
  Module.qorPageLog(level, UTF8ToString(line, length));
});

namespace {

const char* OnEvent(void*, const char* json, size_t length) {
  qor_page_deliver(json, length);
  return nullptr;
}

void OnLog(void*, qor_log_level level, const char* line, size_t length) {
  qor_page_log(static_cast<int>(level), line, length);
}

}  // namespace

extern "C" {

// Starts a game with the launch text (`text` null: the request had none).
// Returns the game, or null when it did not start (the log says why).
EMSCRIPTEN_KEEPALIVE qor_game* qor_page_start(const char* text, size_t length) {
  const qor_launch launch{text, length, nullptr};
  const qor_host host{OnEvent, OnLog, nullptr};
  qor_game* game = nullptr;
  qor_start(&launch, &host, &game);
  return game;
}

// The stages a run has, for the page's words ("stage 4 of 10").
EMSCRIPTEN_KEEPALIVE int qor_page_stage_count() { return QOR_STAGE_COUNT; }

// Makes a WebGL 2 context on the canvas `selector` names ("#game") and makes
// it current: 1 when the browser gave one, 0 when it did not.
EMSCRIPTEN_KEEPALIVE int qor_page_context(const char* selector) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.antialias = true;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(selector, &attributes);
  if (context <= 0) return 0;
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS ? 1 : 0;
}

}  // extern "C"
