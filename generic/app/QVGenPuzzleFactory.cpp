#include "generic/app/QVGenPuzzleFactory.h"

#include "engine/base/RefPtr.h"

namespace {
eng::RefPtr<QVGenPuzzleFactory>& shared() {
    // Never destroyed: the factory lives until the process ends.
    static auto* holder = new eng::RefPtr<QVGenPuzzleFactory>();
    return *holder;
}
}  // namespace

void QVGenPuzzleFactory::setSharedFactory(QVGenPuzzleFactory* factory) { shared() = factory; }

QVGenPuzzleFactory* QVGenPuzzleFactory::getSharedFactory() { return shared().get(); }
