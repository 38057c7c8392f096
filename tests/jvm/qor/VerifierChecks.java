package qor;

import static qor.Checks.check;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Supplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * QorVerifier from a game server's side: many verifications from several
 * threads at once, each compared with what {@code qor verify} says of the same
 * course and replay, refusals included; and the limits. One JVM runs them all;
 * each check prints "ok" or "FAILED", and the exit status counts failures.
 *
 * <pre>java -Dqor.library=LIB -Dqor.tool=QOR -Dqor.examples=DIR -cp ... qor.VerifierChecks</pre>
 */
public final class VerifierChecks {
    private static final int Threads = 8;
    private static final int Rounds = 25;

    private VerifierChecks() {}

    record Case(String name, String course, String replay, Integer shield, Integer jump, String expected) {}

    public static void main(String[] args) throws Exception {
        Path work = Files.createTempDirectory("qor-verifier-checks");
        try {
            List<Case> cases = cases(work);
            agreesWithTheToolFromManyThreads(cases);
            limitsAndHostileText();
        } finally {
            try (var files = Files.walk(work)) {
                files.sorted(java.util.Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
        Checks.exit();
    }

    // --- The checks ------------------------------------------------------------

    static void agreesWithTheToolFromManyThreads(List<Case> cases) throws Exception {
        ExecutorService pool = Executors.newFixedThreadPool(Threads);
        AtomicInteger wrong = new AtomicInteger();
        List<String> firstWrong = new ArrayList<>();
        List<Future<?>> done = new ArrayList<>();
        for (int t = 0; t < Threads; ++t) {
            final int offset = t;
            done.add(pool.submit(() -> {
                for (int round = 0; round < Rounds; ++round) {
                    for (int i = 0; i < cases.size(); ++i) {
                        Case c = cases.get((i + offset * 7 + round) % cases.size());
                        String got = c.shield() == null ? QorVerifier.verify(c.course(), c.replay())
                            : QorVerifier.verify(c.course(), c.replay(), c.shield(), c.jump());
                        if (!got.equals(c.expected())) {
                            wrong.incrementAndGet();
                            synchronized (firstWrong) {
                                if (firstWrong.isEmpty()) firstWrong.add(c.name() + ": " + got + " != " + c.expected());
                            }
                        }
                    }
                }
                return null;
            }));
        }
        for (Future<?> f : done) f.get();
        pool.shutdown();
        int refused = (int) cases.stream().filter(c -> c.expected().startsWith("{\"ok\":false")).count();
        check(Threads * Rounds * cases.size() + " verifications on " + Threads + " threads agree with qor verify ("
              + cases.size() + " cases, " + refused + " refused)", wrong.get() == 0 && refused >= 4 && refused < cases.size(),
              firstWrong);
    }

    static void limitsAndHostileText() throws IOException {
        String course = Files.readString(Path.of(System.getProperty("qor.examples"), "course.json"));
        String replay = Files.readString(Path.of(System.getProperty("qor.examples"), "replay.json"));
        byte[] huge = new byte[QorVerifier.MAX_COURSE_BYTES + 1];
        check("an over-limit course is refused by its length",
              QorVerifier.verify(huge, replay.getBytes(StandardCharsets.UTF_8)).equals(
                  "{\"ok\":false,\"error\":\"course: " + huge.length + " bytes, above the limit of "
                  + QorVerifier.MAX_COURSE_BYTES + "\"}"), "");
        String deep = "[".repeat(200000) + "]".repeat(200000);
        String nested = QorVerifier.verify(course, "{\"a\":" + deep + ",\"b\":0}");
        check("a deeply nested replay is refused, not a crash", nested.startsWith("{\"ok\":false,\"error\":\"replay: "), nested);
        byte[] nul = (course + "\0garbage").getBytes(StandardCharsets.UTF_8);
        String afterNul = QorVerifier.verify(nul, replay.getBytes(StandardCharsets.UTF_8));
        check("text after a NUL is refused", afterNul.startsWith("{\"ok\":false,\"error\":\"course: not JSON"), afterNul);
        byte[] notUtf8 = {'{', '"', (byte) 0xff, '"', ':', '1', '}'};
        String mangled = QorVerifier.verify(notUtf8, replay.getBytes(StandardCharsets.UTF_8));
        check("bytes that are not UTF-8 are refused", mangled.startsWith("{\"ok\":false"), mangled);

        // Null texts and Strings UTF-8 cannot carry: refusals, never exceptions.
        byte[] courseBytes = course.getBytes(StandardCharsets.UTF_8);
        byte[] replayBytes = replay.getBytes(StandardCharsets.UTF_8);
        String noCourse = "{\"ok\":false,\"error\":\"course: no text\"}";
        String noReplay = "{\"ok\":false,\"error\":\"replay: no text\"}";
        String unpaired = "{\"runId\":\"a\uD800\",\"course\":" + course + "}";
        String unpairedOther = "{\"runId\":\"a\uDBFF\",\"course\":" + course + "}";
        Object[][] cases = {  // what, call, expected result or its start
            {"a null course", (Supplier<String>) () -> QorVerifier.verify((String) null, replay), noCourse},
            {"a null replay", (Supplier<String>) () -> QorVerifier.verify(course, (String) null), noReplay},
            {"both null, with power-ups", (Supplier<String>) () -> QorVerifier.verify((String) null, null, 1, 1), noCourse},
            {"a null course's bytes", (Supplier<String>) () -> QorVerifier.verify(null, replayBytes), noCourse},
            {"a null replay's bytes, with power-ups", (Supplier<String>) () -> QorVerifier.verify(courseBytes, null, 0, 2), noReplay},
            {"a run id with an unpaired high surrogate", (Supplier<String>) () -> QorVerifier.verify(unpaired, replay),
             "{\"ok\":false,\"error\":\"course: not JSON"},
            {"another unpaired one, with power-ups", (Supplier<String>) () -> QorVerifier.verify(unpairedOther, replay, 1, 0),
             "{\"ok\":false,\"error\":\"course: not JSON"},
            {"a replay with an unpaired low surrogate", (Supplier<String>) () -> QorVerifier.verify(course,
                 replay.replaceFirst("\\{", "{\"note\":\"\uDC00\",")), "{\"ok\":false,\"error\":\"replay: not JSON"},
        };
        for (Object[] each : cases) {
            String got;
            try {
                @SuppressWarnings("unchecked")
                Supplier<String> call = (Supplier<String>) each[1];
                got = call.get();
            } catch (RuntimeException thrown) {
                got = thrown.toString();
            }
            check(each[0] + " is refused", got.startsWith((String) each[2]), got);
        }
        String valid = "{\"runId\":\"a\uD83C\uDF31\",\"course\":" + course + "}";
        check("a run id with a whole pair is no refusal", QorVerifier.verify(valid, replay).startsWith("{\"ok\":true"),
              QorVerifier.verify(valid, replay));
    }

    // --- The cases and what qor verify says of them ----------------------------

    static List<Case> cases(Path work) throws Exception {
        String course = Files.readString(Path.of(System.getProperty("qor.examples"), "course.json"));
        String launch = "{\"shield\":1,\"jump\":2,\"runId\":\"\uD83C\uDF31\",\"course\":" + course + "}";
        List<String[]> inputs = new ArrayList<>();  // name, course, replay
        Random random = new Random(17);
        for (int r = 0; r < 12; ++r) {
            inputs.add(new String[] {"random " + r, r % 2 == 0 ? course : launch, randomReplay(random, 320)});
        }
        inputs.add(new String[] {"the example", course,
            Files.readString(Path.of(System.getProperty("qor.examples"), "replay.json"))});
        inputs.add(new String[] {"bad lane", course, "{\"version\":1,\"ticks\":50,\"inputs\":[{\"tick\":3,\"lane\":9,\"jump\":false}]}"});
        inputs.add(new String[] {"too many ticks", course, "{\"version\":1,\"ticks\":36001,\"inputs\":[]}"});
        inputs.add(new String[] {"not JSON", course, "{\"version\":1,"});
        inputs.add(new String[] {"bad course", course.replace("\"version\": 1", "\"version\": 2"), "{\"version\":1,\"ticks\":10,\"inputs\":[]}"});
        inputs.add(new String[] {"unsorted", course.replaceFirst("\"z\": 6000", "\"z\": 999999"), "{\"version\":1,\"ticks\":10,\"inputs\":[]}"});

        List<Case> cases = new ArrayList<>();
        for (String[] input : inputs) {
            Path coursePath = work.resolve("course.json");
            Path replayPath = work.resolve("replay.json");
            Files.writeString(coursePath, input[1]);
            Files.writeString(replayPath, input[2]);
            cases.add(new Case(input[0], input[1], input[2], null, null, tool(coursePath, replayPath)));
            cases.add(new Case(input[0] + " with power-ups", input[1], input[2], 3, 1,
                               tool(coursePath, replayPath, "--shield", "3", "--jump", "1")));
        }
        return cases;
    }

    static String randomReplay(Random random, int ticks) {
        StringBuilder replay = new StringBuilder("{\"version\":1,\"ticks\":" + ticks + ",\"inputs\":[");
        int tick = 0;
        boolean first = true;
        while ((tick += 1 + random.nextInt(40)) <= ticks) {
            replay.append(first ? "" : ",").append("{\"tick\":").append(tick).append(",\"lane\":")
                .append(random.nextInt(4)).append(",\"jump\":").append(random.nextInt(3) == 0).append("}");
            first = false;
        }
        return replay.append("]}").toString();
    }

    // What `qor verify` says, written as QorVerifier writes it.
    static String tool(Path course, Path replay, String... extra) throws Exception {
        List<String> command = new ArrayList<>(List.of(System.getProperty("qor.tool"), "verify",
            "--course", course.toString(), "--replay", replay.toString()));
        command.addAll(List.of(extra));
        Process process = new ProcessBuilder(command).start();
        String out = read(process.getInputStream());
        String err = read(process.getErrorStream());
        int status = process.waitFor();
        if (status != 0) {
            String line = err.strip();
            return "{\"ok\":false,\"error\":\"" + line.replace("\\", "\\\\").replace("\"", "\\\"") + "\"}";
        }
        return "{\"ok\":true,\"tick\":" + field(out, "tick") + ",\"score\":" + field(out, "score")
            + ",\"banked\":" + field(out, "banked") + ",\"stage\":" + field(out, "stage") + ",\"won\":" + field(out, "won") + "}";
    }

    static String read(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        in.transferTo(bytes);
        return bytes.toString(StandardCharsets.UTF_8);
    }

    static String field(String json, String key) {
        Matcher m = Pattern.compile("\"" + key + "\":([a-z0-9-]+)").matcher(json);
        return m.find() ? m.group(1) : "?";
    }
}
