package orbeltest;

// Stands in for the phone's activity: the methods the viewer calls, and a few it must refuse.
public class HostActivity {
    private static final HostActivity instance = new HostActivity();
    public static int cameraStarts = 0;

    public static Object rtnActivity() {
        return instance;
    }

    public String getStoragePath() {
        return "/sdcard/Orbelviewer/模型 \uD83D\uDE00";
    }

    public String getTempPath() {
        return "/data/cache";
    }

    public void StartCamera() {
        cameraStarts++;
    }

    public String brokenPath() {
        throw new IllegalStateException("no storage");
    }

    public String nullPath() {
        return null;
    }

    public void withArgument(int value) {
        cameraStarts += value;
    }
}
