/*
 * Builds a fixed-size window for a board calculation and runs its commands. The constructor makes
 * the controls, places them from the layout table, connects the actions and fills in starting
 * inputs. Calculate reads the controls into one input, shows the results and, when a grade came
 * out, stores a record through SetLastCalculation. Copying, details, PDF and printing work from
 * that record, not from the entries, so later edits do not reach them. Numbers are read and
 * written with one cached decimal separator.
 */
#include "window/UTarnel.h"

#include "common/Messages.h"
#include "engine/CalculateBoard.h"
#include "engine/ExplainBoard.h"
#include "numtext/DimensionReader.h"
#include "numtext/NumberText.h"
#include "window/BoxEntry.h"
#include "window/CalculationSheet.h"
#include "window/Centring.h"
#include "window/DecimalSeparator.h"
#include "window/DetailsDialog.h"
#include "window/ErrorDisplay.h"
#include "window/PrintModule.h"
#include "window/QtText.h"
#include "window/RadioGroup.h"
#include "window/UpDown.h"
#include "window/WindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

#include <stdexcept>

namespace tarnel::window {

namespace {

// Result labels size themselves to their text, as the labels laid out at start do.
void ShowResult(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// Runs a command; whatever it throws goes to the application's error display.
template <typename Command> void Guarded(Command command) {
    try {
        // Qt does not support exceptions passing through its event loop, which calls the slots, so
        // they have to stop here. Only types derived from std::exception are caught.
        command();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

const QString kPasteHint =
    QStringLiteral("Для вставки размеров ящика в буфере должен быть текст формата: длина х ширина х высота");

// The paste hint: centred on the working area of the screen nearest the active window.
class THintBox : public QMessageBox {
public:
    explicit THintBox(QWidget* owner)
        : QMessageBox(QMessageBox::Information, QStringLiteral("Information"), kPasteHint, QMessageBox::Ok,
                      owner) {
        setEscapeButton(QMessageBox::Ok);
        button(QMessageBox::Ok)->setText(QStringLiteral("OK")); // also where Qt's texts are translated
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The base class may position the dialog itself, so centring comes after it and has the
        // last word. When no window of the application is active, the primary screen is used.
        QMessageBox::showEvent(event);
        const QWidget* active = QApplication::activeWindow();
        CentreOnScreen(*this, active != nullptr ? active->screen() : QGuiApplication::primaryScreen());
    }
};

} // namespace

// The second separator member is initialised by calling the first, so the function must be
// declared ahead of the value in the class. An empty function is replaced by
// SystemDecimalSeparator, so later calls need no test. The order of the body matters too: captions
// before the lookups by name, actions before SetLastCalculation, and FormCreate after the controls
// it fills.
TFTarnel::TFTarnel(std::function<char16_t()> decimalSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_readDecimalSeparator(decimalSeparator ? std::move(decimalSeparator) : SystemDecimalSeparator),
      m_decimalSeparator(m_readDecimalSeparator()) {
    setObjectName(QStringLiteral("FTarnel"));
    setWindowTitle(ToQString(texts::Title));
    setFixedSize(form::ClientWidth, form::ClientHeight);
    QIcon icon;
    // One image per size, so that a small icon is not scaled down from the largest.
    for (const int size : {16, 24, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/icons/tarnel-%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
    // The layout is measured in MS Sans Serif 8 pt; Liberation Sans has the same widths where it is
    // missing. Only an installed family is requested, since a missing one sends Qt searching all fonts.
    const QString designFamily = QStringLiteral("MS Sans Serif");
    QFont font(QFontDatabase::hasFamily(designFamily) ? designFamily : QStringLiteral("Liberation Sans"));
    // 8 pt at 96 dots per inch is 8 * 96 / 72 = 10.67, rounded to 11. Setting pixels keeps the
    // text in step with the layout table, whose places are in pixels as well.
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    // The controls, then their places, texts and names from the layout table.
    for (const form::TCaption& caption : form::Captions) {
        auto* label = new QLabel(ToQString(caption.Text), this);
        label->setObjectName(QString::fromLatin1(caption.Name));
        label->move(caption.Left, caption.Top);
        label->adjustSize();
    }
    for (const form::TResultLabel& result : form::Results) {
        auto* label = new QLabel(ToQString(result.StartText), this);
        label->setObjectName(QString::fromLatin1(result.Name));
        label->move(form::ResultLeft, result.Top);
        label->adjustSize();
        // The describing caption must already exist under its object name, so the caption loop has
        // to run before this one.
        label->setAccessibleDescription(Child<QLabel>(result.DescribedBy)->text());
    }
    Image1 = new QLabel(this);
    // Set directly because the picture has no text of its own; the placement loop below replaces
    // it only if the table gives the picture a NamedBy caption.
    Image1->setAccessibleName(ToQString(texts::HeaderPicture));
    // Only the three dimension entries get this callback. Edit4 and Edit5 are plain line edits, so
    // a whole box pasted there is not spread over the dimensions.
    const auto pasteBox = [this](const QString& text) {
        return PasteBoxIntoEntry(text);
    };
    Edit1 = new TBoxEntry(pasteBox, this);
    Edit2 = new TBoxEntry(pasteBox, this);
    Edit3 = new TBoxEntry(pasteBox, this);
    Edit4 = new QLineEdit(this);
    ComboBox1 = new QComboBox(this);
    // The position in the list becomes the TStorageTerm in Calculate, so these texts must stay in
    // the order of the enumerators.
    for (const std::u16string_view term : StorageTermTexts) {
        ComboBox1->addItem(ToQString(term));
    }
    Edit5 = new QLineEdit(this);
    UpDown1 = new TUpDown(Edit5, 0, 100, this);
    Button1 = new QPushButton(ToQString(texts::Calculate), this);
    Button2 = new QPushButton(ToQString(texts::Close), this);
    RadioGroup1 = new TRadioGroup(ToQString(texts::BoardType),
                                  {ToQString(BoardTypeTexts[0]), ToQString(BoardTypeTexts[1])}, this);
    // One item has to be checked from the start: ItemIndex gives -1 while none is, and Calculate
    // casts that index to a TBoardType. The two texts must therefore follow the enumerators'
    // order.
    RadioGroup1->SetItemIndex(0);
    // Paired with form::Places by position. The assertion below catches a different count but not
    // a different order: two swapped entries would compile and take each other's place and name.
    QWidget* const placed[] = {Image1, Edit1,   Edit2,   Edit3,   Edit4,      ComboBox1,
                               Edit5,  UpDown1, Button1, Button2, RadioGroup1};
    static_assert(std::size(placed) == form::Places.size());
    for (std::size_t k = 0; k < form::Places.size(); ++k) {
        const form::TPlace& place = form::Places[k];
        placed[k]->setObjectName(QString::fromLatin1(place.Name));
        placed[k]->setGeometry(place.Left, place.Top, place.Width, place.Height);
        if (place.NamedBy != nullptr) {
            placed[k]->setAccessibleName(Child<QLabel>(place.NamedBy)->text());
        }
    }
    // The loops above kept no pointers, so the label members are filled here by object name.
    // Renaming a label in the layout table means changing its name here too.
    Label1 = Child<QLabel>("Label1");
    Label2 = Child<QLabel>("Label2");
    Label3 = Child<QLabel>("Label3");
    Label4 = Child<QLabel>("Label4");
    Label5 = Child<QLabel>("Label5");
    Label6 = Child<QLabel>("Label6");
    Label7 = Child<QLabel>("Label7");
    Label8 = Child<QLabel>("Label8");
    Label9 = Child<QLabel>("Label9");
    Label10 = Child<QLabel>("Label10");
    Label11 = Child<QLabel>("Label11");
    Label12 = Child<QLabel>("Label12");
    Label13 = Child<QLabel>("Label13");
    Label14 = Child<QLabel>("Label14");
    Label15 = Child<QLabel>("Label15");
    Label16 = Child<QLabel>("Label16");
    Label17 = Child<QLabel>("Label17");
    Label18 = Child<QLabel>("Label18");
    Label19 = Child<QLabel>("Label19");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(ToQString(texts::PasteBox));
    N1->setObjectName(QStringLiteral("N1"));
    // Adds an item to the menu and to the window alike. N1 is made without it and so has no keys,
    // and AboutAction passes an empty sequence for the same effect.
    const auto item = [this](const char* name, const QString& text, const QKeySequence& keys) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        addAction(action); // so that its keys work without the menu
        return action;
    };
    CopyResultsAction = item("CopyResultsAction", QStringLiteral("Копировать результаты"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    DetailsAction =
        item("DetailsAction", QStringLiteral("Обоснование марки…"), QKeySequence(Qt::CTRL | Qt::Key_I));
    SavePdfAction =
        item("SavePdfAction", QStringLiteral("Сохранить расчёт в PDF…"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PrintAction = item("PrintAction", QStringLiteral("Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    AboutAction = item("AboutAction", QStringLiteral("О программе"), QKeySequence());
    // There is no calculation yet, so this disables the four commands that need one. Their actions
    // must have been created by now, since the call goes through their pointers.
    SetLastCalculation(std::nullopt);

    // Tab cycles through the entries, the buttons and then the checked board type.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, ComboBox1);
    setTabOrder(ComboBox1, Edit5);
    setTabOrder(Edit5, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, RadioGroup1->Item(0));
    // Both items are in the chain because either may be the checked one; the focus policy that
    // TRadioGroup sets makes Tab pass over the other.
    setTabOrder(RadioGroup1->Item(0), RadioGroup1->Item(1));

    connect(Button1, &QPushButton::clicked, this, &TFTarnel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFTarnel::Button2Click);
    connect(N1, &QAction::triggered, this, &TFTarnel::N1Click);
    connect(CopyResultsAction, &QAction::triggered, this, &TFTarnel::CopyResults);
    connect(DetailsAction, &QAction::triggered, this, &TFTarnel::ShowDetails);
    connect(SavePdfAction, &QAction::triggered, this, &TFTarnel::SaveSheet);
    connect(PrintAction, &QAction::triggered, this, &TFTarnel::PrintSheet);
    connect(AboutAction, &QAction::triggered, this, &TFTarnel::ShowAbout);
    // Calculate from anywhere in the window; Enter alone still does nothing.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                     QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Qt tells the main Return key from the keypad's Enter, hence two sequences with Ctrl.
        // Going through Button1Click keeps errors from the keys inside Guarded.
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &TFTarnel::Button1Click);
    }

    FormCreate();
}

// Starts with a net mass of 3, a stack count of 8 and the third storage term, as index 2 counts
// from zero. The three dimensions are not set here.
void TFTarnel::FormCreate() {
    Edit4->setText(QStringLiteral("3"));
    UpDown1->SetPosition(8);
    ComboBox1->setCurrentIndex(2);
}

void TFTarnel::Button1Click() {
    Guarded([this] { Calculate(); });
}

void TFTarnel::Button2Click() {
    close();
}

void TFTarnel::N1Click() {
    Guarded([this] { PasteBox(); });
}

// Returns the entry's number or throws the message to be shown, so callers need no status check
// but must run under Guarded. The case that is not a number breaks out to the throw at the end,
// which leaves no path without a value.
double TFTarnel::ReadEntry(const QLineEdit* entry) const {
    const tarnel::TParsedNumber number =
        tarnel::ParseLocaleNumber(Utf16View(entry->text()), m_decimalSeparator);
    switch (number.Status) {
    case tarnel::TNumberStatus::Ok:
        return number.Value;
    case tarnel::TNumberStatus::Overflow:
        throw std::runtime_error(std::string(messages::Overflow));
    case tarnel::TNumberStatus::NotANumber:
        break;
    }
    throw std::runtime_error(messages::NotValid(entry->text().toStdString(), messages::FloatingPointValue));
}

// The entries are read in order and the first bad one throws before a result label or the record
// is touched, so the earlier results stay on show together with the record they belong to.
void TFTarnel::Calculate() {
    // Taken first, so that an invalid stack count is put back even when an entry then fails: the
    // box never shows a count other than the one in use.
    const int stackCount = UpDown1->Position();
    tarnel::TBoxInput input;
    input.Length = ReadEntry(Edit1);
    input.Width = ReadEntry(Edit2);
    input.Height = ReadEntry(Edit3);
    input.NetMass = ReadEntry(Edit4);
    input.StorageTerm = static_cast<tarnel::TStorageTerm>(ComboBox1->currentIndex());
    input.StackCount = stackCount;
    input.BoardType = static_cast<tarnel::TBoardType>(RadioGroup1->ItemIndex());

    // The explanation carries the result exactly as CalculateBoard gives it, so the calculation runs once.
    tarnel::TBoardExplanation explanation = tarnel::ExplainBoard(input);
    const tarnel::TBoardResult& result = explanation.Result;
    // A result not produced shows "-", never a value of an earlier calculation.
    const QString notProduced = QStringLiteral("-");
    const tarnel::TProducedNumbers numbers = tarnel::ProducedNumbers(result);
    // In the order of numbers.Values, and there must be a label for each of them. The grade is a
    // text and is shown separately in Label19.
    QLabel* const numberLabels[] = {Label10, Label11, Label14, Label15, Label17};
    // With five values and a Count of 3, k = 0 to 2 show numbers while k = 3 and 4 show the dash.
    for (std::size_t k = 0; k < numbers.Values.size(); ++k) {
        ShowResult(numberLabels[k],
                   k < numbers.Count ? ToQString(tarnel::FormatGeneral(numbers.Values[k], m_decimalSeparator))
                                     : notProduced);
    }
    ShowResult(Label19, tarnel::GradeProduced(result) ? ToQString(result.GradeName) : notProduced);
    const tarnel::TFault fault = result.Fault; // before the explanation moves into the record
    // Without a grade the earlier record is dropped too, so that the commands do not describe
    // results that the labels no longer show. The term and board type are stored as the texts
    // selected now, which keeps the record independent of later choices.
    if (tarnel::GradeProduced(result)) {
        SetLastCalculation(TCalculationRecord{input, std::move(explanation), ComboBox1->currentText(),
                                              RadioGroup1->Item(RadioGroup1->ItemIndex())->text()});
    } else {
        SetLastCalculation(std::nullopt);
    }
    // Thrown last on purpose: the labels and the record are already up to date, so the numbers
    // produced before the fault stay visible behind the error box.
    if (fault != tarnel::TFault::None) {
        throw std::runtime_error(std::string(tarnel::FaultMessage(fault)));
    }
}

void TFTarnel::PasteBox() {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard == nullptr) {
        throw std::runtime_error("Cannot open clipboard: the system clipboard is not available");
    }
    // A clipboard without text is read as an empty string and takes the same path as unsuitable
    // text.
    QString text = clipboard->hasText() ? clipboard->text() : QString();
    // Keeps what precedes the first null character: in "300x200x100" followed by a null and more
    // text, the index is 11 and 11 characters remain. Without a null indexOf gives -1, which must
    // not reach truncate, so the full size is used.
    text.truncate(text.indexOf(QChar(u'\0')) >= 0 ? text.indexOf(QChar(u'\0')) : text.size());
    // All three boxes change, or none.
    const tarnel::TBoxReading box = tarnel::ReadBoxDimensions(Utf16View(text), m_decimalSeparator);
    switch (box.Status) {
    case tarnel::TBoxReadStatus::ThreeNumbers:
        ShowBox(box);
        return;
    case tarnel::TBoxReadStatus::FewerThanThree:
        // Too few numbers brings up the modal hint and is not thrown as an error; the overflow
        // case below goes to Guarded in N1Click.
        THintBox(QApplication::activeWindow()).exec();
        return;
    case tarnel::TBoxReadStatus::Overflow:
        throw std::runtime_error(std::string(messages::Overflow));
    }
}

// The result tells the entry whether the paste has been dealt with: true after all three
// dimensions were replaced, false when the entry is to insert the text itself.
bool TFTarnel::PasteBoxIntoEntry(const QString& text) {
    // The single number is tested first, so that the box reader does not get to split it. An
    // overflowing number counts as one number as well and is pasted, leaving ReadEntry to report
    // it.
    if (tarnel::ParseLocaleNumber(Utf16View(text), m_decimalSeparator).Status !=
        tarnel::TNumberStatus::NotANumber) {
        return false; // one number: pasted as typed
    }
    const tarnel::TBoxReading box = tarnel::ReadBoxDimensions(Utf16View(text), m_decimalSeparator);
    // Unlike PasteBox, this stays silent: too few numbers or an overflow among them is treated as
    // an ordinary paste.
    if (box.Status != tarnel::TBoxReadStatus::ThreeNumbers) {
        return false;
    }
    ShowBox(box);
    return true;
}

// Writes with the separator that ReadEntry parses with, so the texts can be read back by the next
// calculation.
void TFTarnel::ShowBox(const tarnel::TBoxReading& box) {
    Edit1->setText(ToQString(tarnel::FormatGeneral(box.Length, m_decimalSeparator)));
    Edit2->setText(ToQString(tarnel::FormatGeneral(box.Width, m_decimalSeparator)));
    Edit3->setText(ToQString(tarnel::FormatGeneral(box.Height, m_decimalSeparator)));
}

// Changes the record and the four actions together, so that they are enabled exactly while a
// record exists. Assigning m_last elsewhere would break that.
void TFTarnel::SetLastCalculation(std::optional<TCalculationRecord> record) {
    m_last = std::move(record);
    for (QAction* action : {CopyResultsAction, DetailsAction, SavePdfAction, PrintAction}) {
        action->setEnabled(m_last.has_value());
    }
}

void TFTarnel::CopyResults() {
    // The action is disabled without a record, but a direct call could still get here, and an
    // empty optional must not be dereferenced. The other record commands begin with the same test.
    if (!m_last) {
        return;
    }
    const QList<TLabelledValue> items = CalculationItems(*m_last, m_decimalSeparator);
    // Carries both forms at once, so the receiving program can take plain text or a formatted
    // table. The clipboard takes ownership in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setText(ItemsAsText(items));
    data->setHtml(ItemsAsHtml(items));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TFTarnel::ShowDetails() {
    if (!m_last) {
        return;
    }
    // Created on first use, then reused, with the window as parent to delete it. The record is
    // passed on each call, so a reopened dialog gets the latest calculation.
    if (m_details == nullptr) {
        m_details = new TDetailsDialog(this);
    }
    m_details->Show(*m_last, m_decimalSeparator);
}

void TFTarnel::SaveSheet() {
    if (!m_last) {
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить расчёт в PDF"),
        QDir(folder).filePath(SheetFileName(*m_last, m_decimalSeparator)), QStringLiteral("PDF (*.pdf)"));
    // The path is empty when the user cancels. The result of SaveSheetTo can be ignored because it
    // reports a failed write itself.
    if (!path.isEmpty()) {
        SaveSheetTo(path);
    }
}

// Returns false both without a record and after a failed write, but only the second shows an error
// box.
bool TFTarnel::SaveSheetTo(const QString& path) {
    if (!m_last) {
        return false;
    }
    // The date is taken when the sheet is built, here and in PrintSheet, since the record is given
    // none when it is stored.
    const std::unique_ptr<QTextDocument> sheet =
        CalculationSheet(*m_last, m_decimalSeparator, QDate::currentDate());
    const QString failure = SaveSheetAsPdf(*sheet, path);
    if (!failure.isEmpty()) {
        ShowError(QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), failure));
        return false;
    }
    return true;
}

void TFTarnel::PrintSheet() {
    if (!m_last) {
        return;
    }
    // Held here until printing returns, because PrintWithDialog only borrows the document by
    // reference.
    const std::unique_ptr<QTextDocument> sheet =
        CalculationSheet(*m_last, m_decimalSeparator, QDate::currentDate());
    const QString failure = PrintWithDialog(*sheet, this);
    // Cancelling the print dialog also leaves this empty, so it brings up no error.
    if (!failure.isEmpty()) {
        ShowError(failure);
    }
}

void TFTarnel::ShowAbout() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"),
                    QStringLiteral("<b>tarnel %1</b><br>Расчёт гофрокартона по ГОСТ 9142-90 «Ящики из "
                                   "гофрированного картона. Общие технические условия».")
                        .arg(QStringLiteral(TARNEL_VERSION)),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setIconPixmap(windowIcon().pixmap(48, 48));
    // Breaks its lines with newlines as plain text, whereas the main text above is markup and
    // breaks with a tag.
    box.setInformativeText(
        QStringLiteral(
            "По внутренним размерам ящика, массе нетто, сроку хранения, числу ящиков в штабеле и типу "
            "картона программа рассчитывает усилие сопротивления сжатию, массу груза в штабеле, "
            "требуемые сопротивления торцевому сжатию, продавливанию и разрыву по линии рилевки и "
            "марку гофрокартона.\n\n%1\n\nЛицензия: LicenseRef-proprietary; метаданные — CC0-1.0.")
            .arg(GradeRuleSentence()));
    box.exec();
}

void TFTarnel::ShowHeaderPicture() {
    // Drawn at the size shown, and at twice it for screens scaled by 2 or more, so that the stretch
    // to the picture's box changes nothing unless the scale is unusual.
    const qreal scale = Image1->devicePixelRatioF();
    // A scale of 1.5 uses the single picture and 2.5 the double one; the screen then does the
    // remaining stretch.
    const bool twice = scale >= 2;
    QImage picture(twice ? QStringLiteral(":/images/header@2x.jpg") : QStringLiteral(":/images/header.jpg"));
    // The label's size comes from the layout table. A box 100 units wide needs 200 pixels when
    // `twice` holds, and the image is resampled only if the file differs from that.
    const QSize pixels = Image1->size() * (twice ? 2 : 1);
    if (picture.size() != pixels) {
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Tells Qt that the doubled pixels are density, not size: 200 pixels at ratio 2 again fill 100
    // units. Without it the picture would be twice as large as its box.
    picture.setDevicePixelRatio(twice ? 2 : 1);
    Image1->setPixmap(QPixmap::fromImage(picture));
}

void TFTarnel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Entries, result labels and sheets use this cached copy, so a change of locale takes
        // effect for them from here.
        m_decimalSeparator = m_readDecimalSeparator();
    }
    QWidget::changeEvent(event);
}

void TFTarnel::contextMenuEvent(QContextMenuEvent* event) {
    // popup returns at once, and the chosen action arrives through its triggered signal. Line
    // edits open their own menu by default, so this one serves the rest of the window.
    PopupMenu1->popup(event->globalPos());
}

void TFTarnel::showEvent(QShowEvent* event) {
    // Only the first show places the window; after hiding and showing again it stays where the
    // user moved it.
    if (!m_placed) {
        m_placed = true;
        // Decoding the header picture can wait until the window is on screen.
        QTimer::singleShot(0, Image1, [this] { ShowHeaderPicture(); });
        CentreOnScreen(*this, screen());
    }
    QWidget::showEvent(event);
}

} // namespace tarnel::window
