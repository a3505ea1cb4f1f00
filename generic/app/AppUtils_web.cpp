// The browser host's exports on GenAppUtils (architecture, the player's
// preferences) and GenNativeBitmap (the page hands the shape bitmaps it drew
// back to the core), beside their JNI exports.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "generic/app/QVHostEntries.h"
#include "generic/app/QVStoredSettings.h"
#include "generic/gui/HostBitmapRenderer.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_GenAppUtils_isRuntimeArch64() { return qvhost::isRuntimeArch64(); }

EMSCRIPTEN_KEEPALIVE int web_GenAppUtils_nativeGetBoolSetting(const char* key, int defaultValue) {
    return qvhost::getBoolSetting(key ? key : "", defaultValue != 0);
}

EMSCRIPTEN_KEEPALIVE int web_GenAppUtils_nativeSetBoolSetting(const char* key, int value) {
    return qvhost::setBoolSetting(key ? key : "", value != 0);
}

// `pixels` (may be null) holds `length` bytes: RGBA, premultiplied, top row first.
EMSCRIPTEN_KEEPALIVE void web_GenNativeBitmap_nativeInitHostBitmap(int width, int height, const uint8_t* pixels,
                                                                   int length) {
    HostBitmapRenderer::getInstance()->initHostBitmap(width, height, pixels, pixels && length > 0 ? size_t(length) : 0);
}

}  // extern "C"
