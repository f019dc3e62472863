#pragma once
// What a run starts from: the request, and what the targets of its steps hold when it starts. A
// step that fails leaves its target as it was, so a window passes what its controls hold after
// its reset; a caller without a window passes the request alone (the rest empty).
#include <array>

#include <QString>

struct RunStart {
    QString input;       // the request, as the input box holds it
    QString fetchBuffer; // the text buffer the fetches write into (empty after a reset)
    std::array<QString, 5> slotTexts; // the five quality slots (empty after a reset)
};
