/*
 * Holds the one out-of-line member of QVDirector, a factory that delegates to the engine's
 * createWith template.
 */
#include "generic/app/QVDirector.h"

QVDirector* QVDirector::create() { return eng::createWith<QVDirector>(); }
