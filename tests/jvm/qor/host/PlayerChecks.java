package qor.host;

import static qor.Checks.check;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import qor.Checks;
import qor.QorGame;
import qor.QorLog;

/**
 * A JVM host that plays as a phone's does, through QorGame alone: the
 * player's touches and keys, the screen's size, the picture drawn into the
 * host's own OpenGL ES context, the sound pulled from an audio thread, and
 * the game handed to a new thread. One JVM runs every check; each prints "ok"
 * or "FAILED", and the exit status counts the failures.
 *
 * <pre>java -Dqor.library=LIB -Dqor.testgl=LIB -Dqor.examples=DIR [-Dqor.picture=FILE.ppm] -cp ... qor.host.PlayerChecks</pre>
 */
public final class PlayerChecks {
    private static final float Frame = 1f / 60f;
    private static String launch;  // {"course":...}: a verified run, whose replay shows the lanes taken

    private PlayerChecks() {}

    public static void main(String[] args) throws Exception {
        String course = Files.readString(Path.of(System.getProperty("qor.examples"), "course.json"),
                                         StandardCharsets.UTF_8);
        launch = "{\"course\":" + course + "}";
        steering();
        picture();
        soundFromAnAudioThread();
        adoptedByANewThread();
        Checks.exit();
    }

    // --- The checks ------------------------------------------------------------

    enum How { SWIPE_RIGHT, KEY_LEFT, KEY_RIGHT, TAP }

    static void steering() {
        Object[][] cases = {  // what, how, surface width, height (0: the default 1080x2400), tap x, lane from 2
            {"a swipe to the right", How.SWIPE_RIGHT, 0, 0, 0f, 3},
            {"the left key", How.KEY_LEFT, 0, 0, 0f, 1},
            {"the right key", How.KEY_RIGHT, 0, 0, 0f, 3},
            {"a tap left of the middle of 1080", How.TAP, 0, 0, 400f, 1},
            {"the same tap right of the middle of 720x1600", How.TAP, 720, 1600, 400f, 3},
        };
        for (Object[] c : cases) {
            Host host = new Host(launch);
            try (QorGame game = host.start()) {
                int width = (Integer) c[2];
                int height = (Integer) c[3];
                if (width > 0) game.surface(width, height);
                float y = width > 0 ? height / 2f : 1200f;
                game.frames(210, Frame);  // past the countdown
                switch ((How) c[1]) {
                    case SWIPE_RIGHT -> {
                        game.pointer(QorGame.POINTER_DOWN, 7, 540, y);
                        game.frame(Frame);
                        game.pointer(QorGame.POINTER_MOVE, 7, 720, y);
                        game.frame(Frame);
                        game.pointer(QorGame.POINTER_MOVE, 7, 900, y);
                        game.frame(Frame);
                        game.pointer(QorGame.POINTER_UP, 7, 900, y);
                    }
                    case KEY_LEFT, KEY_RIGHT -> {
                        int key = c[1] == How.KEY_LEFT ? QorGame.KEY_LEFT : QorGame.KEY_RIGHT;
                        game.key(key, true);
                        game.key(key, false);
                    }
                    case TAP -> {  // down and up between the same two frames
                        game.pointer(QorGame.POINTER_DOWN, 1, (Float) c[4], y);
                        game.pointer(QorGame.POINTER_UP, 1, (Float) c[4], y);
                    }
                }
                game.frames(30, Frame);
                game.command("Leave", "1");
                game.frame(Frame);
            }
            int lane = firstLane(host.messages);
            check(c[0] + ": the replay's first input is lane " + c[5], lane == (Integer) c[5], "lane " + lane);
        }
    }

    static void picture() {
        final int width = 540;
        final int height = 1200;
        int framebuffer = TestGl.makeTarget(width, height);
        if (framebuffer == 0) {
            check("a surfaceless OpenGL ES 3 context and framebuffer", false, "none");
            return;
        }
        Host host = new Host(launch);
        try (QorGame game = host.start()) {
            game.surface(width, height);
            game.frames(240, Frame);
            game.render(framebuffer);
            byte[] before = TestGl.readPicture();
            String keep = System.getProperty("qor.picture");  // a file to look at the picture in
            if (keep != null) writePpm(Path.of(keep), before, width, height);
            int[] sky = pixel(before, width, width / 2, height / 20);
            check("the top is sky blue", sky[2] > 150 && sky[2] > sky[0] + 60, rgb(sky));
            int[] road = pixel(before, width, width / 2, height * 23 / 24);
            check("the bottom middle is the grey road", road[2] < 140 && Math.abs(road[0] - road[1]) < 30
                  && road[1] < 140 && road[0] > 20, rgb(road));

            // The context goes (the application paused), and a new one comes.
            game.graphicsLost();
            TestGl.dropTarget();
            framebuffer = TestGl.makeTarget(width, height);
            game.render(framebuffer);
            byte[] after = TestGl.readPicture();
            int differing = 0;
            for (int i = 0; i < before.length; ++i) differing += before[i] != after[i] ? 1 : 0;
            check("after graphicsLost a new context shows the same picture", differing == 0,
                  differing + " bytes differ");
        } finally {
            TestGl.dropTarget();
        }
        check("drawing logs no warning", host.warnings.isEmpty(), host.warnings);
    }

    static void soundFromAnAudioThread() throws Exception {
        final int rate = 48000;
        final int block = rate / 100;  // 10 ms
        Host host = new Host(launch);
        try (QorGame game = host.start()) {
            float[] first = new float[block * 2];
            check("before audioFormat a read gives nothing", game.audioRead(first) == 0, "");
            game.audioFormat(rate, 2);
            java.util.Arrays.fill(first, 1f);
            check("before the first frame the sound is silence", game.audioRead(first) == block
                  && peak(first) == 0, peak(first));

            // The device's thread pulls while the game's thread runs frames.
            AtomicBoolean running = new AtomicBoolean(true);
            List<Double> energies = Collections.synchronizedList(new ArrayList<>());
            Throwable[] thrown = new Throwable[1];
            int[] short_ = new int[1];
            Thread device = new Thread(() -> {
                float[] samples = new float[block * 2];
                try {
                    while (running.get()) {
                        if (game.audioRead(samples) != block) ++short_[0];
                        energies.add(energy(samples));
                        Thread.sleep(1);
                    }
                } catch (Throwable t) {
                    thrown[0] = t;
                }
            }, "audio");
            device.start();
            for (int i = 0; i < 600 && rewards(host.messages) == 0; ++i) {
                game.frame(Frame);
                Thread.sleep(1);
            }
            for (int i = 0; i < 60; ++i) {
                game.frame(Frame);
                Thread.sleep(1);
            }
            running.set(false);
            device.join();
            check("audioRead from another thread while frames run", thrown[0] == null && short_[0] == 0
                  && energies.size() > 50, thrown[0] != null ? thrown[0] : energies.size() + " reads, "
                  + short_[0] + " short");
            double loudest = energies.stream().mapToDouble(Double::doubleValue).max().orElse(0);
            check("and it is heard, a collect among it", rewards(host.messages) > 0 && loudest > 0.1,
                  rewards(host.messages) + " rewards, loudest block " + loudest);

            game.command("Sound", "0");
            float[] samples = new float[block * 2];
            for (int i = 0; i < 3; ++i) {  // the fade down
                game.frame(Frame);
                game.audioRead(samples);
            }
            float muted = 0;
            for (int i = 0; i < 60; ++i) {
                game.frame(Frame);
                game.audioRead(samples);
                muted = Math.max(muted, peak(samples));
            }
            check("muted, the sound is silence", muted == 0, muted);
        }
    }

    static void adoptedByANewThread() throws Exception {
        Host host = new Host(launch);
        QorGame[] made = new QorGame[1];
        Thread first = new Thread(() -> {
            made[0] = host.start();
            made[0].frames(30, Frame);
        }, "first");
        first.start();
        first.join();
        QorGame game = made[0];
        check("the game's thread ended: another's frame is refused", refused(() -> game.frame(Frame)), "");

        int before = host.messages.size();
        Throwable[] thrown = new Throwable[1];
        Thread second = new Thread(() -> {
            try {
                game.adopt();
                game.frames(60, Frame);
                game.key(QorGame.KEY_LEFT, true);
                game.frames(5, Frame);
                game.close();
            } catch (Throwable t) {
                thrown[0] = t;
            }
        }, "second");
        second.start();
        second.join();
        check("adopted by a new thread, the game runs frames and stops there", thrown[0] == null
              && host.messages.size() > before, thrown[0] != null ? thrown[0] : host.messages.size() + " messages");
        try (QorGame next = new Host("{\"seed\":7}").start()) {
            next.frame(Frame);
            check("a new game starts after the adopted one stopped", true, "");
        }
    }

    // --- Helpers ---------------------------------------------------------------

    // A stand-in activity keeping the messages, and the game's warnings.
    static final class Host {
        final Activity activity;
        final List<String> messages;
        final List<String> warnings = new ArrayList<>();

        Host(String config) {
            activity = new Activity(new Intent().putExtra("config", config), false);
            messages = activity.messages();
        }

        QorGame start() {
            return QorGame.start(activity, (level, text) -> {
                if (level != QorLog.INFO) warnings.add(text);
            });
        }
    }

    // The lane of the last replay's first input, or -1.
    static int firstLane(List<String> messages) {
        String replay = "";
        for (String m : messages) {
            if (m.startsWith("{\"type\":\"replay\"")) replay = m;
        }
        Matcher m = Pattern.compile("\"inputs\":\\[\\{[^}]*\"lane\":([0-9]+)").matcher(replay);
        return m.find() ? Integer.parseInt(m.group(1)) : -1;
    }

    static int rewards(List<String> messages) {
        int count = 0;
        for (String m : messages) {
            if (m.startsWith("{\"type\":\"reward\"")) ++count;
        }
        return count;
    }

    static void writePpm(Path path, byte[] rgba, int width, int height) {
        byte[] header = ("P6\n" + width + " " + height + "\n255\n").getBytes(StandardCharsets.US_ASCII);
        byte[] rgb = new byte[header.length + width * height * 3];
        System.arraycopy(header, 0, rgb, 0, header.length);
        for (int i = 0; i < width * height; ++i) {
            System.arraycopy(rgba, i * 4, rgb, header.length + i * 3, 3);
        }
        try {
            Files.write(path, rgb);
        } catch (java.io.IOException e) {
            check("the picture is written to " + path, false, e);
        }
    }

    static int[] pixel(byte[] rgba, int width, int x, int y) {
        int at = (y * width + x) * 4;
        return new int[] {rgba[at] & 0xff, rgba[at + 1] & 0xff, rgba[at + 2] & 0xff};
    }

    static String rgb(int[] c) {
        return "rgb " + c[0] + " " + c[1] + " " + c[2];
    }

    static float peak(float[] samples) {
        float most = 0;
        for (float s : samples) most = Math.max(most, Math.abs(s));
        return most;
    }

    static double energy(float[] samples) {
        double sum = 0;
        for (float s : samples) sum += (double) s * s;
        return sum;
    }

    static boolean refused(Runnable call) {
        try {
            call.run();
            return false;
        } catch (IllegalStateException expected) {
            return true;
        }
    }
}
