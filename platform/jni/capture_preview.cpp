#include "platform/jni/capture_preview.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <type_traits>

#include "Classes/camera_capture.h"
#include "vyr/util/log.h"

namespace {

static_assert(std::is_same_v<jint, std::int32_t>, "a Java int is one ARGB pixel");

// The elements of a Java int array, given back to the VM when this goes. Empty when the array is
// null or the VM could not hand them out (an OutOfMemoryError is then pending).
class IntArrayElements {
public:
    IntArrayElements(JNIEnv* env, jintArray array)
        : m_Env(env),
          m_Array(array),
          m_pElements(array ? env->GetIntArrayElements(array, nullptr) : nullptr),
          m_Length(m_pElements ? static_cast<std::size_t>(env->GetArrayLength(array)) : 0) {}
    ~IntArrayElements() {
        // Mode 0: a copy, if the VM made one, is written back and freed.
        if (m_pElements) m_Env->ReleaseIntArrayElements(m_Array, m_pElements, 0);
    }
    IntArrayElements(const IntArrayElements&) = delete;
    IntArrayElements& operator=(const IntArrayElements&) = delete;

    std::span<const std::int32_t> Pixels() const { return {m_pElements, m_Length}; }

private:
    JNIEnv* m_Env;
    jintArray m_Array;
    jint* m_pElements;
    std::size_t m_Length;
};

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL Java_orbelviewer_CapturePreview_DecodeQRCode(
    JNIEnv* env, jobject /*self*/, jintArray argb, jint width, jint height) {
    // No C++ exception may unwind into the VM's frames.
    try {
        const IntArrayElements elements(env, argb);
        // An empty span is refused by the decoder like any frame shorter than its size.
        return CameraCapture::shared()->DecodeQRCode(elements.Pixels(), width, height) ? JNI_TRUE
                                                                                       : JNI_FALSE;
    } catch (const std::exception& exception) {
        vyr::VYR_LOG("ReaderException: %s", exception.what());
    } catch (...) {
        vyr::VYR_LOG("ReaderException: %s", "unknown failure");
    }
    return JNI_FALSE;
}
