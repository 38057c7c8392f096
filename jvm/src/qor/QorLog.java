package qor;

/** Receives the game's log, one line at a time, on the game's main thread. */
public interface QorLog {
    int INFO = 0;
    int WARNING = 1;
    int ERROR = 2;

    /** One record: {@code level} is INFO, WARNING or ERROR; the text has no line break. */
    void line(int level, String text);
}
