#pragma once
// The three windows of a session: the main window from the start, the player and the search
// window made, hidden, when the main window first needs them. Each knows the others only by the
// calls it makes on them; this is the one place that knows all three.
#include <memory>

#include "core/site_config.h"
#include "ui/frame/other_windows.h"

class Form1;
class Form2;
class Formb;

class Windows final : public OtherWindows {
public:
    explicit Windows(const SiteConfig& config);
    ~Windows() override;
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    Form1& form1() { return *mForm1; }
    // What a later `tamsel [ADDRESS]` handed over: the main window comes to the front (with the
    // desktop's activation token, under Wayland) and resolves the address as at a first start.
    void handOver(const QString& address, const QString& activationToken);
    // Made, hidden, on first use.
    Formb& formb();
    Form2& form2();
    bool hasFormb() const { return mFormb != nullptr; }
    bool hasForm2() const { return mForm2 != nullptr; }

    PlayerWindow& player() override;
    PlayerWindow* madePlayer() override;
    SearchWindow& searchWindow() override;
    SearchWindow* madeSearchWindow() override;

private:
    // The main window goes last: the others hold on to it.
    std::unique_ptr<Form1> mForm1;
    std::unique_ptr<Formb> mFormb;
    std::unique_ptr<Form2> mForm2;
};
