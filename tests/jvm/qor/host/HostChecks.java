package qor.host;

import static qor.Checks.check;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Supplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

import qor.Checks;
import qor.QorGame;
import qor.QorLog;

/**
 * The JVM host's checks, from the Java side: a real JVM drives the game over
 * JNI through the stand-in activity and intent. One process runs every check
 * (the JVM starts slowly); each prints "ok" or "FAILED" with what it saw, and
 * the exit status is the number of failures.
 *
 * <pre>java -Dqor.library=LIB -Dqor.examples=DIR -cp ... qor.host.HostChecks</pre>
 */
public final class HostChecks {
    private static final float Frame = 1f / 60f;

    private HostChecks() {}

    public static void main(String[] args) throws Exception {
        firstMessagesThenPauseAndLeave();
        previewSendsOneReady();
        launchTextProblems();
        getIntentThatThrows();
        onQorEventThatThrows();
        textOutsideTheBasicPlane();
        onQorEventWhateverItReturns();
        aThrowLosesTheRestOfItsStep();
        activityHandedOver();
        activityHandedOverFromAnotherThread();
        unpairedSurrogatesAreRefused();
        threadAndLifetimeRules();
        Checks.exit();
    }

    // --- The checks ------------------------------------------------------------

    static void firstMessagesThenPauseAndLeave() {
        Host host = new Host(new Intent().putExtra("config", "{\"seed\":7}"));
        try (QorGame game = host.start()) {
            game.frame(Frame);
            List<String> first = host.activity.messages();
            check("the first message is a hud with the countdown at 3",
                  first.size() >= 2 && type(first.get(0)).equals("hud") && number(first.get(0), "countdown") == 3.0,
                  first);
            check("the second is ready", first.size() >= 2
                  && first.get(1).equals("{\"type\":\"ready\",\"score\":0.0,\"level\":1,\"win\":false}"), first);

            game.frames(240, Frame);  // past the countdown, running
            game.command("Pause", "1");
            game.frame(Frame);        // the pause takes effect at the start of this frame
            int paused = host.activity.messages().size();
            game.frames(60, Frame);
            List<Double> frozen = progress(host.activity.messages().subList(paused, host.activity.messages().size()));
            check("Pause \"1\" freezes the hud's progress",
                  frozen.size() >= 5 && frozen.stream().distinct().count() == 1, frozen);

            game.command("Pause", "0");
            game.frames(60, Frame);
            List<Double> resumed = progress(host.activity.messages().subList(paused, host.activity.messages().size()));
            check("Pause \"0\" resumes it", resumed.get(resumed.size() - 1) > frozen.get(0), resumed);

            game.command("Leave", "1");
            game.frames(10, Frame);
            game.command("Leave", "1");
            game.frames(10, Frame);
            List<String> finishes = ofType(host.activity.messages(), "finish");
            check("Leave gives exactly one finish, lost", finishes.size() == 1
                  && finishes.get(0).contains("\"win\":false"), finishes);
        }
        check("an ordinary run logs no warning", host.warnings().isEmpty(), host.warnings());
    }

    static void previewSendsOneReady() {
        Host host = new Host(new Intent().putExtra("config", "{\"preview\":true,\"product\":\"outfit-1\"}"));
        try (QorGame game = host.start()) {
            game.frames(60, Frame);
        }
        check("a preview sends one {\"type\":\"ready\"} and nothing else",
              host.activity.messages().equals(List.of("{\"type\":\"ready\"}")), host.activity.messages());
    }

    static void launchTextProblems() {
        Object[][] cases = {
            {"no config extra", new Intent(), 0},
            {"an empty config extra", new Intent().putExtra("config", ""), 0},
            {"a config that is not JSON", new Intent().putExtra("config", "config=1"), 1},
            {"a config of the wrong shape", new Intent().putExtra("config", "{\"shield\":\"two\"}"), 1},
        };
        for (Object[] each : cases) {
            Host host = new Host((Intent) each[1]);
            try (QorGame game = host.start()) {
                game.frame(Frame);
            }
            int warningsExpected = (Integer) each[2];
            List<String> warnings = host.warnings();
            boolean warned = warningsExpected == 0 ? warnings.isEmpty()
                : warnings.size() == 1 && warnings.get(0).startsWith("Game config unavailable: ");
            check(each[0] + ": " + (warningsExpected == 0 ? "no warning" : "one warning line"), warned, warnings);
            check(each[0] + ": the run starts with defaults", startsWithDefaults(host.activity.messages()),
                  host.activity.messages());
        }
        // The defaults are not merely what this run happens to show: a config changes them.
        Host configured = new Host(new Intent().putExtra("config", "{\"shield\":2,\"jump\":1}"));
        try (QorGame game = configured.start()) {
            game.frame(Frame);
        }
        check("a readable config is used", number(configured.activity.messages().get(0), "shield") == 2.0,
              configured.activity.messages());
    }

    static void getIntentThatThrows() {
        Host host = new Host(new Activity(null, false) {
            @Override
            public Intent getIntent() {
                throw new IllegalStateException("no launch request yet");
            }
        });
        try (QorGame game = host.start()) {
            game.frame(Frame);
        }
        check("a getIntent that throws: one warning naming the exception",
              host.warnings().equals(List.of("Game config unavailable: IllegalStateException")), host.warnings());
        check("a getIntent that throws: the run starts with defaults",
              startsWithDefaults(host.activity.messages()), host.activity.messages());
    }

    static void onQorEventThatThrows() {
        // Throws for the 20th to the 29th message of the run, then takes messages again.
        class Refusing extends Activity {
            int calls;
            Refusing() {
                super(new Intent().putExtra("config", "{\"seed\":7}"), false);
            }
            @Override
            public void onQorEvent(String json) {
                ++calls;
                if (calls >= 20 && calls < 30) throw new IllegalStateException("the host is busy");
                super.onQorEvent(json);
            }
        }
        Refusing activity = new Refusing();
        Host host = new Host(activity);
        try (QorGame game = host.start()) {
            game.frames(600, Frame);
        }
        List<String> errors = host.lines(QorLog.ERROR);
        check("each throw of onQorEvent is logged, naming the exception",
              errors.size() == 10 && errors.stream().allMatch(line -> line.startsWith("IllegalStateException: ")),
              errors);
        List<Double> after = progress(activity.messages().subList(19, activity.messages().size()));
        check("the run goes on after onQorEvent threw", activity.calls > 60
              && after.get(after.size() - 1) > after.get(0), after);
    }

    static void textOutsideTheBasicPlane() throws Exception {
        String runId = "run \uD83C\uDF31 gr\u00fcn \uD834\uDD1E \u4e2d\u6587 \uD83D\uDE00";  // 🌱 ü 𝄞 中文 😀
        String course = Files.readString(Path.of(System.getProperty("qor.examples"), "course.json"),
                                         StandardCharsets.UTF_8);
        String config = "{\"runId\":\"" + runId + "\",\"locale\":\"\uD83C\uDDE9\uD83C\uDDEA\",\"course\":" + course + "}";
        Host host = new Host(new Intent().putExtra("config", config));
        try (QorGame game = host.start()) {
            game.autopilot(true);
            game.command("Jump\uD83C\uDF31", "\u00fc\uD83D\uDE00");
            game.frames(1500, Frame);  // the whole verified run in one native call
        }
        List<String> replays = ofType(host.activity.messages(), "replay");
        check("a verified run sends its replays", replays.size() >= 2, host.activity.messages().size());
        check("the runId comes back intact in every replay",
              !replays.isEmpty() && replays.stream().allMatch(r -> r.endsWith("\"runId\":\"" + runId + "\"}")),
              replays.isEmpty() ? "none" : replays.get(replays.size() - 1));
        check("the run was won", ofType(host.activity.messages(), "finish").equals(
              List.of("{\"type\":\"finish\",\"score\":13.0,\"level\":10,\"win\":true}")),
              ofType(host.activity.messages(), "finish"));
        check("a command's name and text arrive intact",
              host.warnings().stream().anyMatch(w -> w.startsWith("host command Jump\uD83C\uDF31(\"\u00fc\uD83D\uDE00\")")),
              host.warnings());
    }

    // Hosts that are no stand-in Activity: a plain object with the two methods,
    // its onQorEvent returning whatever the host's code returns.
    public static class Returning {
        final Intent intent = new Intent().putExtra("config", "{\"seed\":7}");
        final List<String> messages = new ArrayList<>();
        public Intent getIntent() { return intent; }
    }
    public static final class ReturnsBoolean extends Returning {
        public boolean onQorEvent(String json) { return messages.add(json); }
    }
    public static final class ReturnsInt extends Returning {
        public int onQorEvent(String json) { messages.add(json); return messages.size(); }
    }
    public static final class ReturnsLong extends Returning {
        public long onQorEvent(String json) { messages.add(json); return -1L; }
    }
    public static final class ReturnsDouble extends Returning {
        public double onQorEvent(String json) { messages.add(json); return 0.5; }
    }
    public static final class ReturnsObject extends Returning {
        public String onQorEvent(String json) { messages.add(json); return json; }
    }

    static void onQorEventWhateverItReturns() {
        Returning[] hosts = {new ReturnsBoolean(), new ReturnsInt(), new ReturnsLong(), new ReturnsDouble(),
                             new ReturnsObject()};
        for (Returning activity : hosts) {
            List<String> log = new ArrayList<>();
            try (QorGame game = QorGame.start(activity, (level, text) -> {
                if (level != QorLog.INFO) log.add(text);
            })) {
                game.frames(30, Frame);
            }
            String returns = activity.getClass().getSimpleName();
            check(returns + ": onQorEvent gets the hud and the ready", activity.messages.size() >= 2
                  && type(activity.messages.get(0)).equals("hud") && type(activity.messages.get(1)).equals("ready"),
                  activity.messages);
            check(returns + ": no warning, no error", log.isEmpty(), log);
        }
    }

    static void aThrowLosesTheRestOfItsStep() {
        // The run's first message is its first hud; start-up sends the ready
        // right after it, in the same step, so the throw loses both.
        class ThrowsFirst extends Activity {
            boolean thrown;
            ThrowsFirst() {
                super(new Intent().putExtra("config", "{\"seed\":7}"), false);
            }
            @Override
            public void onQorEvent(String json) {
                if (!thrown) {
                    thrown = true;
                    throw new IllegalStateException("not yet");
                }
                super.onQorEvent(json);
            }
        }
        ThrowsFirst activity = new ThrowsFirst();
        Host host = new Host(activity);
        try (QorGame game = host.start()) {
            game.frames(60, Frame);
        }
        check("a throw on the first hud loses the ready that follows it",
              ofType(activity.messages(), "ready").isEmpty(), activity.messages());
        check("and the huds of later frames still come", ofType(activity.messages(), "hud").size() >= 3,
              activity.messages());
    }

    static void activityHandedOver() {
        Host host = new Host(new Intent().putExtra("config", "{\"seed\":7}"));
        ReturnsBoolean recreated = new ReturnsBoolean();
        try (QorGame game = host.start()) {
            game.frames(30, Frame);
            int before = host.activity.messages().size();
            game.setActivity(recreated);  // another class, with another onQorEvent
            game.frames(60, Frame);
            check("after setActivity the old activity gets nothing", host.activity.messages().size() == before,
                  host.activity.messages().subList(before, host.activity.messages().size()));
            check("and the new one gets the messages", ofType(recreated.messages, "hud").size() >= 3,
                  recreated.messages);

            game.setActivity(null);
            game.frames(30, Frame);
            List<String> errors = host.lines(QorLog.ERROR);
            check("with no activity each message is lost and logged", !errors.isEmpty()
                  && errors.stream().allMatch(line -> line.startsWith("MissingActivity: ")), errors);

            int received = recreated.messages.size();
            game.setActivity(host.activity);
            game.frames(30, Frame);
            check("an activity handed back gets the messages again", ofType(host.activity.messages().subList(
                  before, host.activity.messages().size()), "hud").size() >= 3
                  && recreated.messages.size() == received, host.activity.messages().size());
        }
    }

    static void activityHandedOverFromAnotherThread() throws Exception {
        Host host = new Host(new Intent().putExtra("config", "{\"seed\":7}"));
        ReturnsInt other = new ReturnsInt();
        QorGame game = host.start();
        game.frame(Frame);
        Throwable[] seen = new Throwable[1];
        Thread swapper = new Thread(() -> {
            try {
                for (int i = 0; i < 2000; ++i) game.setActivity(i % 2 == 0 ? other : host.activity);
            } catch (Throwable thrown) {
                seen[0] = thrown;
            }
        });
        swapper.start();
        while (swapper.isAlive()) game.frames(5, Frame);
        swapper.join();
        game.frames(30, Frame);  // the last one set was the host's own
        int total = host.activity.messages().size() + other.messages.size();
        game.close();
        check("setActivity from another thread while frames run", seen[0] == null, seen[0]);
        check("every message went to one of the two", total > 2 && host.lines(QorLog.ERROR).isEmpty(),
              host.lines(QorLog.ERROR));
        check("a stopped game refuses setActivity", throwsIllegalState(() -> {
            game.setActivity(other);
            return null;
        }), "");
    }

    static void unpairedSurrogatesAreRefused() throws Exception {
        String course = Files.readString(Path.of(System.getProperty("qor.examples"), "course.json"),
                                         StandardCharsets.UTF_8);
        String straddling = "x".repeat(511);  // a pair across the reader's 512-unit blocks
        Object[][] cases = {  // run id, refused
            {"a\uD800", true},
            {"\uDC00a", true},
            {"a\uDBFF\uDBFFb", true},
            {"\uDF31\uD83C", true},
            {straddling + "\uD83Cy", true},
            {straddling + "\uD83C", true},
            {straddling + "\uD83C\uDF31", false},
        };
        for (Object[] each : cases) {
            String runId = (String) each[0];
            boolean refused = (Boolean) each[1];
            String config = "{\"runId\":\"" + runId + "\",\"course\":" + course + "}";
            Host host = new Host(new Intent().putExtra("config", config));
            try (QorGame game = host.start()) {
                game.autopilot(true);
                game.frames(1500, Frame);  // the whole verified run, when it is one
            }
            String shown = runId.length() > 20 ? "..." + escaped(runId.substring(runId.length() - 3)) : escaped(runId);
            List<String> replays = ofType(host.activity.messages(), "replay");
            if (refused) {
                check("run id " + shown + ": refused as unreadable, an ordinary run with defaults",
                      host.warnings().equals(List.of("Game config unavailable: UnpairedSurrogate")) && replays.isEmpty()
                      && startsWithDefaults(host.activity.messages()), host.warnings());
            } else {
                check("run id " + shown + ": taken intact", !replays.isEmpty()
                      && replays.get(0).endsWith("\"runId\":\"" + runId + "\"}"), host.warnings());
            }
        }

        Host host = new Host(new Intent());
        try (QorGame game = host.start()) {
            for (String[] command : new String[][] {{"Jump", "\uD800"}, {"Jump\uDFFF", ""}}) {
                boolean threw = false;
                try {
                    game.command(command[0], command[1]);
                } catch (IllegalArgumentException expected) {
                    threw = true;
                }
                check("a command " + escaped(command[0] + "(" + command[1] + ")") + " is refused", threw, "");
            }
            game.frame(Frame);
        }
        check("and never delivered", host.warnings().isEmpty(), host.warnings());
    }

    static void threadAndLifetimeRules() throws Exception {
        Host host = new Host(new Intent().putExtra("config", "{\"seed\":7}"));
        QorGame game = host.start();
        game.frame(Frame);
        Throwable[] seen = new Throwable[1];
        Thread other = new Thread(() -> {
            try {
                game.frame(Frame);
            } catch (Throwable thrown) {
                seen[0] = thrown;
            }
        });
        other.start();
        other.join();
        check("a frame from another thread is refused", seen[0] instanceof IllegalStateException, seen[0]);
        int before = host.activity.messages().size();
        game.frames(20, Frame);
        check("the game runs on afterwards", host.activity.messages().size() > before, host.activity.messages().size());
        // A second game runs beside the first, and the first runs on.
        try (QorGame beside = QorGame.start(new Activity(new Intent(), false))) {
            beside.frame(Frame);
            int sent = host.activity.messages().size();
            game.frames(20, Frame);
            check("a second game at once runs beside the first", host.activity.messages().size() > sent,
                    host.activity.messages().size());
        }
        game.close();
        game.close();
        check("a stopped game refuses frames", throwsIllegalState(() -> {
            game.frame(Frame);
            return null;
        }), "");
        try (QorGame next = QorGame.start(new Activity(new Intent(), false))) {
            next.frame(Frame);
            check("a new game starts after the last one stopped", true, "");
        }
    }

    // --- Helpers ---------------------------------------------------------------

    // An activity with the log it gets.
    static final class Host {
        final Activity activity;
        final List<int[]> levels = new ArrayList<>();
        final List<String> log = new ArrayList<>();

        Host(Intent intent) {
            this(new Activity(intent, false));
        }

        Host(Activity activity) {
            this.activity = activity;
        }

        QorGame start() {
            return QorGame.start(activity, (level, text) -> {
                levels.add(new int[] {level});
                log.add(text);
            });
        }

        List<String> lines(int level) {
            List<String> out = new ArrayList<>();
            for (int i = 0; i < log.size(); ++i) {
                if (levels.get(i)[0] == level) out.add(log.get(i));
            }
            return out;
        }

        List<String> warnings() {
            return lines(QorLog.WARNING);
        }
    }

    static String escaped(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c < 0x80) out.append(c);
            else out.append(String.format("\\u%04X", (int) c));
        }
        return out.toString();
    }

    static boolean startsWithDefaults(List<String> messages) {
        return messages.size() >= 2 && type(messages.get(0)).equals("hud") && number(messages.get(0), "shield") == 0
            && number(messages.get(0), "jumps") == 0 && type(messages.get(1)).equals("ready");
    }

    static boolean throwsIllegalState(Supplier<?> call) {
        try {
            call.get();
            return false;
        } catch (IllegalStateException expected) {
            return true;
        }
    }

    static String type(String json) {
        Matcher m = Pattern.compile("^\\{\"type\":\"([^\"]*)\"").matcher(json);
        return m.find() ? m.group(1) : "";
    }

    static double number(String json, String key) {
        Matcher m = Pattern.compile("\"" + key + "\":(-?[0-9.eE+-]+)").matcher(json);
        return m.find() ? Double.parseDouble(m.group(1)) : Double.NaN;
    }

    static List<String> ofType(List<String> messages, String type) {
        List<String> out = new ArrayList<>();
        for (String m : messages) {
            if (type(m).equals(type)) out.add(m);
        }
        return out;
    }

    static List<Double> progress(List<String> messages) {
        List<Double> out = new ArrayList<>();
        for (String hud : ofType(messages, "hud")) out.add(number(hud, "progress"));
        return out;
    }
}
