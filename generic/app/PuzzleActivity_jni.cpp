// JNI exports of the host's generic puzzle screen class
// com.vevadezuvozez.generic.GenPuzzleActivity: each converts its arguments and
// calls the C++ entry of the same name. The game's class MosPuzzleActivity has
// its exports in mosaro/app/MosPuzzleActivity_jni.cpp.
#include <jni.h>

#include <string>

#include "engine/platform/JniHost.h"
#include "generic/app/QVHostEntries.h"

namespace {
// Maps to the two values JNI defines, 1 and 0, which Java expects for a boolean.
jboolean jbool(bool b) { return b ? JNI_TRUE : JNI_FALSE; }
}  // namespace

// GEN_ENTRY(void, nativeUndo) declares
// Java_com_vevadezuvozez_generic_GenPuzzleActivity_nativeUndo. The virtual machine looks native
// methods up by that symbol, so extern "C" keeps it unmangled and JNIEXPORT keeps it visible.
// Renaming the Java package, class or method alone still compiles, but the call then fails with
// UnsatisfiedLinkError.
#define GEN_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vevadezuvozez_generic_GenPuzzleActivity_##name

// The unnamed jobject is the receiver, so these are instance methods on the Java side. Only this
// entry uses env, to read the Java string.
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
// jlong is 64 bits signed, so the Java method must return long; the symbol name does not carry the
// return type, and linking would not notice a mismatch.
GEN_ENTRY(jlong, nativeGetPlayTime)(JNIEnv*, jobject) { return static_cast<jlong>(qvhost::nativeGetPlayTime()); }
GEN_ENTRY(void, nativeSetBottomInset)(JNIEnv*, jobject, jint inset) { qvhost::nativeSetBottomInset(inset); }
GEN_ENTRY(jint, nativeGetBottomInset)(JNIEnv*, jobject) { return qvhost::nativeGetBottomInset(); }
