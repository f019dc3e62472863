#pragma once
// The loopback site a benchmark program runs against: started on first use, kept for the
// program's life (the benchmarks of one program share it).
#include "site/loopback_site.h"

inline LoopbackSite& site() {
    static LoopbackSite* const s = [] {
        auto* created = new LoopbackSite;
        created->start();
        return created;
    }();
    return *s;
}
