package qor;

import java.nio.charset.StandardCharsets;

/**
 * One run of the game inside a JVM host application.
 *
 * <p>The game reads its launch configuration from the host activity, as on a
 * phone: {@code activity.getIntent().getStringExtra("config")}, a JSON text
 * (absent or empty: the defaults). It sends every message to the activity's
 * {@code onQorEvent(String)}, one JSON object a call. The activity needs only
 * those two methods, public; it is found by reflection, so any class will do.
 *
 * <p>Threads: the thread that calls {@link #start} is the game's main thread.
 * Every other call must come from it, and the game calls {@code onQorEvent}
 * only on it, from inside {@link #frame}. A call from another thread throws
 * IllegalStateException and changes nothing.
 *
 * <p>Failures of the host do not stop the game: if {@code getIntent} or
 * {@code getStringExtra} throws, the game logs "Game config unavailable: "
 * and the exception's class name, and starts with defaults; if
 * {@code onQorEvent} throws, that message is lost, the game logs the
 * exception, and the run goes on.
 */
public final class QorGame implements AutoCloseable {
    static {
        QorLibrary.load();
    }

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
        nativeCommand(live(), name.getBytes(StandardCharsets.UTF_8), text.getBytes(StandardCharsets.UTF_8));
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
    public void close() {
        if (handle == 0) return;
        nativeStop(handle);
        handle = 0;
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
    private static native void nativeStop(long game);
}
