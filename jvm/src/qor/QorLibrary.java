package qor;

/**
 * Loads the native library once per process: libqor_jni, the JNI glue over
 * libqor. The system property {@code qor.library} may name the file;
 * otherwise it is looked up on {@code java.library.path}.
 */
final class QorLibrary {
    private static boolean loaded;

    private QorLibrary() {}

    static synchronized void load() {
        if (loaded) return;
        String path = System.getProperty("qor.library");
        if (path != null && !path.isEmpty()) {
            System.load(new java.io.File(path).getAbsolutePath());
        } else {
            System.loadLibrary("qor_jni");
        }
        loaded = true;
    }
}
