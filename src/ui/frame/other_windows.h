#pragma once
// How the main window reaches the player and search windows: each made, hidden, on first use.
class PlayerWindow;
class SearchWindow;

class OtherWindows {
public:
    virtual ~OtherWindows() = default;

    virtual PlayerWindow& player() = 0;
    // Null while the player window was never made.
    virtual PlayerWindow* madePlayer() = 0;
    virtual SearchWindow& searchWindow() = 0;
    virtual SearchWindow* madeSearchWindow() = 0;

protected:
    OtherWindows() = default;
    OtherWindows(const OtherWindows&) = default;
    OtherWindows& operator=(const OtherWindows&) = default;
};
