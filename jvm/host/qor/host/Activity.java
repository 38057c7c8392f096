package qor.host;

/**
 * A stand-in for the phone's host activity: it was started with an intent,
 * and it receives the game's messages. This one keeps them in order and
 * can print each as it arrives.
 */
public class Activity {
    private final Intent intent;
    private final java.util.List<String> messages = new java.util.ArrayList<>();
    private final boolean print;

    public Activity(Intent intent, boolean print) {
        this.intent = intent;
        this.print = print;
    }

    public Intent getIntent() {
        return intent;
    }

    /** One message of the game, a JSON object. */
    public void onQorEvent(String json) {
        messages.add(json);
        if (print) System.out.println(json);
    }

    /** Every message received so far, in order. */
    public java.util.List<String> messages() {
        return messages;
    }
}
