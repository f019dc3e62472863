#pragma once
// The main window: the input box, the parse run with its watchdog, the quality slots, the
// address actions and the link buttons. It shows what a resolution run of the core yields; the
// other windows talk to it through a few named calls.
#include <array>
#include <optional>

#include <QColor>
#include <QWidget>

#include "core/site_config.h"
#include "ui/frame/main_window.h"
#include "ui/frame/window_drag.h"

struct EpisodeLists;
struct RunResult;

class AddressMenu;
class Label;
class ListBox;
class OtherWindows;
class PictureBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ResolutionRun;
class Resolver;
class TextBox;
class Timer;
class orlobutton;

class Form1 final : public QWidget, public MainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)
public:
    // `others` makes the player and search windows when they are first needed.
    Form1(const SiteConfig& config, OtherWindows& others, QWidget* parent = nullptr);
    ~Form1() override;

    // What the runs share: the fetcher (with its limits) and the script engine.
    Resolver& resolver() { return *mResolver; }
    // Whether a run has started and has not yet ended (or been overtaken).
    bool isResolving() const { return mRun != nullptr; }

    // Named calls of the other windows.
    const SiteConfig& config() const override { return mConfig; }
    QWidget* mainWidget() override { return this; }
    QString inputText() const override;
    void requestRun(const std::optional<QString>& address,
                    const std::optional<QString>& status) override;
    void cancelRequestedRun() override;
    int episodeCount() const override;
    int currentEpisode() const override;
    std::optional<QString> episodeAddress(int index) const override;
    void selectEpisode(int index) override;
    std::optional<int> checkedQuality() const override;
    bool offersQuality(int slot) const override;
    std::optional<int> bestOfferedQuality() const override;
    void playQuality(int slot) override;
    void showMain() override;
    void bringMainForward() override;

    // Replaces escapes of the form separator + four hex digits by their characters.
    static std::optional<QString> DeUnicode(const QString& strUnicode, const QString& sp);

    void Form_Load();
    void Form_Click();
    void Text1_Click();
    void Label1_Click();
    void Picture1_MouseDown(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void Picture1_MouseUp(int button, int shift, double x, double y);
    void Picture1_Click();
    void Command1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void orlobutton1_Click();
    void orlobutton2_Click();
    void orlobutton3_Click();
    void orlobutton4_Click();
    void orlobutton5_Click();
    void contactLink_Click();
    void orlobutton8_Click();
    void orlobutton9_Click();

    static const QString kHint;        // the input box's guidance text
    static const QString kSuccessText; // the status line of a run that found addresses
    static const QString kTitlePrefix; // before the title in Label1 and the player's list
    static const QColor kGuidanceGrey; // the input box's colour while it shows the guidance
    static const QColor kTypingBlue;   // and while the user types
    // The longest clipboard text a click into the input box pastes; no page address is longer.
    static constexpr qsizetype kMaxPastedAddress = 4096;

signals:
    // A run ended with its verdict in the status line (resolved: it found addresses); an
    // overtaken run ends without one.
    void resolutionEnded(bool resolved);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The menu beside the window's own behaviour reads the quality row, the title and the list.
    friend class AddressMenu;

    void runResolution();
    void preloadForInput();
    void preloadForAddresses(bool resolved);
    void filmNameSearch();
    // The quality slot of Option1(slot): Text3, Text4, Text5, Text7 or Text8.
    TextBox* slotBox(int slot) const;
    void resetForRun();
    void startRun();
    void showEpisodes(const EpisodeLists& lists);
    void showTitle(const QString& title);
    void showSlot(int slot, const QString& address);
    void endRun(const RunResult& result);
    void successDisplay(int slot);
    void failureOutcome();
    void hideQualityRow();
    // Empties the fetch buffer, the slots and the mark, and hides the address actions.
    void clearSlotsAndActions();
    // The chosen quality's address for a download, or nothing after telling the user why not.
    std::optional<QString> downloadAddress();
    // The chosen quality's slot, or nothing after telling the user to choose one.
    std::optional<int> chosenQuality();

    TextBox* Text1;
    TextBox* Text2;
    TextBox* Text3;
    TextBox* Text4;
    TextBox* Text5;
    TextBox* Text6;
    TextBox* Text7;
    TextBox* Text8;
    Label* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    std::array<QRadioButton*, 5> Option1;
    ListBox* List1;
    PictureBox* Picture1;
    PictureBox* Image1;
    PictureBox* Image2;
    PictureBox* Image3;
    QPushButton* Command1;
    orlobutton* orlobutton1;
    orlobutton* orlobutton2;
    orlobutton* orlobutton3;
    orlobutton* orlobutton4;
    orlobutton* orlobutton5;
    orlobutton* orlobutton6;
    orlobutton* orlobutton7;
    orlobutton* orlobutton8;
    orlobutton* orlobutton9;
    orlobutton* orlobutton10;
    Timer* Timer1;
    Timer* Timer2;

    qint16 mCounter = 0;

    SiteConfig mConfig;
    // Kept as the link buttons keep them, decoded on every click.
    QString mContactNumber64;
    QString mMovieHost64;
    OtherWindows& mOthers;
    Resolver* mResolver;
    // The run whose yields the controls show; a newer run overtakes it, and it is aborted.
    ResolutionRun* mRun = nullptr;

    // Moving the borderless window by its background.
    WindowDrag mDrag{this};
    bool mPressedOnBackground = false;
};
