#pragma once

#include <cstdint>
#include <span>

class QRCodeHandOver;

// The native side of a QR scan: opens the host's camera preview, and reads QR codes from the
// frames that the preview hands in.
class CameraCapture {
public:
    // Created on first use, on any thread; lives for the rest of the process.
    static CameraCapture* shared();

    // Asks the host activity to open its camera preview. GL thread.
    void StartCapture();

    // Reads a QR code from a frame of width x height pixels 0xAARRGGBB, row by row from the top,
    // and posts its text to the receiver, if one is set. True when a code was read, also when
    // no receiver took it. False, with a log line, for a frame without a readable code, a size
    // that is not positive or pixels fewer than width x height. Any thread; the host's preview
    // calls it on a thread of its own.
    bool DecodeQRCode(std::span<const std::int32_t> pixels, int width, int height);

    // The main layer's hand-over, which gets the decoded texts while it is set; null for none.
    // Returns the receiver that was set. Any thread; a decode in progress finishes its post
    // before this returns, so the old receiver may go once it has.
    static QRCodeHandOver* SetReceiver(QRCodeHandOver* receiver);
};

// Makes a hand-over the receiver for as long as this lives.
class ScopedQRReceiver {
public:
    explicit ScopedQRReceiver(QRCodeHandOver& receiver);
    ~ScopedQRReceiver();
    ScopedQRReceiver(const ScopedQRReceiver&) = delete;
    ScopedQRReceiver& operator=(const ScopedQRReceiver&) = delete;

private:
    QRCodeHandOver* m_pPrevious;
};
