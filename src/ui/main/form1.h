#pragma once
// The main window: the input box, the parse run with its watchdog, the quality slots and the
// address actions. Its controls are its public surface; the other windows talk through them.
#include <array>
#include <memory>

#include <QWidget>

#include "platform/site_config.h"

class Form2;
class Formb;
class Inet;
class ListBox;
class PictureBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ScriptControl;
class TextBox;
class Timer;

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

    void Picture1_Click();
    void Command1_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    TextBox* Text1;
    TextBox* Text2;
    TextBox* Text3;
    TextBox* Text4;
    TextBox* Text5;
    TextBox* Text6;
    TextBox* Text7;
    TextBox* Text8;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    std::array<QRadioButton*, 5> Option1;
    ListBox* List1;
    PictureBox* Picture1;
    QPushButton* Command1;
    QPushButton* orlobutton3;
    QPushButton* orlobutton4;
    QPushButton* orlobutton5;
    Timer* Timer1;
    Timer* Timer2;
    Inet* Inet1;
    ScriptControl* ScriptControl1;

    qint16 mCounter = 0;

    static const QString kHint;        // the input box's guidance text
    static const QString kSuccessText; // the status line of a run that found addresses

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runResolution();
    void filmNameSearch();
    void resolveAddress(quint64 run);
    void queryPlayApi(quint64 run, const QString& videoId);
    void extractAddresses();
    void successDisplay(int slot);
    void failureOutcome();
    TextBox* slotBox(int slot) const;

    SiteConfig mConfig;
    std::unique_ptr<Formb> mFormb;
    std::unique_ptr<Form2> mForm2;
    // Each run takes a number; a run that finds a newer number after a fetch ends untouched.
    quint64 mRun = 0;
};
