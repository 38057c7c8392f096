/* A host written in C against the installed library: it starts a preview
 * and prints the game's messages. */
#include <qor.h>
#include <stdio.h>

static const char* print_message(void* user, const char* json, size_t length) {
  (void)user;
  printf("%.*s\n", (int)length, json);
  return NULL;
}

int main(void) {
  static const char config[] = "{\"preview\":true,\"product\":\"bag-1\"}";
  const qor_launch launch = {config, sizeof config - 1, NULL};
  const qor_host host = {print_message, NULL, NULL};
  qor_game* game = NULL;
  if (qor_start(&launch, &host, &game) != QOR_OK) return 1;
  for (int frame = 0; frame < 10; ++frame) {
    if (qor_frame(game, 1.0f / 60.0f) != QOR_OK) return 1;
  }
  return qor_stop(game) == QOR_OK ? 0 : 1;
}
