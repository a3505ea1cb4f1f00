// JNI exports of the game's puzzle screen class
// com.vevadezuvozez.mosaro.MosPuzzleActivity: each converts its arguments and
// calls the C++ entry of the same name (mosaro/app/QVMosHostEntries.h).
#include <jni.h>

#include "engine/platform/JniHost.h"
#include "mosaro/app/QVMosHostEntries.h"

namespace {
// A jboolean is an unsigned byte, so C++ results are mapped to the two JNI constants. The setters
// go the other way by comparing with JNI_TRUE, so any other value counts as off.
jboolean jbool(bool b) { return b ? JNI_TRUE : JNI_FALSE; }
}  // namespace

// JNI can find a native method by its symbol: Java_, then package, class and method with the dots
// turned into underscores. extern "C" keeps that name unmangled, and a change to the Java package,
// class or method name must be matched here or the lookup fails at run time.
#define MOS_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vevadezuvozez_mosaro_MosPuzzleActivity_##name

MOS_ENTRY(jintArray, nativeGetColors)(JNIEnv* env, jobject) {
    auto colours = qvhost::nativeGetColors();
    // A missing palette becomes a Java null, while a palette of no entries becomes an array of
    // length 0, so the caller can tell the two apart.
    if (!colours) return nullptr;
    jsize n = static_cast<jsize>(colours->size());
    jintArray array = env->NewIntArray(n);
    if (!array) return nullptr;  // out of memory: an exception is pending
    // jint and int32_t are both signed 32-bit integers, so the vector's storage is copied over as
    // it stands. The copy is skipped for an empty vector, whose data() may be null.
    if (n > 0) env->SetIntArrayRegion(array, 0, n, reinterpret_cast<const jint*>(colours->data()));
    return array;
}
MOS_ENTRY(jint, nativeGetCurColor)(JNIEnv*, jobject) { return qvhost::nativeGetCurColor(); }
MOS_ENTRY(void, nativeSetCurColor)(JNIEnv*, jobject, jint colour) { qvhost::nativeSetCurColor(colour); }
MOS_ENTRY(jboolean, nativeGetPanesFreeze)(JNIEnv*, jobject) { return jbool(qvhost::nativeGetPanesFreeze()); }
MOS_ENTRY(void, nativeSetPanesFreeze)(JNIEnv*, jobject, jboolean f) { qvhost::nativeSetPanesFreeze(f == JNI_TRUE); }
MOS_ENTRY(jint, nativeGetRulersState)(JNIEnv*, jobject) { return qvhost::nativeGetRulersState(); }
MOS_ENTRY(void, nativeSetRulersState)(JNIEnv*, jobject, jint state) { qvhost::nativeSetRulersState(state); }
MOS_ENTRY(jboolean, nativeGetAlternateBarPinned)(JNIEnv*, jobject) { return jbool(qvhost::nativeGetAlternateBarPinned()); }
MOS_ENTRY(void, nativeSetAlternateBarPinned)(JNIEnv*, jobject, jboolean p) {
    qvhost::nativeSetAlternateBarPinned(p == JNI_TRUE);
}
MOS_ENTRY(jfloat, nativeZoomAt)(JNIEnv*, jobject, jfloat f, jfloat x, jfloat y) { return qvhost::nativeZoomAt(f, x, y); }
MOS_ENTRY(jfloat, nativeZoomAtCursor)(JNIEnv*, jobject, jfloat f) { return qvhost::nativeZoomAtCursor(f); }
MOS_ENTRY(void, nativeZoomToFit)(JNIEnv*, jobject) { qvhost::nativeZoomToFit(); }
MOS_ENTRY(jboolean, nativeMoveCursor)(JNIEnv*, jobject, jint rows, jint cols) {
    return jbool(qvhost::nativeMoveCursor(rows, cols));
}
MOS_ENTRY(jboolean, nativeTapCursor)(JNIEnv*, jobject, jint tool) { return jbool(qvhost::nativeTapCursor(tool)); }
MOS_ENTRY(jboolean, nativeStrokeBegin)(JNIEnv*, jobject, jfloat x, jfloat y, jint tool) {
    return jbool(qvhost::nativeStrokeBegin(x, y, tool));
}
MOS_ENTRY(void, nativeStrokeMove)(JNIEnv*, jobject, jfloat x, jfloat y) { qvhost::nativeStrokeMove(x, y); }
MOS_ENTRY(void, nativeStrokeEnd)(JNIEnv*, jobject) { qvhost::nativeStrokeEnd(); }
MOS_ENTRY(void, nativeSetHover)(JNIEnv*, jobject, jboolean on, jfloat x, jfloat y) {
    qvhost::nativeSetHover(on == JNI_TRUE, x, y);
}
MOS_ENTRY(jbyteArray, nativeGetColorSymbol)(JNIEnv* env, jobject, jint id, jint side) {
    const std::vector<uint8_t> coverage = qvhost::nativeGetColorSymbol(id, side);
    // An empty vector reaches Java as null, not as a zero-length array, so the caller has to test
    // for null before reading the bytes.
    return coverage.empty() ? nullptr : eng::bytesToJbyteArray(env, coverage.data(), coverage.size());
}
