package qor;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;

/** Text handed to the native library, as UTF-8 bytes. */
final class Utf8 {
    private Utf8() {}

    /**
     * The UTF-8 bytes of {@code text}. The JVM's own encoder would write an
     * unpaired surrogate as '?', so that two different texts could pass as
     * one: here it is an error, which each caller answers in its own way.
     */
    static byte[] strict(String text) throws CharacterCodingException {
        ByteBuffer bytes = StandardCharsets.UTF_8.newEncoder()
            .onMalformedInput(CodingErrorAction.REPORT)
            .onUnmappableCharacter(CodingErrorAction.REPORT)
            .encode(CharBuffer.wrap(text));
        byte[] out = new byte[bytes.remaining()];
        bytes.get(out);
        return out;
    }
}
