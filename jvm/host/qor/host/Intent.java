package qor.host;

import java.util.HashMap;
import java.util.Map;

/** A stand-in for the phone's launch intent: string extras by name. */
public class Intent {
    private final Map<String, String> extras = new HashMap<>();

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    /** The extra of that name, or null when there is none. */
    public String getStringExtra(String name) {
        return extras.get(name);
    }
}
