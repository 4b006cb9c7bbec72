package orbeltest;

// An activity without a temporary folder and without a camera.
public class BareActivity {
    public static Object rtnActivity() {
        return new BareActivity();
    }

    public String getStoragePath() {
        return "/bare";
    }
}
