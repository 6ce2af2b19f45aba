#pragma once

#include <memory>

#include "mathObjects.h"

// Holds a term while it is being built, so that a failure on the way releases it.
struct TermReleaser {
    TKorvex* engine;
    void operator()(TTerm* term) const { engine->FreeTerm(term); }
};
using OwnedTerm = std::unique_ptr<TTerm, TermReleaser>;

inline OwnedTerm Own(TKorvex& engine, TTerm* term) {
    return OwnedTerm(term, TermReleaser{&engine});
}
