package qor.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

import qor.QorGame;
import qor.QorLog;

/**
 * A JVM host application playing one whole run, as a phone's host would: it
 * starts the game with an intent whose "config" extra holds the launch
 * configuration, lets the autopilot play at 60 frames a second, and prints
 * every message the game sends, one a line. The game's log goes to standard
 * error, and last a one-line summary.
 *
 * <pre>
 *   java -cp qor.jar:qor-host.jar qor.host.HostMain [--config TEXT | --config @FILE]
 * </pre>
 *
 * It stops two seconds of game time after the "finish" (a preview, after its
 * "ready"), and after 30 minutes of game time at the latest.
 */
public final class HostMain {
    private static final float FrameSeconds = 1f / 60f;
    private static final int AfterEndFrames = 120;
    private static final int MaxFrames = 30 * 60 * 60;

    private HostMain() {}

    public static void main(String[] args) throws IOException {
        Intent intent = new Intent();
        for (int i = 0; i < args.length; ++i) {
            if (args[i].equals("--config") && i + 1 < args.length) {
                String value = args[++i];
                if (value.startsWith("@")) {
                    value = Files.readString(Path.of(value.substring(1)), StandardCharsets.UTF_8);
                }
                intent.putExtra("config", value);
            } else {
                System.err.println("usage: HostMain [--config TEXT | --config @FILE]");
                System.exit(64);
            }
        }

        Activity activity = new Activity(intent, true);
        QorLog log = (level, text) -> System.err.println(
            (level == QorLog.ERROR ? "[error] " : level == QorLog.WARNING ? "[warning] " : "[info] ") + text);
        int frames = 0;
        int endedAt = -1;
        try (QorGame game = QorGame.start(activity, log)) {
            game.autopilot(true);
            for (; frames < MaxFrames; ++frames) {
                if (endedAt >= 0 && frames >= endedAt + AfterEndFrames) break;
                int before = activity.messages().size();
                game.frame(FrameSeconds);
                if (endedAt < 0 && ends(activity, before)) endedAt = frames;
            }
        }
        System.out.flush();
        System.err.println("host: " + activity.messages().size() + " messages in " + frames + " frames"
            + (endedAt >= 0 ? ", ended in frame " + endedAt : ", not ended"));
    }

    // The run ended in this frame: its "finish" came, or a preview is ready.
    private static boolean ends(Activity activity, int from) {
        for (String message : activity.messages().subList(from, activity.messages().size())) {
            if (message.startsWith("{\"type\":\"finish\"") || message.equals("{\"type\":\"ready\"}")) return true;
        }
        return false;
    }
}
