package qor;

/**
 * What every JVM check program reports: each check prints "ok" or "FAILED"
 * (with what it saw), and the exit status counts the failures.
 */
public final class Checks {
    private static int failures;

    private Checks() {}

    public static void check(String what, boolean passed, Object seen) {
        if (passed) {
            System.out.println("ok      " + what);
        } else {
            ++failures;
            String shown = String.valueOf(seen);
            if (shown.length() > 600) shown = shown.substring(0, 600) + "...";
            System.out.println("FAILED  " + what + "\n        saw: " + shown);
        }
    }

    /** The summary line, then the process ends with the number of failures. */
    public static void exit() {
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks FAILED");
        System.exit(failures);
    }
}
