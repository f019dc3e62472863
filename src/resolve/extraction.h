#pragma once
// Cutting the stream addresses of the five qualities out of the play-API answer by text markers.
#include <array>
#include <optional>

#include <QString>

struct QualitySlot {
    QString caption;   // the option's caption
    QString code;      // the play API's name of the quality (also the command line's)
    QString gate;      // the answer offers the quality only when it holds this
    QString start;     // where the address entry starts
    int offset;        // units from the start marker's position to the address
    QString lengthEnd; // marker whose position gives the first cut's length
    bool relative;     // length measured from the start marker (less five) rather than absolute
};

// 标清, 高清, 超清, 720P, 1080P, in the order the answer is scanned.
const std::array<QualitySlot, 5>& qualitySlots();

// The query tail appended to every stream address, decoded from its stored form.
std::optional<QString> addressTail();

// An address that may be handed on (to the desktop, a player, a download manager, a file): an
// http or https address. A slot may hold anything the answer put there ("file:…", "--help").
bool isWebAddress(QStringView address);

// The slot's text box after filling it from `answer`: `box` is what it held before. A failing
// cut leaves the box as the previous step left it, as a text box keeps it (up to a NUL).
QString fillSlot(const QString& answer, int slot, const QString& tail, QString box);
