package orbelviewer;

// Stands in for the host's camera preview: its frames go to the native QR reader.
public class CapturePreview {
    public native boolean DecodeQRCode(int[] argb, int width, int height);
}
