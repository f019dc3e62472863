#pragma once
// What the main window asks of the search browser window: the site's results for a text, or a
// page of the site.
#include <QString>

class SearchWindow {
public:
    virtual ~SearchWindow() = default;

    // Shows the site's search results for `text`, at the size a search gives the window.
    virtual void search(const QString& text) = 0;
    // Shows `address`; a window not on the screen opens at its own size, centred on its owner.
    virtual void open(const QString& address) = 0;

protected:
    SearchWindow() = default;
    SearchWindow(const SearchWindow&) = default;
    SearchWindow& operator=(const SearchWindow&) = default;
};
