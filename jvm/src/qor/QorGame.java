package qor;

import java.nio.charset.CharacterCodingException;

/**
 * One run of the game inside a JVM host application.
 *
 * <p>The game reads its launch configuration from the host activity, as on a
 * phone: {@code activity.getIntent().getStringExtra("config")}, a JSON text
 * (absent or empty: the defaults), once, in {@link #start}. It sends every
 * message to the activity's {@code onQorEvent}, one JSON object a call. The
 * activity needs only those two methods, public: {@code getIntent()}
 * returning any object that has {@code getStringExtra(String)}, and
 * {@code onQorEvent} taking one {@code String} and returning anything (the
 * game ignores the result). They are found by reflection, so any class will
 * do.
 *
 * <p>The game uses the host's current activity for each call it makes: the
 * one given to start for the launch, and for each message whichever is
 * current then. A phone recreates its activity (a rotation, say): hand the
 * new one over with {@link #setActivity}, from any thread, and the messages
 * after it go there. A host may instead start the game on a holder of its own whose
 * two methods forward to whichever activity is current.
 *
 * <p>A host that shows the game passes the screen's size ({@link #surface}),
 * the player's touches and keys ({@link #pointer}, {@link #key}), draws each
 * frame into its own OpenGL ES 3.0 context ({@link #render}) and pulls the
 * sound from its audio thread ({@link #audioRead}):
 * <pre>
 *   game.surface(width, height);                  // and again on every change
 *   game.audioFormat(48000, 2);                   // then the audio thread pulls
 *   while (running) {
 *       game.pointer(QorGame.POINTER_DOWN, id, x, y);  // as touches come
 *       game.frame(seconds);
 *       game.render(0);                           // the current context's default framebuffer
 *   }
 * </pre>
 *
 * <p>Threads: the thread that calls {@link #start} is the game's main thread
 * ({@link #adopt} makes another one it). Every call but {@link #setActivity}
 * and {@link #audioRead} must come from it, and the game calls
 * {@code onQorEvent} only on it, from inside {@link #frame} and
 * {@link #render}. A call from another thread throws IllegalStateException
 * and changes nothing.
 *
 * <p>Text is UTF-8 inside the game. A launch text with an unpaired surrogate
 * (which UTF-8 cannot carry) is refused as unreadable: the game logs
 * "Game config unavailable: UnpairedSurrogate" and starts with the defaults,
 * rather than turning it into another text (two run ids that differ only
 * there would become one). A command with one throws IllegalArgumentException.
 *
 * <p>Failures of the host do not stop the game: if {@code getIntent} or
 * {@code getStringExtra} throws, the game logs "Game config unavailable: "
 * and the exception's class name, and starts with defaults. If
 * {@code onQorEvent} throws, the game logs the exception and the run goes on,
 * but the message is lost, and with it the rest of the game step that was
 * sending it: whatever that step would still have sent or done after it. A
 * throw on the run's first "hud" loses the "ready" that follows it.
 */
public final class QorGame implements AutoCloseable {
    static {
        QorLibrary.load();
    }

    /** The phases of {@link #pointer}. */
    public static final int POINTER_DOWN = 0, POINTER_MOVE = 1, POINTER_UP = 2, POINTER_CANCEL = 3;
    /** The keys of {@link #key}: the lane keys and the back (escape) key. */
    public static final int KEY_LEFT = 0, KEY_RIGHT = 1, KEY_BACK = 2;

    // Written by close on the game's thread and read by setActivity on any:
    // both hold the object's lock, so a new activity never meets a stopped game.
    private long handle;

    private QorGame(long handle) {
        this.handle = handle;
    }

    /** Starts a game on {@code activity}; its log goes to standard error. */
    public static QorGame start(Object activity) {
        return start(activity, null);
    }

    /** Starts a game on {@code activity} with its log going to {@code log} (null: standard error). */
    public static QorGame start(Object activity, QorLog log) {
        return new QorGame(nativeStart(activity, log));
    }

    /** Runs one frame that lasted {@code seconds}. */
    public void frame(float seconds) {
        nativeFrames(live(), 1, seconds);
    }

    /** Runs {@code count} frames of {@code seconds} each in one call: a headless host's fast path. */
    public void frames(int count, float seconds) {
        nativeFrames(live(), count, seconds);
    }

    /** Delivers a host command, "Jump", "Pause", "Sound" or "Leave", with its text; it takes effect at the next frame. */
    public void command(String name, String text) {
        nativeCommand(live(), utf8(name, "name"), utf8(text, "text"));
    }

    /**
     * The surface the game is shown on, in pixels (the drawable size), each
     * side 1 to 16384; until it is called the screen is 1080x2400. The touch
     * thresholds, the render resolution and the picture follow it.
     */
    public void surface(int width, int height) {
        nativeSurface(live(), width, height);
    }

    /**
     * A pointer (a finger, the mouse's left button): {@code phase} is
     * POINTER_DOWN, POINTER_MOVE, POINTER_UP or POINTER_CANCEL, {@code id} the
     * host's pointer id, and the position in surface pixels from the top-left,
     * y down, as Android's MotionEvent gives it. The first pointer down is the
     * one the game reads. Events apply at the next frame, in order; a down
     * and up before it is still a tap. A cancel ends the touch without the
     * lift's effect.
     */
    public void pointer(int phase, int id, float x, float y) {
        nativePointer(live(), phase, id, x, y);
    }

    /** A key went down (true) or up: KEY_LEFT, KEY_RIGHT or KEY_BACK. A press acts at the next frame. */
    public void key(int key, boolean down) {
        nativeKey(live(), key, down);
    }

    /**
     * Draws the latest frame into the calling thread's current OpenGL ES 3.0
     * context, into {@code framebuffer} (0: the default one), over the whole
     * surface. The first call in a context compiles the game's shaders there.
     */
    public void render(int framebuffer) {
        nativeRender(live(), framebuffer);
    }

    /**
     * The GL context was lost (Android's onPause, a GLSurfaceView's new
     * context): the game forgets its GL objects without calling GL, and the
     * next {@link #render} makes them again in the current context.
     */
    public void graphicsLost() {
        nativeGraphicsLost(live());
    }

    /** The sound device's format, once: 8000 to 192000 frames a second, 1 to 8 channels. */
    public void audioFormat(int sampleRate, int channels) {
        nativeAudioFormat(live(), sampleRate, channels);
    }

    /**
     * Fills {@code samples} with the next mixed sound, interleaved, the
     * channels of {@link #audioFormat} per frame (whole frames only; the rest
     * of the array is left as it was), and returns the number of frames.
     * From any thread (the host's audio thread): it never blocks, and gives
     * silence while the game is muted, paused or not yet started; 0 before
     * audioFormat. Stop pulling before {@link #close}.
     */
    public int audioRead(float[] samples) {
        return nativeAudioRead(live(), samples);
    }

    /**
     * Makes the calling thread the game's main thread, for a host whose
     * thread ends while the game goes on (a GLSurfaceView's new render
     * thread). Call it from the new thread while no call of the game runs on
     * the old one; the old one's calls are refused afterwards.
     */
    public void adopt() {
        nativeAdopt(live());
    }

    /**
     * Makes {@code activity} the host's current activity: the game sends every
     * later message to it. From any thread, also while a frame runs (a
     * message already being delivered goes to the one before). Null leaves
     * the game without one: its messages are lost and logged until the next.
     */
    public synchronized void setActivity(Object activity) {
        nativeSetActivity(live(), activity);
    }

    /** The application went to the background (true) or came back (false). */
    public void applicationPause(boolean paused) {
        nativeApplicationPause(live(), paused);
    }

    /** Lets the built-in autopilot play the run: for demonstrations and tests. */
    public void autopilot(boolean on) {
        nativeAutopilot(live(), on);
    }

    /** Stops the game. A stopped game refuses every further call; closing it again does nothing. */
    @Override
    public synchronized void close() {
        if (handle == 0) return;
        nativeStop(handle);
        handle = 0;
    }

    // The UTF-8 bytes of a command's part; an unpaired surrogate, which UTF-8
    // cannot carry, is refused rather than sent as '?'.
    private static byte[] utf8(String text, String what) {
        try {
            return Utf8.strict(text);
        } catch (CharacterCodingException unpaired) {
            throw new IllegalArgumentException("a command's " + what + " has an unpaired surrogate", unpaired);
        }
    }

    private long live() {
        if (handle == 0) throw new IllegalStateException("the game was stopped");
        return handle;
    }

    private static native long nativeStart(Object activity, QorLog log);
    private static native void nativeFrames(long game, int count, float seconds);
    private static native void nativeCommand(long game, byte[] name, byte[] text);
    private static native void nativeApplicationPause(long game, boolean paused);
    private static native void nativeAutopilot(long game, boolean on);
    private static native void nativeSurface(long game, int width, int height);
    private static native void nativePointer(long game, int phase, int id, float x, float y);
    private static native void nativeKey(long game, int key, boolean down);
    private static native void nativeRender(long game, int framebuffer);
    private static native void nativeGraphicsLost(long game);
    private static native void nativeAudioFormat(long game, int sampleRate, int channels);
    private static native int nativeAudioRead(long game, float[] samples);
    private static native void nativeAdopt(long game);
    private static native void nativeSetActivity(long game, Object activity);
    private static native void nativeStop(long game);
}
