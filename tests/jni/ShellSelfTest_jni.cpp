// Test-only exports of com.vevadezuvozez.generic.ShellSelfTest (built into
// libmosaro_probes.so, which only the Java tests load): a player's
// move on the open board (what the driver's `set` does), a circle texture
// built by the core from the host's bitmap, handed back as its pixels, and
// the sizes of all six shape textures.
#include <jni.h>

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/platform/JniHost.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenModelBoard.h"

// One move as one history group; false when no puzzle with a board is open
// or the cell does not exist.
extern "C" JNIEXPORT jboolean JNICALL Java_com_vevadezuvozez_generic_ShellSelfTest_paintCell(JNIEnv*, jclass,
                                                                                          jint row, jint col,
                                                                                          jint value) {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle ? puzzle->getBoard() : nullptr;
    if (!board) return JNI_FALSE;
    int32_t index = board->getCellIndex(row, col);
    if (index < 0) return JNI_FALSE;
    board->startHistoryGroup();
    board->setCellCurrent(index, value, true, nullptr);
    board->endHistoryGroup();
    return JNI_TRUE;
}

// The RGBA pixels (first row at the top) of the core's circle texture of
// `size` x `size`, opaque red fill and white stroke; null when the host drew
// nothing.
extern "C" JNIEXPORT jbyteArray JNICALL Java_com_vevadezuvozez_generic_ShellSelfTest_circlePixels(JNIEnv* env, jclass,
                                                                                               jint size,
                                                                                               jfloat radius,
                                                                                               jfloat stroke) {
    eng::Texture2D* texture = QVGenGuiUtils::textureCircleInRect(float(size), float(size), radius,
                                                                 eng::Color4F(1, 0, 0, 1), eng::Color4F(1, 1, 1, 1),
                                                                 stroke);
    eng::Image* image = texture ? texture->getRegisteredImage() : nullptr;
    if (!image) return nullptr;
    return eng::bytesToJbyteArray(env, image->getData(), image->getDataLength());
}

// The pixel widths of the six shape textures (circle, gradient circle,
// rounded rectangle, X, star, line) of `width` x `height`, in that order;
// 0 for a shape the host did not draw.
extern "C" JNIEXPORT jintArray JNICALL Java_com_vevadezuvozez_generic_ShellSelfTest_shapeWidths(JNIEnv* env, jclass,
                                                                                             jint width,
                                                                                             jint height) {
    float w = float(width), h = float(height);
    eng::Color4F fill(0, 0.5f, 1, 1), stroke(1, 1, 1, 1);
    eng::Texture2D* shapes[] = {
        QVGenGuiUtils::textureCircleInRect(w, h, w / 3, fill, stroke, 1),
        QVGenGuiUtils::textureCircleGradientInRect(w, h, w / 3, fill, stroke, 1),
        QVGenGuiUtils::textureRoundedRect(w, h, 3, 3, fill, stroke, 1),
        QVGenGuiUtils::textureXInRect(w, h, w / 2, fill, 2),
        QVGenGuiUtils::textureStarInRect(w, h, fill),
        QVGenGuiUtils::textureLineInRect(eng::Size(w, h), eng::Point(1, 1), eng::Point(w - 1, h - 1), 2, fill),
    };
    jint widths[6];
    for (int i = 0; i < 6; ++i) widths[i] = shapes[i] ? jint(shapes[i]->getPixelsWide()) : 0;
    jintArray out = env->NewIntArray(6);
    if (out) env->SetIntArrayRegion(out, 0, 6, widths);
    return out;
}
