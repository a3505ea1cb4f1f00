// ENG_EXPORT marks a function that libmosaro.so offers to code linked against
// it, besides the JNI entries. Everything is compiled with hidden visibility,
// so only marked functions can be exported; mosaro.map then names exactly
// which. Today the one such client is the Java tests' probe library.
#pragma once

#define ENG_EXPORT __attribute__((visibility("default")))
