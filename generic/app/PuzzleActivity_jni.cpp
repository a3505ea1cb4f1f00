// JNI exports of the host's puzzle screen classes
// com.vevadezuvozez.generic.GenPuzzleActivity and
// com.vevadezuvozez.mosaro.MosPuzzleActivity: each converts its arguments and
// calls the C++ entry of the same name.
#include <jni.h>

#include <string>

#include "engine/platform/JniHost.h"
#include "generic/app/QVHostEntries.h"

namespace {
jboolean jbool(bool b) { return b ? JNI_TRUE : JNI_FALSE; }
}  // namespace

#define GEN_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vevadezuvozez_generic_GenPuzzleActivity_##name
#define MOS_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vevadezuvozez_mosaro_MosPuzzleActivity_##name

GEN_ENTRY(void, nativeSetPuzzle)(JNIEnv* env, jobject, jstring id) { qvhost::nativeSetPuzzle(eng::jstringToString(env, id)); }
GEN_ENTRY(void, nativeUndo)(JNIEnv*, jobject) { qvhost::nativeUndo(); }
GEN_ENTRY(void, nativeRedo)(JNIEnv*, jobject) { qvhost::nativeRedo(); }
GEN_ENTRY(jboolean, nativeHasUndo)(JNIEnv*, jobject) { return jbool(qvhost::nativeHasUndo()); }
GEN_ENTRY(jboolean, nativeHasRedo)(JNIEnv*, jobject) { return jbool(qvhost::nativeHasRedo()); }
GEN_ENTRY(jboolean, nativeIsSolved)(JNIEnv*, jobject) { return jbool(qvhost::nativeIsSolved()); }
GEN_ENTRY(jboolean, nativeIsCleared)(JNIEnv*, jobject) { return jbool(qvhost::nativeIsCleared()); }
GEN_ENTRY(void, nativeSolve)(JNIEnv*, jobject) { qvhost::nativeSolve(); }
GEN_ENTRY(void, nativeRestart)(JNIEnv*, jobject) { qvhost::nativeRestart(); }
GEN_ENTRY(jint, nativeGetErrorsCount)(JNIEnv*, jobject) { return qvhost::nativeGetErrorsCount(); }
GEN_ENTRY(void, nativeShowErrors)(JNIEnv*, jobject) { qvhost::nativeShowErrors(); }
GEN_ENTRY(jint, nativeGetNextMoveHintCategory)(JNIEnv*, jobject) { return qvhost::nativeGetNextMoveHintCategory(); }
GEN_ENTRY(void, nativeFixErrors)(JNIEnv*, jobject) { qvhost::nativeFixErrors(); }
GEN_ENTRY(void, nativeShowAssistant)(JNIEnv*, jobject) { qvhost::nativeShowAssistant(); }
GEN_ENTRY(void, nativeActionsShowed)(JNIEnv*, jobject) { qvhost::nativeActionsShowed(); }
GEN_ENTRY(void, nativeSettingsChanged)(JNIEnv*, jobject) { qvhost::nativeSettingsChanged(); }
GEN_ENTRY(jlong, nativeGetPlayTime)(JNIEnv*, jobject) { return static_cast<jlong>(qvhost::nativeGetPlayTime()); }
GEN_ENTRY(void, nativeSetBottomInset)(JNIEnv*, jobject, jint inset) { qvhost::nativeSetBottomInset(inset); }
GEN_ENTRY(jint, nativeGetBottomInset)(JNIEnv*, jobject) { return qvhost::nativeGetBottomInset(); }

MOS_ENTRY(jintArray, nativeGetColors)(JNIEnv* env, jobject) {
    auto colours = qvhost::nativeGetColors();
    if (!colours) return nullptr;
    jsize n = static_cast<jsize>(colours->size());
    jintArray array = env->NewIntArray(n);
    if (!array) return nullptr;  // out of memory: an exception is pending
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
