#include "ui/windows.h"

#include "ui/browser/form2.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"

Windows::Windows(const SiteConfig& config) : mForm1(std::make_unique<Form1>(config, *this)) {}

Windows::~Windows() {
    // One at a time, so that nothing finds a window half gone.
    mForm2.reset();
    mFormb.reset();
    mForm1.reset();
}

Formb& Windows::formb() {
    if (!mFormb) {
        mFormb = std::make_unique<Formb>(*mForm1);
        QObject::connect(mForm1.get(), &Form1::resolutionEnded, mFormb.get(),
                         &Formb::mainResolutionEnded);
    }
    return *mFormb;
}

Form2& Windows::form2() {
    if (!mForm2)
        mForm2 = std::make_unique<Form2>(*mForm1);
    return *mForm2;
}

void Windows::handOver(const QString& address, const QString& activationToken) {
    // Qt's Wayland window takes the token from here when it asks to be activated.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    mForm1->bringMainForward();
    if (!address.isEmpty())
        mForm1->requestRun(address, std::nullopt);
}

PlayerWindow& Windows::player() {
    return formb();
}

PlayerWindow* Windows::madePlayer() {
    return mFormb.get();
}

SearchWindow& Windows::searchWindow() {
    return form2();
}

SearchWindow* Windows::madeSearchWindow() {
    return mForm2.get();
}
