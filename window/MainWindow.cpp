/*
 * Builds the calculator's window and keeps it in step with m_session, which holds the form's
 * state, the results and the notices. An edit goes from a control's signal to the session;
 * ShowResults then redraws what follows from it, and ShowForm also writes the entries back where
 * the session may have changed them. Calculate, the paste commands and a journal entry chosen
 * again take the same way, and the session calls back into the journal to keep or rename a
 * calculation. Copying, the details, the PDF and printing work from the calculation the session
 * has described. Relayout sets the window's height from the parts now shown.
 */
#include "MainWindow.h"
#include "Version.h"

#include "BoxEntry.h"
#include "CalculationSheet.h"
#include "Centring.h"
#include "ChoiceTexts.h"
#include "DecimalSeparator.h"
#include "DesignFont.h"
#include "DetailsDialog.h"
#include "ErrorDisplay.h"
#include "EstimateReport.h"
#include "FormTexts.h"
#include "JournalDialog.h"
#include "JournalTexts.h"
#include "LatinMnemonics.h"
#include "LayerPicture.h"
#include "PalletTexts.h"
#include "PrintModule.h"
#include "QtText.h"
#include "RadioGroup.h"
#include "SaveFolder.h"
#include "UpDown.h"
#include "WindowLayout.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace tarnel::window {

namespace {

// Result labels size themselves to their text, as the labels laid out at start do.
void ShowResult(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// The paste hint: centred on the working area of the screen nearest the active window.
class THintBox : public QMessageBox {
public:
    THintBox(const std::u16string& hint, QWidget* owner)
        : QMessageBox(QMessageBox::Information, QStringLiteral("Information"),
                      QString::fromStdU16String(hint), QMessageBox::Ok, owner) {
        setEscapeButton(QMessageBox::Ok);
        button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // also where Qt's texts are translated
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The base class handles the event first, so the centring below comes after what it does
        // to the box. With no active window the primary screen is used.
        QMessageBox::showEvent(event);
        const QWidget* active = QApplication::activeWindow();
        CentreOnScreen(*this, active != nullptr ? active->screen() : QGuiApplication::primaryScreen());
    }
};

// A picture of the resources, read as the PNG it is: a reader that finds the format by the content
// loads every image plugin first.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

// An empty decimalSeparator falls back to SystemDecimalSeparator. m_session's initialiser calls
// m_readDecimalSeparator, so that member must be declared before m_session: members are
// initialised in the order of their declaration, not of this list. The two lambdas only capture
// the window here; they look at m_journal when the session calls them.
MainWindow::MainWindow(std::function<char16_t()> decimalSeparator, std::unique_ptr<TJournal> journal,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_readDecimalSeparator(decimalSeparator ? std::move(decimalSeparator) : SystemDecimalSeparator),
      m_session(
          m_readDecimalSeparator(),
          [this](const tarnel::TBoxInput& input, const tarnel::TBoardResult& result, std::u16string_view name,
                 std::u16string_view notices) { return KeepInJournal(input, result, name, notices); },
          [this](const session::TKeptEntry& entry, std::u16string_view name) {
              return RenameInJournal(entry, name);
          }),
      m_journal(std::move(journal)) {
    setObjectName(QStringLiteral("FTarnel"));
    // The journal is opened by the first calculation or Ctrl+J, not at the start; an earlier
    // release's journal.csv is imported then, in the background, and said when it is done.
    if (m_journal != nullptr) {
        m_journal->OnNotice([this](const QString& notice) { ShowStatus(notice); });
    }
    setWindowTitle(ToQString(texts::Title));
    setFixedSize(form::ClientWidth, form::ClientHeight);
    setFont(form::DesignFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    // The order matters. The status bar's first text runs Relayout, which needs the client area,
    // the estimate line and the menu bar; the tab order and the connections need the controls and
    // actions; ShowForm comes last, as it enables actions and fills in what the session holds.
    CreateControls();
    CreateMenu();
    CreateStatusBar();
    SetTabOrder();
    ConnectCommands();
    ShowForm();
    // Its dialogs' mnemonics too; it goes with the window.
    QCoreApplication::instance()->installEventFilter(new TLatinMnemonics(this));
}

MainWindow::~MainWindow() {
    // The controls are taken down by QWidget's destructor, after this one: what they signal then
    // (an entry losing the focus rewrites the stack count) must not reach this part of the window.
    for (QObject* control : findChildren<QObject*>()) {
        disconnect(control, nullptr, this, nullptr);
    }
}

void MainWindow::CreateControls() {
    TMainWindowControls& c = m_controls;
    // The laid-out area, under the menu bar; the controls, then their places, texts and names
    // from the layout table.
    c.ClientArea = new QWidget(this);
    c.ClientArea->setObjectName(QStringLiteral("ClientArea"));
    c.ClientArea->setFixedSize(form::ClientWidth, form::ClientHeight);
    QWidget* const area = c.ClientArea;
    for (std::size_t k = 0; k < form::Captions.size(); ++k) {
        const form::TCaption& caption = form::Captions[k];
        auto* label = new QLabel(ToQString(caption.Text), area);
        label->setObjectName(QString::fromLatin1(caption.Name));
        if (caption.WrapWidth > 0) {
            label->setWordWrap(true);
            label->setGeometry(caption.Left, caption.Top, caption.WrapWidth,
                               label->heightForWidth(caption.WrapWidth));
        } else {
            label->move(caption.Left, caption.Top);
            label->adjustSize();
        }
        c.Captions[k] = label;
    }
    // After the captions, because each result takes the text of its caption as its accessible
    // description.
    for (std::size_t k = 0; k < form::Results.size(); ++k) {
        const form::TResultLabel& result = form::Results[k];
        auto* label = new QLabel(ToQString(result.StartText), area);
        label->setObjectName(QString::fromLatin1(result.Name));
        label->move(form::ResultLeft, result.Top);
        label->adjustSize();
        label->setAccessibleDescription(c.Caption(result.DescribedBy)->text());
        c.ResultValues[k] = label;
    }
    c.HeaderPicture = new QLabel(area);
    c.HeaderPicture->setAccessibleName(ToQString(texts::HeaderPicture));
    // The three dimension entries share this callback; its answer is false when the text is to be
    // pasted as typed, true when the window has dealt with it.
    const auto pasteBox = [this](const QString& text) {
        return PasteBoxIntoEntry(text);
    };
    c.LengthEntry = new TBoxEntry(pasteBox, area);
    c.WidthEntry = new TBoxEntry(pasteBox, area);
    c.HeightEntry = new TBoxEntry(pasteBox, area);
    c.NetMassEntry = new QLineEdit(area);
    c.StorageTermList = new QComboBox(area);
    // The index in the list is cast to and from TStorageTerm, so StorageTermTexts must keep the
    // order of that type's values.
    for (const std::u16string_view term : StorageTermTexts) {
        c.StorageTermList->addItem(ToQString(term));
    }
    c.StackCountEntry = new QLineEdit(area);
    c.StackCountSpin = new TUpDown(c.StackCountEntry, area);
    c.CalculateButton = new QPushButton(ToQString(texts::Calculate), area);
    c.CloseButton = new QPushButton(ToQString(texts::Close), area);
    c.BoardTypeGroup = new TRadioGroup(ToQString(texts::Quantity(texts::TQuantity::BoardType).Label),
                                       {ToQString(BoardTypeTexts[0]), ToQString(BoardTypeTexts[1])}, area);
    // Matched to form::Places by position. The assertion below checks only that the lengths agree,
    // so a control added or moved here needs its row in the table at the same index, or it gets
    // another control's name and place.
    QWidget* const placed[] = {c.HeaderPicture,   c.LengthEntry,     c.WidthEntry,      c.HeightEntry,
                               c.NetMassEntry,    c.StorageTermList, c.StackCountEntry, c.StackCountSpin,
                               c.CalculateButton, c.CloseButton,     c.BoardTypeGroup};
    static_assert(std::size(placed) == form::Places.size());
    for (std::size_t k = 0; k < form::Places.size(); ++k) {
        const form::TPlace& place = form::Places[k];
        placed[k]->setObjectName(QString::fromLatin1(place.Name));
        placed[k]->setGeometry(place.Left, place.Top, place.Width, place.Height);
        if (place.NamedBy != form::TCaptionId::None) {
            placed[k]->setAccessibleName(c.Caption(place.NamedBy)->text());
        }
    }
    // Beside the stack count, in the free space before the results.
    c.PalletButton = new QPushButton(ToQString(texts::ByPallet), area);
    // Not in the layout table: this button and the name entry get their names and places here, in
    // the client area's coordinates.
    c.PalletButton->setObjectName(QStringLiteral("PalletButton"));
    c.PalletButton->setCheckable(true);
    c.PalletButton->setGeometry(240, 224, 90, 21);
    c.PalletButton->setToolTip(QStringLiteral("Число ящиков в штабеле по поддону и высоте пакета"));
    // The box's name, right of the stack count, under the board type.
    c.NameCaption = new QLabel(ToQString(texts::NameCaption), area);
    c.NameCaption->setObjectName(QStringLiteral("NameCaption"));
    c.NameCaption->move(362, 208);
    c.NameCaption->adjustSize();
    c.NameEntry = new QLineEdit(area);
    c.NameEntry->setObjectName(QStringLiteral("NameEntry"));
    c.NameEntry->setGeometry(362, 224, 194, 21);
    c.NameEntry->setMaxLength(static_cast<int>(session::NameLengthLimit));
    c.NameEntry->setAccessibleName(c.NameCaption->text());
    c.NameEntry->setPlaceholderText(QStringLiteral("заказчик, артикул…"));
    c.NameEntry->setToolTip(
        QStringLiteral("Имя расчёта в журнале, в копии и на листе; его можно дать и после расчёта"));
    c.NameCaption->setBuddy(c.NameEntry);

    // A child of the window and not of the client area, since Relayout puts it below that area. It
    // stays hidden until ShowPallet has a line for it.
    c.EstimateLine = new QLabel(this);
    c.EstimateLine->setObjectName(QStringLiteral("EstimateLine"));
    c.EstimateLine->setWordWrap(true);
    c.EstimateLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c.EstimateLine->setContentsMargins(8, 0, 8, 2);
    c.EstimateLine->hide();
}

// Builds the group the first time it is opened; later calls return at once. Until then
// c.Pallet.Group is null, which the other methods take as the sign that there is no group to fill,
// show or place.
void MainWindow::BuildPalletGroup() {
    TMainWindowControls& c = m_controls;
    if (c.Pallet.Group != nullptr) {
        return;
    }
    c.Pallet = MakePalletPanel(this, form::ClientWidth);
    // What the session holds, before the edits are connected: showing it changes nothing.
    ShowPalletForm(TEntryWrite::Plain);
    ShowPallet();
    // Begins with the last control of SetTabOrder's chain, so that Tab goes on from the board type
    // into the group.
    QWidget* const order[] = {c.BoardTypeGroup->Item(1),
                              c.Pallet.Entry(session::TPalletEntry::BoardThickness),
                              c.Pallet.PalletList,
                              c.Pallet.Entry(session::TPalletEntry::PalletLength),
                              c.Pallet.Entry(session::TPalletEntry::PalletWidth),
                              c.Pallet.Entry(session::TPalletEntry::PalletHeight),
                              c.Pallet.Entry(session::TPalletEntry::LoadHeight),
                              c.Pallet.Entry(session::TPalletEntry::PalletsStacked),
                              c.Pallet.StackFromPallet};
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
    // k is captured by value and cast to TPalletEntry, so the position of an entry in Entries has
    // to equal its value in that type.
    for (std::size_t k = 0; k < session::PalletEntryCount; ++k) {
        connect(c.Pallet.Entries[k], &QLineEdit::textChanged, this, [this, k](const QString& text) {
            m_session.SetPalletEntry(static_cast<session::TPalletEntry>(k), text.toStdU16String());
            ShowResults();
        });
    }
    connect(c.Pallet.PalletList, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected, which as a std::size_t would be a huge number.
        // ShowForm, not ShowResults, writes the pallet entries again from the session after the
        // choice.
        if (index >= 0) {
            m_session.SetPalletChoice(static_cast<std::size_t>(index));
            ShowForm();
        }
    });
    connect(c.Pallet.StackFromPallet, &QCheckBox::toggled, this, [this](bool checked) {
        m_session.SetStackFromPallet(checked);
        ShowResults();
    });
}

void MainWindow::CreateStatusBar() {
    TMainWindowControls& c = m_controls;
    c.StatusBar = new QStatusBar(this);
    c.StatusBar->setObjectName(QStringLiteral("StatusBar"));
    c.StatusBar->setSizeGripEnabled(false);
    c.StatusText = new QLabel(c.StatusBar);
    c.StatusText->setObjectName(QStringLiteral("StatusText"));
    c.StatusText->setWordWrap(true);
    c.StatusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    c.StatusText->setAccessibleDescription(QStringLiteral("Замечания к расчёту"));
    c.StatusBar->addWidget(c.StatusText, 1);
    // Gives the window its first real layout too: ShowStatus calls Relayout, which does nothing as
    // long as StatusBar is null.
    ShowStatus(QString());
}

void MainWindow::ShowStatus(const QString& text) {
    TMainWindowControls& c = m_controls;
    c.StatusText->setText(text);
    // The text may now wrap to more or fewer lines, which changes the height of the status bar and
    // of the window.
    Relayout();
    // Screen readers hear the new notices as the label's new name.
    QAccessibleEvent changed(c.StatusText, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// Stacks the parts from the top, with y as the top edge of the next one: menu bar, client area,
// estimate line, pallet group, status bar. With a menu bar 20 high, a client area of 300, the two
// optional parts hidden and a status bar of 24, y stays at 320 and the window becomes 344 high.
void MainWindow::Relayout() {
    TMainWindowControls& c = m_controls;
    if (c.StatusBar == nullptr) {
        return;
    }
    const int top = c.MenuBar->sizeHint().height();
    c.MenuBar->setGeometry(0, 0, form::ClientWidth, top);
    c.ClientArea->move(0, top);
    int y = top + form::ClientHeight;
    // isHidden() and not !isVisible(): before the window is first shown its children are not
    // visible, yet those not hidden explicitly need their place already.
    if (!c.EstimateLine->isHidden()) {
        const int height = c.EstimateLine->heightForWidth(form::ClientWidth);
        c.EstimateLine->setGeometry(0, y, form::ClientWidth, height);
        y += height;
    }
    if (c.Pallet.Group != nullptr && !c.Pallet.Group->isHidden()) {
        const int height = c.Pallet.Group->sizeHint().height();
        c.Pallet.Group->setGeometry(0, y, form::ClientWidth, height);
        y += height;
    }
    // The status bar grows by the lines its text takes.
    const QMargins margins = c.StatusBar->contentsMargins();
    const int textWidth = form::ClientWidth - margins.left() - margins.right() - 8;
    // An empty text still gets the height of one line, so the window does not jump when a short
    // notice comes or goes.
    const int lines = std::max(c.StatusText->heightForWidth(textWidth), c.StatusText->fontMetrics().height());
    const int height = lines + margins.top() + margins.bottom() + 6;
    c.StatusBar->setGeometry(0, y, form::ClientWidth, height);
    // The size is fixed, so the user can't drag it, and it has to be set again whenever a part
    // appears, goes or changes its height.
    setFixedSize(form::ClientWidth, y + height);
}

void MainWindow::CreateMenu() {
    TMainWindowControls& c = m_controls;
    // Makes an action owned by the window. An empty key sequence, as for the two About actions,
    // leaves it without a shortcut. The context menu and the menu bar share these objects, so
    // enabling or disabling one takes effect in both.
    const auto action = [this](const char* name, const QString& text, const QKeySequence& keys) {
        auto* made = new QAction(text, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setShortcut(keys);
        addAction(made); // its keys work with no menu open
        return made;
    };
    c.PasteBoxAction = action("N1", QStringLiteral("&") + ToQString(texts::PasteBox),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    c.CopyResultsAction = action("CopyResultsAction", QStringLiteral("&") + ToQString(texts::CopyResults),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    c.DetailsAction = action("DetailsAction", QStringLiteral("&") + ToQString(texts::GradeReasoning) + u'…',
                             QKeySequence(Qt::CTRL | Qt::Key_I));
    c.SavePdfAction = action("SavePdfAction", QStringLiteral("&Сохранить расчёт в PDF…"),
                             QKeySequence(Qt::CTRL | Qt::Key_S));
    c.PrintAction = action("PrintAction", QStringLiteral("&Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    c.AboutAction = action("AboutAction", QStringLiteral("О п&рограмме"), QKeySequence());
    c.CalculateAction = action("CalculateAction", QStringLiteral("&Рассчитать"), QKeySequence(Qt::Key_F9));
    c.ExitAction = action("ExitAction", QStringLiteral("В&ыход"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    c.AboutQtAction = action("AboutQtAction", QStringLiteral("О &Qt"), QKeySequence());
    c.JournalAction =
        action("JournalAction", QStringLiteral("&") + ToQString(texts::JournalTitle) + QStringLiteral("…"),
               QKeySequence(Qt::CTRL | Qt::Key_J));
    // Without a journal the command stays disabled for the life of the window, as m_journal is set
    // in the constructor.
    c.JournalAction->setEnabled(m_journal != nullptr);

    // The context menu as it was; the menu bar holds the same actions.
    c.ContextMenu = new QMenu(this);
    c.ContextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    c.ContextMenu->addActions(
        {c.PasteBoxAction, c.CopyResultsAction, c.DetailsAction, c.SavePdfAction, c.PrintAction});
    c.ContextMenu->addSeparator();
    c.ContextMenu->addAction(c.AboutAction);

    c.MenuBar = new QMenuBar(this);
    c.MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // A nullptr among the actions stands for a separator at that place.
    const auto menu = [&c](const QString& title, const char* name, std::initializer_list<QAction*> actions) {
        QMenu* made = c.MenuBar->addMenu(title);
        made->setObjectName(QString::fromLatin1(name));
        for (QAction* item : actions) {
            if (item == nullptr) {
                made->addSeparator();
            } else {
                made->addAction(item);
            }
        }
        return made;
    };
    menu(QStringLiteral("&Файл"), "FileMenu",
         {c.SavePdfAction, c.PrintAction, nullptr, c.JournalAction, nullptr, c.ExitAction});
    menu(QStringLiteral("&Правка"), "EditMenu", {c.PasteBoxAction, c.CopyResultsAction});
    menu(QStringLiteral("&Расчёт"), "CalculationMenu", {c.CalculateAction, c.DetailsAction});
    menu(QStringLiteral("&Справка"), "HelpMenu", {c.AboutAction, c.AboutQtAction});
}

void MainWindow::SetTabOrder() {
    // Tab cycles through the entries, the buttons and then the checked board type.
    const TMainWindowControls& c = m_controls;
    QWidget* const order[] = {c.LengthEntry,
                              c.WidthEntry,
                              c.HeightEntry,
                              c.NetMassEntry,
                              c.StorageTermList,
                              c.StackCountEntry,
                              c.PalletButton,
                              c.NameEntry,
                              c.CalculateButton,
                              c.CloseButton,
                              c.BoardTypeGroup->Item(0),
                              c.BoardTypeGroup->Item(1)};
    // Each call places one widget after the one before it, so the pairs have to be linked from
    // first to last: twelve widgets make eleven calls.
    for (std::size_t k = 1; k < std::size(order); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
}

// Ties the controls to the session. Handlers whose change concerns just the results call
// ShowResults; those after which the session may hold another text than the entry call ShowForm.
// The writes ShowForm makes come back through these same signals, carrying values the session
// already has.
void MainWindow::ConnectCommands() {
    const TMainWindowControls& c = m_controls;
    connect(c.CalculateButton, &QPushButton::clicked, this, &MainWindow::Calculate);
    connect(c.CloseButton, &QPushButton::clicked, this, &MainWindow::close);
    connect(c.PasteBoxAction, &QAction::triggered, this, &MainWindow::PasteBoxFromClipboard);
    connect(c.CopyResultsAction, &QAction::triggered, this, &MainWindow::CopyResults);
    connect(c.DetailsAction, &QAction::triggered, this, &MainWindow::ShowDetails);
    connect(c.SavePdfAction, &QAction::triggered, this, &MainWindow::SaveSheet);
    connect(c.PrintAction, &QAction::triggered, this, &MainWindow::PrintSheet);
    connect(c.AboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(c.JournalAction, &QAction::triggered, this, &MainWindow::ShowJournal);
    connect(c.CalculateAction, &QAction::triggered, this, &MainWindow::Calculate);
    connect(c.ExitAction, &QAction::triggered, this, &MainWindow::close);
    connect(c.AboutQtAction, &QAction::triggered, this,
            [this] { QMessageBox::aboutQt(this, QStringLiteral("О Qt")); });
    // Every edit goes to the session, which says whether the results shown are still current.
    const std::pair<QLineEdit*, session::TEntry> entries[] = {{c.LengthEntry, session::TEntry::Length},
                                                              {c.WidthEntry, session::TEntry::Width},
                                                              {c.HeightEntry, session::TEntry::Height},
                                                              {c.NetMassEntry, session::TEntry::NetMass}};
    // The init-capture gives each lambda its own copy of id; the loop's variables are gone by the
    // time a signal arrives.
    for (const auto& [entry, id] : entries) {
        connect(entry, &QLineEdit::textChanged, this, [this, id = id](const QString& text) {
            m_session.SetEntry(id, text.toStdU16String());
            ShowResults();
        });
    }
    connect(c.StorageTermList, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_session.SetStorageTerm(static_cast<tarnel::TStorageTerm>(index));
        ShowResults();
    });
    for (const int item : {0, 1}) {
        connect(c.BoardTypeGroup->Item(item), &QRadioButton::toggled, this, [this, item](bool checked) {
            // Switching the board type toggles both buttons, one off and one on. Passing on just
            // the checked one makes it a single change for the session.
            if (checked) {
                m_session.SetBoardType(static_cast<tarnel::TBoardType>(item));
                ShowResults();
            }
        });
    }
    // The count is passed on as raw text while it is typed, and the entry isn't written back:
    // ShowForm here could replace a half-typed number under the cursor. That waits until editing
    // ends, below.
    connect(c.StackCountEntry, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_session.SetStackCountText(text.toStdU16String());
        ShowResults();
    });
    // A name names the calculation shown without making it out of date; its entry is renamed once
    // the edit ends, not at every key.
    connect(c.NameEntry, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_session.SetName(text.toStdU16String());
        ShowResults();
    });
    connect(c.NameEntry, &QLineEdit::editingFinished, this, [this] {
        m_session.FinishNameEdit();
        ShowResults();
    });
    // Like a spin box: text that is not a valid count is put back when editing ends.
    connect(c.StackCountEntry, &QLineEdit::editingFinished, this, [this] {
        m_session.FinishStackCountEdit();
        ShowForm();
    });
    // A step or a position set on the spin control goes to the session first, and the entry then
    // shows the count the session holds.
    connect(c.StackCountSpin, &TUpDown::Stepped, this, [this](int steps) {
        m_session.StepStackCount(steps);
        ShowForm();
    });
    connect(c.StackCountSpin, &TUpDown::PositionSet, this, [this](int position) {
        m_session.SetStackCount(position);
        ShowForm();
    });
    // The pallet group: opened beside the stack count, its edits to the session as the others.
    connect(c.PalletButton, &QPushButton::toggled, this, [this](bool open) {
        // Closing needs no build: the button starts unchecked, so it can't be switched off before
        // it has been switched on, and by then the group exists.
        if (open) {
            BuildPalletGroup();
        }
        m_controls.Pallet.Group->setVisible(open);
        Relayout();
    });
    // Calculate from anywhere in the window (F9 is the menu's); Enter alone still does nothing.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Key_Return is the main key and Key_Enter the one on the keypad; Qt tells them apart, so
        // each needs a shortcut.
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &MainWindow::Calculate);
    }
}

void MainWindow::ShowEntryText(QLineEdit* entry, const std::u16string& text, TEntryWrite write) {
    const QString shown = QString::fromStdU16String(text);
    // An equal text is left alone. This keeps the cursor and the undo history of an entry that
    // needs no change, and it ends the round trip from textChanged through the session back to
    // this entry.
    if (entry->text() == shown) {
        return;
    }
    if (write == TEntryWrite::Undoable) {
        // setText would clear the entry's undo history; a replacement typed over all is one step.
        entry->selectAll();
        entry->insert(shown);
    } else {
        entry->setText(shown);
    }
}

// Writes the session's whole form into the controls, then the results. The entries are taken in
// the order of session::TEntry. With TEntryWrite::Undoable the user can take a replaced text back
// in its entry; with Plain an entry that changes loses its undo history.
void MainWindow::ShowForm(TEntryWrite write) {
    const TMainWindowControls& c = m_controls;
    const session::TFormState& form = m_session.Form();
    QLineEdit* const entries[] = {c.LengthEntry, c.WidthEntry, c.HeightEntry, c.NetMassEntry};
    for (std::size_t k = 0; k < session::EntryCount; ++k) {
        ShowEntryText(entries[k], form.Entries[k], write);
    }
    c.StorageTermList->setCurrentIndex(static_cast<int>(form.StorageTerm));
    ShowEntryText(c.StackCountEntry, form.StackCount.Text(), write);
    c.BoardTypeGroup->SetItemIndex(static_cast<int>(form.BoardType));
    ShowEntryText(c.NameEntry, m_session.Name(), write);
    ShowPalletForm(write);
    ShowResults();
}

// Does nothing before the group is built. Nothing is lost by that, since BuildPalletGroup calls
// this method as soon as the panel is made.
void MainWindow::ShowPalletForm(TEntryWrite write) {
    const TMainWindowControls& c = m_controls;
    if (c.Pallet.Group == nullptr) {
        return;
    }
    const session::TPalletForm& form = m_session.Form().Pallet;
    for (std::size_t k = 0; k < session::PalletEntryCount; ++k) {
        ShowEntryText(c.Pallet.Entries[k], form.Entries[k], write);
    }
    c.Pallet.PalletList->setCurrentIndex(static_cast<int>(form.Choice));
}

// Redraws what depends on the session but isn't typed by the user: the results, the estimate, the
// notices and which commands are available. It runs at each key typed in an entry, so texts that
// have not changed are skipped.
void MainWindow::ShowResults() {
    const TMainWindowControls& c = m_controls;
    const std::array<std::u16string, 6> texts = m_session.ResultTexts();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const QString text = QString::fromStdU16String(texts[k]);
        if (c.ResultValues[k]->text() != text) {
            ShowResult(c.ResultValues[k], text);
        }
        c.ResultValues[k]->setEnabled(!m_session.OutOfDate()); // the disabled colour; the texts stay
    }
    ShowPallet();
    const QString status = QString::fromStdU16String(m_session.Status());
    // Compared first because ShowStatus lays the window out again and tells screen readers of a
    // new text; the same notices would otherwise be announced at each key. A notice put here by
    // the journal lasts until the next call, when the session's own status replaces it.
    if (c.StatusText->text() != status) {
        ShowStatus(status);
    }
    // These commands need a described calculation. Their methods test for it again, so calling one
    // directly without a calculation does nothing.
    const bool described = m_session.HasDescribed();
    for (QAction* action : {c.CopyResultsAction, c.DetailsAction, c.SavePdfAction, c.PrintAction}) {
        action->setEnabled(described);
    }
}

void MainWindow::ShowPallet() {
    const TMainWindowControls& c = m_controls;
    const TBoxEstimate* estimate = m_session.Estimate();
    const QString line =
        estimate != nullptr ? ToQString(report::EstimateLine(*estimate, DecimalSeparator())) : QString();
    // Worked out before the label is touched, as it compares the old state with the new. The
    // second test is true when the line is hidden though there is text, or shown though there is
    // none. A repeated empty line gives neither, and the layout is left alone.
    const bool relayout = c.EstimateLine->text() != line || c.EstimateLine->isHidden() == !line.isEmpty();
    c.EstimateLine->setText(line);
    c.EstimateLine->setVisible(!line.isEmpty());
    c.EstimateLine->setEnabled(!m_session.OutOfDate());
    if (c.Pallet.Group != nullptr) {
        // If this changes the box, toggled brings the control back here through ShowResults. By
        // then the box already has its new state, so the inner call sets nothing and the nesting
        // ends.
        c.Pallet.StackFromPallet->setChecked(
            m_session.Form().Pallet.StackFromPallet); // a count typed clears it
        // The hint shows the default thickness for the board type now chosen, so it has to be
        // renewed whenever that type changes, not just when the group is built.
        c.Pallet.Entry(session::TPalletEntry::BoardThickness)
            ->setPlaceholderText(
                FormatNumber(DefaultBoardThickness(m_session.Form().BoardType), DecimalSeparator()));
        // A null estimate is passed on as it is: the view then shows an empty layer, and the
        // counts beside it are cleared.
        c.Pallet.Layer->Show(estimate);
        c.Pallet.LayerCounts->setText(estimate != nullptr ? ToQString(report::PalletCountsLine(*estimate))
                                                          : QString());
    }
    if (relayout) {
        Relayout();
    }
}

void MainWindow::Calculate() {
    // Plain, as the user typed these texts: entries that already agree with the session are
    // skipped by ShowEntryText and keep their undo history.
    ShowCalculated(m_session.Calculate(), TEntryWrite::Plain);
}

// Shows the outcome of a calculation, new or from the journal. The form is brought up to date
// before a message appears, so that the window behind it matches the session. At most one message
// is shown: a wrong entry comes before a wrong pallet entry, and that before a general fault.
void MainWindow::ShowCalculated(const session::TCalculateOutcome& outcome, TEntryWrite write) {
    ShowForm(write);
    if (outcome.EntryError) {
        ShowError(QString::fromStdU16String(outcome.EntryError->Line) + u'\n' +
                  QString::fromStdString(outcome.EntryError->Message));
        // Back to the entry that was not a number, ready to be typed over.
        const TMainWindowControls& c = m_controls;
        QLineEdit* const entries[] = {c.LengthEntry, c.WidthEntry, c.HeightEntry, c.NetMassEntry};
        // The entry's value in session::TEntry serves as the index, so this array has to keep the
        // order length, width, height, net mass.
        QLineEdit* entry = entries[static_cast<std::size_t>(outcome.EntryError->Entry)];
        activateWindow();
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
    } else if (outcome.PalletError) {
        // The group opened at the entry it did not take.
        TMainWindowControls& c = m_controls;
        // Has to come before c.Pallet.Entry() below: checking the button fires toggled, whose
        // handler builds the group if it has never been opened. If the button is already checked
        // nothing fires, but then the group is there.
        c.PalletButton->setChecked(true);
        ShowError(QString::fromStdU16String(outcome.PalletError->Line) + u'\n' +
                  QString::fromStdString(outcome.PalletError->Message));
        QLineEdit* entry = c.Pallet.Entry(outcome.PalletError->Entry);
        activateWindow();
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
    } else if (!outcome.Fault.empty()) {
        ShowError(QString::fromStdU16String(outcome.FaultLine) + u'\n' +
                  QString::fromStdString(outcome.Fault));
    }
}

// Called by the session to store a calculation. The result has three forms: empty when there is no
// journal, an error text when the entry could not be appended, or the id and generation under
// which it was kept, which a later rename needs.
session::TKeepOutcome MainWindow::KeepInJournal(const tarnel::TBoxInput& input,
                                                const tarnel::TBoardResult& result, std::u16string_view name,
                                                std::u16string_view notices) {
    if (m_journal == nullptr) {
        return {};
    }
    // In UTC, shown in the local time of whoever reads it.
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // The journal's strings are UTF-8, so the session's UTF-16 name and notices go through
    // QString. ShowKept converts the name back.
    const QString failure = m_journal->Append(tarnel::journal::MakeJournalEntry(
        input, result, time.toStdString(), ToQString(name).toStdString(), ToQString(notices).toStdString()));
    if (!failure.isEmpty()) {
        return {std::nullopt, failure.toStdU16String()};
    }
    // Read only after Append has reported no failure, and at once, since LastAppended() speaks of
    // the latest entry.
    const tarnel::journal::TJournalStore& store = *m_journal->Store();
    return {session::TKeptEntry{store.LastAppended(), store.Generation()}, std::nullopt};
}

// Called by the session when a kept calculation gets another name. Nothing returned means no error
// to report, which covers both a successful rename and a window without a journal.
std::optional<std::u16string> MainWindow::RenameInJournal(const session::TKeptEntry& entry,
                                                          std::u16string_view name) {
    if (m_journal == nullptr) {
        return std::nullopt;
    }
    // Passes the generation noted when the entry was kept along with its id, so the journal is
    // told which store the id belongs to.
    const QString failure = m_journal->Rename(entry.Id, entry.Journal, ToQString(name));
    if (failure.isEmpty()) {
        return std::nullopt;
    }
    return failure.toStdU16String();
}

void MainWindow::PasteBoxFromClipboard() {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // No clipboard data at all is an error of its own. A clipboard that holds something other than
    // text is not: it goes to the session as an empty text, and the session decides what to
    // answer.
    if (clipboard == nullptr) {
        ShowError(ToQString(texts::ClipboardUnavailable) +
                  QStringLiteral("\nCannot open clipboard: the system clipboard is not available"));
        return;
    }
    const QString text = clipboard->hasText() ? clipboard->text() : QString();
    // All the boxes change, or none.
    const session::TPasteOutcome outcome =
        m_session.Paste(text.toStdU16String(), session::TPasteTarget::Form);
    switch (outcome.Kind) {
    // For the menu command both outcomes are shown in the form. PasteBoxIntoEntry differs here:
    // there AsTyped is handed back to the entry. The undoable write lets the user take the paste
    // back in each entry changed.
    case session::TPasteKind::Fill:
    case session::TPasteKind::AsTyped:
        ShowForm(TEntryWrite::Undoable);
        return;
    case session::TPasteKind::Hint:
        THintBox(outcome.Message, QApplication::activeWindow()).exec();
        return;
    case session::TPasteKind::Error:
        ShowError(ToQString(outcome.Line) + u'\n' + ToQString(outcome.Message));
        return;
    }
}

// Offers a text pasted into a dimension entry to the session first. False means that nothing was
// done and the text may be pasted as ordinary text; true means that it is settled, be it by
// filling the form or by a message, and must not be inserted as well.
bool MainWindow::PasteBoxIntoEntry(const QString& text) {
    const session::TPasteOutcome outcome =
        m_session.Paste(text.toStdU16String(), session::TPasteTarget::DimensionEntry);
    switch (outcome.Kind) {
    case session::TPasteKind::AsTyped:
        return false;
    case session::TPasteKind::Fill:
        ShowForm(TEntryWrite::Undoable);
        return true;
    case session::TPasteKind::Hint:
        THintBox(outcome.Message, QApplication::activeWindow()).exec();
        return true;
    case session::TPasteKind::Error:
        ShowError(ToQString(outcome.Line) + u'\n' + ToQString(outcome.Message));
        return true;
    }
    return false;
}

void MainWindow::CopyResults() {
    if (!m_session.HasDescribed()) {
        return;
    }
    // The items are made once and written twice, as plain text and as HTML, so the program pasted
    // into can take the form it supports and both hold the same values.
    const report::TLabelledValues items = CalculationItems(DescribedCalculation(), DecimalSeparator()).All();
    auto* copied = new QMimeData;
    copied->setText(ToQString(report::ItemsAsText(items)));
    copied->setHtml(ToQString(report::ItemsAsHtml(items)));
    // The clipboard takes ownership of the data, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(copied);
}

void MainWindow::ShowDetails() {
    if (!m_session.HasDescribed()) {
        return;
    }
    // Made on first use and kept with the window as its parent. Show() gives it the current
    // calculation and separator each time, so the same dialog can serve again.
    if (m_details == nullptr) {
        m_details = new TDetailsDialog(this);
    }
    m_details->Show(DescribedCalculation(), DecimalSeparator());
}

void MainWindow::SaveSheet() {
    if (!m_session.HasDescribed()) {
        return;
    }
    const QString key = QStringLiteral("sheets/folder");
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить расчёт в PDF"),
        QDir(SaveFolder(key)).filePath(SheetFileName(DescribedCalculation(), DecimalSeparator())),
        QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled. The folder is remembered only once the sheet
    // has been written, so a failed save doesn't change where the next one starts.
    if (!path.isEmpty() && SaveSheetTo(path)) {
        RememberSaveFolder(key, path);
    }
}

// Writes the sheet without asking for a path and tells whether it was written; a failure has
// already been shown to the user when false comes back. The sheet is given today's date, also for
// a calculation reopened from the journal.
bool MainWindow::SaveSheetTo(const QString& path) {
    if (!m_session.HasDescribed()) {
        return false;
    }
    const std::unique_ptr<QTextDocument> sheet =
        CalculationSheet(DescribedCalculation(), DecimalSeparator(), QDate::currentDate());
    const QString failure = SaveSheetAsPdf(*sheet, path);
    if (!failure.isEmpty()) {
        ShowError(
            ToQString(texts::FileNotSaved(Utf16View(QDir::toNativeSeparators(path)), Utf16View(failure))));
        return false;
    }
    return true;
}

void MainWindow::PrintSheet() {
    if (!m_session.HasDescribed()) {
        return;
    }
    const std::unique_ptr<QTextDocument> sheet =
        CalculationSheet(DescribedCalculation(), DecimalSeparator(), QDate::currentDate());
    const QString failure = PrintWithDialog(*sheet, this);
    // An empty string means there is nothing to report.
    if (!failure.isEmpty()) {
        ShowError(failure);
    }
}

void MainWindow::ShowAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"),
                    QStringLiteral("<b>tarnel %1</b><br>Расчёт гофрокартона по ГОСТ 9142-90 «Ящики из "
                                   "гофрированного картона. Общие технические условия».")
                        .arg(QStringLiteral(TARNEL_VERSION)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    // A copy, so the large picture added to it does not become part of the window's own icon. It
    // is needed on scaled screens: 48 points at a scale of 2 take 96 pixels, more than the 64 of
    // the largest picture in the window's icon.
    QIcon icon = windowIcon();
    icon.addPixmap(QPixmap::fromImage(ReadPng(QStringLiteral(":/icons/tarnel-256.png"))));
    box.setIconPixmap(icon.pixmap(48, 48));
    box.setInformativeText(
        QStringLiteral(
            "По внутренним размерам ящика, массе нетто, сроку хранения, числу ящиков в штабеле и типу "
            "картона программа рассчитывает усилие сопротивления сжатию, массу груза в штабеле, "
            "требуемые сопротивления торцевому сжатию, продавливанию и разрыву по линии рилевки и "
            "марку гофрокартона.\n\n%1\n\nЛицензия: программа не свободная, все права защищены. Её описание "
            "для "
            "каталогов приложений передано в общественное достояние (CC0 1.0).")
            .arg(ToQString(tarnel::GradeSelectionRule)));
    if (const QString home = QStringLiteral(TARNEL_HOMEPAGE); !home.isEmpty()) {
        box.setInformativeText(box.informativeText() + QStringLiteral("\nСайт проекта: ") + home);
    }
    box.exec();
}

void MainWindow::ShowJournal() {
    if (m_journal == nullptr) {
        return;
    }
    // Opened before the dialog is made, so a journal that can't be opened gives a message and
    // leaves an earlier dialog as it was.
    if (const QString failure = m_journal->Open(); !failure.isEmpty()) {
        ShowError(ToQString(texts::JournalNotOpenedMessage(Utf16View(failure))));
        return;
    }
    // Made anew each time, so that it writes numbers with the decimal separator of the moment.
    delete m_journalDialog;
    m_journalDialog = new TJournalDialog(
        *m_journal, DecimalSeparator(),
        [this](const tarnel::journal::TStoredEntry& kept, std::int64_t generation) {
            ShowKept(kept, generation);
        },
        this);
    m_journalDialog->Show();
}

// Puts an entry chosen in the journal back into the form and shows it as a calculation. An entry
// from which no input can be made changes nothing. Its id and generation go to the session, so a
// name edited afterwards can be written to that same entry; the undoable write lets the user
// return to the texts the entries had before.
void MainWindow::ShowKept(const tarnel::journal::TStoredEntry& kept, std::int64_t generation) {
    const std::optional<tarnel::TBoxInput> input = tarnel::journal::JournalInput(kept.Entry);
    if (!input) {
        return;
    }
    ShowCalculated(m_session.ShowKept(*input, QString::fromStdString(kept.Entry.Name()).toStdU16String(),
                                      session::TKeptEntry{kept.Id, generation}),
                   TEntryWrite::Undoable);
}

void MainWindow::ShowHeaderPicture() {
    // Drawn at the size shown, and at twice it for screens scaled by 2 or more, so that the stretch
    // to the picture's box changes nothing unless the scale is unusual.
    const qreal scale = m_controls.HeaderPicture->devicePixelRatioF();
    // There are two pictures to choose from: a scale of 1.5 takes the single one and a scale of
    // 2.5 the double one, and Qt stretches either to the screen.
    const bool twice = scale >= 2;
    QImage picture =
        ReadPng(twice ? QStringLiteral(":/images/header@2x.png") : QStringLiteral(":/images/header.png"));
    // In the picture's own pixels: a label of 100 by 40 needs 200 by 80 for the double picture. A
    // picture of another size is fitted to this, and the pixel ratio set below makes it cover the
    // label exactly, neither half nor twice its size.
    const QSize pixels = m_controls.HeaderPicture->size() * (twice ? 2 : 1);
    if (picture.size() != pixels) {
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(twice ? 2 : 1);
    // Kept in its shades of grey, a quarter of the pixels' size in the screen's colours.
    m_controls.HeaderPicture->setPixmap(QPixmap::fromImage(picture, Qt::NoFormatConversion));
}

void MainWindow::ShowWindowIcon() {
    // The sizes title bars and task bars take; the large one only where it is shown (About).
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(ReadPng(QStringLiteral(":/icons/tarnel-%1.png").arg(size))));
    }
    setWindowIcon(icon);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // The separator is read again through the function given at construction. ShowResults is
        // enough after that: results, estimate and the thickness hint are rewritten, while what
        // the user typed in the entries stays.
        m_session.SetDecimalSeparator(m_readDecimalSeparator());
        ShowResults();
    }
    QWidget::changeEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once and the menu lives on in the event loop. ContextMenu belongs to the
    // window and is used again each time.
    m_controls.ContextMenu->popup(event->globalPos());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window can be closed without the entry losing the focus, in which case editingFinished
    // has not yet told the session that the name is complete.
    m_session.FinishNameEdit(); // a name typed last, still in its entry
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    // A window gets a show event each time it is shown again, too. The flag keeps the centring and
    // the loading of the pictures to the first one, so a window the user has moved stays where it
    // is.
    if (!m_placed) {
        m_placed = true;
        // Decoding the pictures can wait until the window is on screen.
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop, once the show event has been handled; the header picture
            // is chosen by the pixel ratio its label has at that moment.
            ShowHeaderPicture();
            ShowWindowIcon();
        });
        CentreOnScreen(*this, screen());
    }
    QWidget::showEvent(event);
}

} // namespace tarnel::window

#include "moc_MainWindow.cpp"
