#pragma once

#include <jni.h>

// The native methods of the host's camera-preview class, orbelviewer.CapturePreview.
extern "C" {

// boolean DecodeQRCode(int[] argb, int width, int height): reads a QR code from a camera frame of
// width x height pixels 0xAARRGGBB, row by row from the top, and hands its text to the main
// layer. True when a code was read. False, with a log line, for a frame without a readable code,
// a null array, an array of fewer than width x height ints or a size that is not positive. The
// array is left as it was. Any thread attached to the VM; `self` is the preview or its class.
JNIEXPORT jboolean JNICALL Java_orbelviewer_CapturePreview_DecodeQRCode(JNIEnv* env, jobject self,
                                                                        jintArray argb, jint width,
                                                                        jint height);
}
