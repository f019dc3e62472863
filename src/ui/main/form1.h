#pragma once
// The main window: the input box, the parse run with its watchdog, the quality slots, the
// address actions and the link buttons. Its controls are its public surface; the other windows
// talk to it through them.
#include <array>
#include <memory>

#include <QColor>
#include <QWidget>

#include "platform/site_config.h"
#include "ui/frame/window_drag.h"

class Form2;
class Formb;
class Inet;
class Label;
class ListBox;
class PictureBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ScriptControl;
class TextBox;
class Timer;
class orlobutton;

class Form1 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)
public:
    explicit Form1(const SiteConfig& config, QWidget* parent = nullptr);
    ~Form1() override;

    const SiteConfig& config() const { return mConfig; }

    // The other windows, made (hidden) on first use.
    Formb& formb();
    Form2& form2();
    bool hasFormb() const { return mFormb != nullptr; }
    bool hasForm2() const { return mForm2 != nullptr; }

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
    Inet* Inet1;
    ScriptControl* ScriptControl1;

    qint16 mCounter = 0;

    static const QString kHint;        // the input box's guidance text
    static const QString kSuccessText; // the status line of a run that found addresses
    static const QColor kGuidanceGrey; // the input box's colour while it shows the guidance
    static const QColor kTypingBlue;   // and while the user types
    // The longest clipboard text a click into the input box pastes; no page address is longer.
    static constexpr qsizetype kMaxPastedAddress = 4096;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runResolution();
    void filmNameSearch();
    void resolveAddress(quint64 run);
    void queryPlayApi(quint64 run, const QString& videoId);
    void extractAddresses();
    void successDisplay(int slot);
    void failureOutcome();
    TextBox* slotBox(int slot) const;
    void hideQualityRow();
    // Empties the fetch buffer, the slots and the mark, and hides the address actions.
    void clearSlotsAndActions();
    // The chosen quality's address for a download, or nothing after telling the user why not.
    std::optional<QString> downloadAddress();
    // The chosen quality's slot, or nothing after telling the user to choose one.
    std::optional<int> chosenQuality();

    SiteConfig mConfig;
    // Kept as the link buttons keep them, decoded on every click.
    QString mContactNumber64;
    QString mMovieHost64;
    std::unique_ptr<Formb> mFormb;
    std::unique_ptr<Form2> mForm2;
    // Each run takes a number; a run that finds a newer number after a fetch ends untouched.
    quint64 mRun = 0;

    // Moving the borderless window by its background.
    WindowDrag mDrag{this};
    bool mPressedOnBackground = false;
};
