package qor;

import java.io.ByteArrayOutputStream;
import java.nio.charset.CharacterCodingException;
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
 * A refusal is a result, never an exception: a null text is refused as
 * {@code "course: no text"} or {@code "replay: no text"}, and a String with an
 * unpaired surrogate (which UTF-8 cannot carry) is handed over with that
 * surrogate as the bytes it would have if UTF-8 could, which the verifier
 * refuses as ill-formed, never changed into another text. Any number of
 * threads may call it at once. Courses above {@code MAX_COURSE_BYTES} and replays above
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
        return verify(utf8(course), utf8(replay));
    }

    /** Verifies with {@code shield} shields and {@code jump} jumps at the start. */
    public static String verify(String course, String replay, int shield, int jump) {
        return verify(utf8(course), utf8(replay), shield, jump);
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

    // The UTF-8 bytes of `text` (null stays null). An unpaired surrogate keeps
    // the three bytes of its code unit, which no UTF-8 reader takes, and the
    // verifier refuses the text as ill-formed.
    static byte[] utf8(String text) {
        if (text == null) return null;
        try {
            return Utf8.strict(text);
        } catch (CharacterCodingException unpaired) {
            return keepingSurrogates(text);
        }
    }

    private static byte[] keepingSurrogates(String text) {
        ByteArrayOutputStream out = new ByteArrayOutputStream(text.length() + 16);
        for (int i = 0; i < text.length(); ) {
            int code = text.codePointAt(i);  // an unpaired surrogate comes back as itself
            i += Character.charCount(code);
            if (code < 0x80) {
                out.write(code);
            } else if (code < 0x800) {
                out.write(0xC0 | code >> 6);
                out.write(0x80 | code & 0x3F);
            } else if (code < 0x10000) {
                out.write(0xE0 | code >> 12);
                out.write(0x80 | code >> 6 & 0x3F);
                out.write(0x80 | code & 0x3F);
            } else {
                out.write(0xF0 | code >> 18);
                out.write(0x80 | code >> 12 & 0x3F);
                out.write(0x80 | code >> 6 & 0x3F);
                out.write(0x80 | code & 0x3F);
            }
        }
        return out.toByteArray();
    }

    private static native byte[] nativeVerify(byte[] course, byte[] replay, boolean powerUps, int shield, int jump);
}
