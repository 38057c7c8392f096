package qor;

import java.nio.charset.StandardCharsets;

/**
 * The replay verifier for game servers: re-runs a replay a player's device
 * sent back on the course the server issued for that run, as
 * {@code qor verify} does, and says what the run really scored.
 *
 * <p>The course is the course the server issued, or the whole launch
 * configuration that carried it; the replay is the replay record, or the
 * whole "replay" message. The result is one JSON object:
 * <pre>
 *   {"ok":true,"tick":11445,"score":734,"banked":734,"stage":10,"won":true}
 *   {"ok":false,"error":"replay: inputs[3].lane is 7, expected 0..3"}
 * </pre>
 * A refusal is a result, never an exception. Any number of threads may call
 * it at once. Courses above {@code MAX_COURSE_BYTES} and replays above
 * {@code MAX_REPLAY_BYTES} are refused by their length; a course text shared
 * by many runs is read once (a bounded cache in the native library).
 */
public final class QorVerifier {
    /** The largest course (or launch) text accepted, in bytes of UTF-8. */
    public static final int MAX_COURSE_BYTES = 4 << 20;
    /** The largest replay text accepted, in bytes of UTF-8. */
    public static final int MAX_REPLAY_BYTES = 4 << 20;

    static {
        QorLibrary.load();
    }

    private QorVerifier() {}

    /** Verifies with the launch's power-ups (0 for a course on its own). */
    public static String verify(String course, String replay) {
        return verify(course.getBytes(StandardCharsets.UTF_8), replay.getBytes(StandardCharsets.UTF_8));
    }

    /** Verifies with {@code shield} shields and {@code jump} jumps at the start. */
    public static String verify(String course, String replay, int shield, int jump) {
        return verify(course.getBytes(StandardCharsets.UTF_8), replay.getBytes(StandardCharsets.UTF_8), shield, jump);
    }

    /** The same from UTF-8 bytes, as a server stores them. */
    public static String verify(byte[] course, byte[] replay) {
        return decode(nativeVerify(course, replay, false, 0, 0));
    }

    /** The same from UTF-8 bytes, with the power-ups given. */
    public static String verify(byte[] course, byte[] replay, int shield, int jump) {
        return decode(nativeVerify(course, replay, true, shield, jump));
    }

    private static String decode(byte[] result) {
        return new String(result, StandardCharsets.UTF_8);
    }

    private static native byte[] nativeVerify(byte[] course, byte[] replay, boolean powerUps, int shield, int jump);
}
