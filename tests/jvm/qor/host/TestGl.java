package qor.host;

/**
 * The checks' own OpenGL ES 3 context, made by a test-only native library
 * (system property {@code qor.testgl}): a surfaceless EGL context, current on
 * the calling thread, with a framebuffer to draw into and read back.
 */
final class TestGl {
    static {
        System.load(new java.io.File(System.getProperty("qor.testgl")).getAbsolutePath());
    }

    private TestGl() {}

    /** The framebuffer's name, or 0 when no context could be made. */
    static native int makeTarget(int width, int height);

    /** The framebuffer's pixels, RGBA, rows from the top. */
    static native byte[] readPicture();

    /** Drops the framebuffer and the context. */
    static native void dropTarget();
}
