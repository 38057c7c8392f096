// The desktop player and the window commands (`qor play`, `qor shot`) are
// hosts of the game's C interface alone: compiled with their include path,
// no header of the game can be found, only qor.h and the host's own. (Built
// into each of their libraries, so a path that lets a game header in fails
// the build.)

#if !__has_include("qor.h")
#error "the interface's header is not on the include path"
#endif
#if __has_include("engine/scene/scene.h") || __has_include("world/runner_world.h") || \
    __has_include("render/gl/renderer.h") || __has_include("host/host_bridge.h") ||    \
    __has_include("session/run_scene.h")
#error "a header of the game is on the include path"
#endif
