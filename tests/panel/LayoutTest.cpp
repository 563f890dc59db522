// The layout arithmetic and the window's proportional layout, font scaling and
// magnification, the first placement, the dialog sizing rule and the light colours.

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "PanelFixture.h"
#include "PanelLayout.h"

namespace {

const QSize Design(591, 480);

TEST(Layout, ScalesBoundsFromTheDesign) {
    const struct {
        QRect design;
        QSize client;
        QRect expected;
    } cases[] = {
        {{10, 20, 44, 40}, Design, {10, 20, 44, 40}},
        {{10, 20, 44, 40}, {1182, 480}, {20, 20, 88, 40}},  // twice as wide: x and width double
        {{10, 20, 44, 40}, {591, 960}, {10, 40, 44, 80}},
        {{7, 7, 7, 7}, {295, 240}, {3, 3, 3, 3}},  // truncated towards zero
        {{585, 476, 5, 4}, {40000, 30000}, {39593, 29750, 338, 250}},
    };
    for (const auto& c : cases) EXPECT_EQ(layout::ScaleBounds(c.design, c.client, Design), c.expected);
    EXPECT_EQ(layout::ScaleBounds({1, 2, 3, 4}, {100, 100}, {0, 0}), QRect(1, 2, 3, 4))
        << "no design size yet";
}

TEST(Layout, FontHeights) {
    const struct {
        int design;
        QSize client;
        int magnification;
        int expected;
    } cases[] = {
        {12, Design, 100, 12},
        {-10, Design, 100, 10},      // a character height becomes a positive cell
                                     // height
        {12, {1182, 480}, 100, 12},  // the smaller ratio counts
        {12, {1182, 960}, 100, 24},
        {12, Design, 150, 18},
        {38, {886, 720}, 150, 85},
        {8, {60, 48}, 100, 1},  // a tiny window still gets a font of height 1
        {8, {465, 0}, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout::ScaledFontHeight(c.design, c.client, Design, c.magnification), c.expected)
            << c.design << " at " << c.client.width() << "x" << c.client.height() << " " << c.magnification
            << "%";
}

TEST(Layout, FirstPlacementKeepsTheWindowOnTheScreen) {
    const QSize screen(1920, 1080);
    const struct {
        int w, h, left, top;
        layout::Placement expected;
    } cases[] = {
        {591, 480, 0, 0, {0, 0, 591, 480}},
        {2000, 480, 300, 10, {0, 10, 1920, 480}},      // wider than the screen: the screen width, left 0
        {800, 600, 1500, 100, {1120, 100, 800, 600}},  // would reach past the right edge
        {800, 1200, 10, 50, {10, 0, 800, 1080}},
        {0, -3, 10, 10, {10, 10, 591, 480}},    // a saved size below 1: the design size
        {591, 480, -40, -2, {0, 0, 591, 480}},  // a negative position: 0
    };
    for (const auto& c : cases) {
        const layout::Placement p = layout::FirstPlacement(c.w, c.h, c.left, c.top, screen, Design);
        EXPECT_EQ(std::tie(p.left, p.top, p.width, p.height),
                  std::tie(c.expected.left, c.expected.top, c.expected.width, c.expected.height))
            << c.w << "x" << c.h << "+" << c.left << "+" << c.top;
    }
}

// The first show asks the window system for the frame's top-left corner at the saved
// point and for a window of the saved client size with the menu bar above it; a save
// reads back the frame's corner and the client size (the window manager puts the frame
// where it was asked to, and the client area is the window below the menu bar). The
// window-manager test sees one placement well inside a real screen; these are the ones
// it cannot set up: a saved place off the screen, a size larger than the screen or none,
// a window narrower than its minimum with the menu bar on two rows, and a window moved
// or resized by hand past the screen's edges. Started again from what was saved, the
// window is asked for where it stood.
TEST(Layout, FirstShowAsksForTheSavedPlaceWithinTheScreen) {
    const QSize screen(1920, 1080);
    const auto same = [](const layout::Placement& a, const layout::Placement& b) {
        return std::tie(a.left, a.top, a.width, a.height) == std::tie(b.left, b.top, b.width, b.height);
    };
    const auto text = [](const layout::Placement& p) {
        return std::to_string(p.width) + "x" + std::to_string(p.height) + "+" + std::to_string(p.left) + "+" +
               std::to_string(p.top);
    };
    const auto startAgain = [&](const layout::Placement& saved, int menuBarHeight) {
        return layout::FirstWindowRequest(
            layout::FirstPlacement(saved.width, saved.height, saved.left, saved.top, screen, Design),
            menuBarHeight, TTRP::MinimumWidth);
    };

    const struct {
        const char* what;
        layout::Placement saved;  // left, top, width, height
        int menuBarHeight;
        QPoint framePosition;  // asked for
        QSize size;            // asked for: the menu bar and the client area
        layout::Placement savedAgain;
    } shows[] = {
        {"on the screen", {60, 50, 600, 450}, 19, {60, 50}, {600, 469}, {60, 50, 600, 450}},
        {"past the bottom right", {1800, 900, 600, 450}, 19, {1320, 630}, {600, 469}, {1320, 630, 600, 450}},
        {"above and left of the screen", {-40, -2, 591, 480}, 19, {0, 0}, {591, 499}, {0, 0, 591, 480}},
        {"larger than the screen", {100, 100, 2500, 1200}, 19, {0, 0}, {1920, 1099}, {0, 0, 1920, 1080}},
        {"no size saved", {10, 10, 0, -3}, 19, {10, 10}, {591, 499}, {10, 10, 591, 480}},
        {"too narrow: two menu rows", {10, 10, 300, 200}, 38, {10, 10}, {465, 238}, {10, 10, 465, 200}},
    };
    for (const auto& c : shows) {
        const layout::WindowRequest request = startAgain(c.saved, c.menuBarHeight);
        EXPECT_EQ(request.framePosition, c.framePosition) << c.what;
        EXPECT_EQ(request.size, c.size) << c.what;
        const QSize client(request.size.width(), request.size.height() - c.menuBarHeight);
        const layout::Placement again = layout::SavedPlacement(request.framePosition, client, screen);
        EXPECT_TRUE(same(again, c.savedAgain)) << c.what << ": saved " << text(again);
        const layout::WindowRequest next = startAgain(again, c.menuBarHeight);
        EXPECT_EQ(next.framePosition, request.framePosition) << c.what << ", started again";
        EXPECT_EQ(next.size, request.size) << c.what << ", started again";
    }

    // A window moved or resized by hand: what the save records, and what the next
    // start asks for.
    const struct {
        const char* what;
        QPoint frameTopLeft;
        QSize client;
        layout::Placement saved;
        QPoint framePosition;  // asked for by the next start (menu bar 19)
        QSize size;
    } moves[] = {
        {"off top left", {-30, -8}, {600, 450}, {0, 0, 600, 450}, {0, 0}, {600, 469}},
        {"off bottom right", {1900, 1000}, {600, 450}, {1900, 1000, 600, 450}, {1320, 630}, {600, 469}},
        {"resized past the screen", {5, 5}, {2000, 1100}, {5, 5, 1920, 1080}, {0, 0}, {1920, 1099}},
    };
    for (const auto& c : moves) {
        const layout::Placement saved = layout::SavedPlacement(c.frameTopLeft, c.client, screen);
        EXPECT_TRUE(same(saved, c.saved)) << c.what << ": saved " << text(saved);
        const layout::WindowRequest next = startAgain(saved, 19);
        EXPECT_EQ(next.framePosition, c.framePosition) << c.what;
        EXPECT_EQ(next.size, c.size) << c.what;
    }
}

TEST(Layout, DialogsScaleByTheMagnificationAndCentre) {
    const layout::DialogPlacement port = layout::ScaleDialog({276, 68}, -19, 150, {1920, 1080});
    EXPECT_EQ(std::tie(port.width, port.height, port.fontHeight, port.left, port.top),
              std::make_tuple(414, 102, -28, 753, 489));
    const layout::DialogPlacement manual = layout::ScaleDialog({680, 360}, 14, 200, {1920, 1080});
    EXPECT_EQ(std::tie(manual.width, manual.height, manual.fontHeight), std::make_tuple(1360, 720, 28));
    EXPECT_EQ(layout::ScaleDialog({276, 68}, -1, 50, {800, 600}).fontHeight, -1)
        << "never a font of height 0";
    EXPECT_EQ(layout::EnterNarrowWidth(100, 32), 65);
}

TEST(Layout, LightColours) {
    EXPECT_EQ(layout::LedColoursFor(QStringLiteral("red")).lit, QColor(255, 0, 0));
    EXPECT_EQ(layout::LedColoursFor(QStringLiteral("red")).dim, QColor(128, 0, 0));
    EXPECT_EQ(layout::LedColoursFor(QStringLiteral("green")).lit, QColor(0, 255, 0));
    EXPECT_EQ(layout::LedColoursFor(QStringLiteral("yellow")).dim, QColor(128, 128, 0));
    EXPECT_EQ(layout::LedColoursFor(QStringLiteral("blue")).name, QStringLiteral("yellow"));
    EXPECT_EQ(layout::FromBgr(0x7E7EFF), QColor(255, 126, 126));
}

// ---- The window

class WindowLayout : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        w->show();
        QCoreApplication::processEvents();
    }
    void resizeClient(int width, int height) { ResizeClient(*w, width, height); }
    static int fontOf(const QWidget* wdg) { return wdg->font().pixelSize(); }
    int keyFont() const { return fontOf(w->BUSB->LCaption()); }
    int digitFont() const { return fontOf(w->RXDigits[0]); }
};

TEST_F(WindowLayout, FollowsTheWindowSize) {
    EXPECT_EQ(w->ClientSize(), Design);
    const QRect usb = w->BUSB->geometry();
    const QRect enter = w->BENTER->geometry();
    const int font = keyFont();
    const int digits = digitFont();
    const int logFont = fontOf(w->MSG);

    resizeClient(1182, 480);
    EXPECT_EQ(w->BUSB->geometry(), QRect(usb.x() * 2, usb.y(), usb.width() * 2, usb.height()));
    EXPECT_EQ(w->BUSB->LCaption()->geometry().width(), w->BUSB->width() - 2 * w->BUSB->BevelWidth())
        << "the caption fills the key";
    EXPECT_EQ(w->EnterWideWidth, enter.width() * 2);
    EXPECT_EQ(keyFont(), font) << "the height ratio is the smaller one";
    EXPECT_EQ(digitFont(), digits);

    resizeClient(1182, 960);
    EXPECT_EQ(keyFont(), font * 2);
    EXPECT_EQ(fontOf(w->MSG), logFont * 2);
    EXPECT_EQ(w->RXDigits[3]->geometry(),
              layout::ScaleBounds(QRect(4 + 23 * 3, 4, 23, 48), {1182, 960}, Design))
        << "places inside the display box scale relative to the box";

    // Back to the design size: the bounds are the design bounds again, no rounding drift.
    resizeClient(591, 480);
    EXPECT_EQ(w->BUSB->geometry(), usb);
    EXPECT_EQ(keyFont(), font);
}

TEST_F(WindowLayout, MagnificationItemsScaleTheTexts) {
    const int font = keyFont();
    const int digits = digitFont();
    w->MenuItem(QStringLiteral("MMAGAF"))->trigger();  // untick: the digits keep the window's scaling
    ASSERT_FALSE(w->Config().MMAGAF);
    w->MenuItem(QStringLiteral("MMAG150"))->trigger();
    EXPECT_EQ(w->Config().FontMagnification, 150);
    EXPECT_EQ(keyFont(), font * 150 / 100);
    EXPECT_EQ(digitFont(), digits) << "digits keep their window-proportional size";
    EXPECT_EQ(saves, 2);

    // The next resize magnifies the digits as well.
    resizeClient(600, 480);
    EXPECT_EQ(digitFont(), layout::ScaledFontHeight(digits, {600, 480}, Design, 150));

    // With Magnify all fonts ticked the digits follow at once.
    w->MenuItem(QStringLiteral("MMAG100"))->trigger();
    EXPECT_EQ(digitFont(), layout::ScaledFontHeight(digits, {600, 480}, Design, 100));
    w->MenuItem(QStringLiteral("MMAGAF"))->trigger();
    w->MenuItem(QStringLiteral("MMAG200"))->trigger();
    EXPECT_EQ(digitFont(), layout::ScaledFontHeight(digits, {600, 480}, Design, 200));
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MMAG200"))->isChecked());
    EXPECT_FALSE(w->MenuItem(QStringLiteral("MMAG100"))->isChecked()) << "one radio group";
}

TEST_F(WindowLayout, ResizeKeepsTheBFOEntryNarrowAndRedisplaysOnlyFrequencies) {
    PowerOnWithoutPort();
    w->trx().KeyState = ksBFO;
    w->PutRXString(QStringLiteral("_"));
    resizeClient(700, 500);
    EXPECT_EQ(w->BENTER->width(), w->EnterNarrowWidth);
    EXPECT_EQ(w->EnterNarrowWidth, layout::EnterNarrowWidth(w->EnterWideWidth, w->BMINUS->width()));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("_")) << "no redisplay during the BFO entry";

    w->trx().KeyState = ksNormal;
    resizeClient(650, 500);
    EXPECT_EQ(w->BENTER->width(), w->EnterWideWidth);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));

    w->trx().CurState.RXFreq = -3;
    w->PutRXString(QStringLiteral("x"));
    resizeClient(640, 500);
    EXPECT_EQ(w->GetRXString(), QStringLiteral("x")) << "a channel is not redisplayed";
}

TEST_F(WindowLayout, AResizeRunsNoPendingEvents) {
    PowerOnWithoutPort();
    resizeClient(Design.width(), Design.height());
    const QRect usb = w->BUSB->geometry();
    w->PutRXString(QStringLiteral("x"));
    w->PutTXString(QStringLiteral("y"));
    bool timerRan = false;
    QTimer::singleShot(0, w.get(), [&timerRan] { timerRan = true; });
    bool postedRan = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&postedRan] { postedRan = true; }, Qt::QueuedConnection);

    // A resize of the client area delivers its resize event at once, and the layout
    // runs inside it, redisplaying the frequencies.
    w->centralWidget()->resize(700, 500);
    ASSERT_EQ(w->ClientSize(), QSize(700, 500));
    EXPECT_EQ(w->BUSB->geometry(), layout::ScaleBounds(usb, {700, 500}, Design));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0")) << "the layout ran and redisplayed";
    EXPECT_EQ(w->GetTXString(), QStringLiteral("14200.0"));
    EXPECT_FALSE(timerRan) << "a timer ran inside the resize";
    EXPECT_FALSE(postedRan) << "a posted event ran inside the resize";

    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(postedRan);
}

// The first show of the window itself: the saved geometry limited to the screen, at
// least the minimum width, and the client area of the saved height below the menu bar.
using WindowPlacement = PanelTest;

TEST_F(WindowPlacement, SavedGeometryIsLimitedToTheScreen) {
    const struct {
        int width, height, left, top;
        int expectedWidth;  // 0: the screen's width
        int expectedHeight, expectedLeft, expectedTop;
    } cases[] = {
        {5000, 0, -20, 90, 0, 480, 0, 90},
        {300, 200, 10, 20, TTRP::MinimumWidth, 200, 10, 20},  // narrower than the minimum
    };
    for (const auto& c : cases) {
        TConfig settings = DefaultSettings();
        settings.WindowWidthCfg = c.width;
        settings.WindowHeightCfg = c.height;
        settings.WindowLeftCfg = c.left;
        settings.WindowTopCfg = c.top;
        Make(settings);
        w->show();
        QCoreApplication::processEvents();
        const QSize screen = w->screen()->geometry().size();
        const std::string saved = std::to_string(c.width) + "x" + std::to_string(c.height) + "+" +
                                  std::to_string(c.left) + "+" + std::to_string(c.top);
        EXPECT_EQ(w->ClientSize(),
                  QSize(c.expectedWidth ? c.expectedWidth : screen.width(), c.expectedHeight))
            << saved;
        EXPECT_EQ(w->height(), w->ClientSize().height() + w->menuBar()->height()) << saved;
        EXPECT_EQ(w->pos(), QPoint(c.expectedLeft, c.expectedTop)) << saved;
    }
}

// ---- Light colours

TEST_F(PanelTest, ColourItemsRecolourDigitsMetersArrowsAndPictures) {
    const qint64 oldOff = w->Pictures.LedOffPic.cacheKey();
    w->trx().CurState.VolumeAtt = 0;
    w->MenuItem(QStringLiteral("MRed"))->trigger();
    EXPECT_EQ(w->Config().LEDColor, QStringLiteral("red"));
    EXPECT_EQ(w->LedLitColor, QColor(255, 0, 0));
    EXPECT_EQ(w->LedDimColor, QColor(128, 0, 0));
    EXPECT_EQ(w->RXDigits[0]->FontColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->TXDigits[5]->FontColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->SMShapes[20]->BrushColor(), QColor(255, 0, 0));
    EXPECT_EQ(w->PMShapes[1]->PenColor(), QColor(255, 0, 0));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(w->MenuItem(QStringLiteral("MRed"))->isChecked());
    EXPECT_FALSE(w->MenuItem(QStringLiteral("MYellow"))->isChecked());

    // The pictures are the red ones now: the VOLUME up arrow (attenuation 0) is lit at
    // once; the key lights keep their old pictures while the radio is off.
    const QImage redArrow =
        LightPictures::LoadPicture(folders.ImgDir + QStringLiteral("arrow-up-on-red.bmp")).toImage();
    EXPECT_EQ(w->BVOLUP->Image()->Picture().toImage(), redArrow);
    EXPECT_NE(w->Pictures.LedOffPic.cacheKey(), oldOff);
    EXPECT_EQ(w->BUSB->Image()->Picture().cacheKey(), oldOff);

    w->trx().CurState.VolumeAtt = 99;
    w->MenuItem(QStringLiteral("MYellow"))->trigger();
    EXPECT_EQ(
        w->BVOLDN->Image()->Picture().toImage(),
        LightPictures::LoadPicture(folders.ImgDir + QStringLiteral("arrow-down-on-yellow.bmp")).toImage());
    EXPECT_EQ(w->BVOLUP->Image()->Picture().cacheKey(), w->Pictures.ArrowUpOffPic.cacheKey());
}

TEST(LightPictureFiles, TheCornerColourIsTransparent) {
    const QImage on =
        LightPictures::LoadPicture(BuildDataDir() + QStringLiteral("/Img/on-green.bmp")).toImage();
    ASSERT_FALSE(on.isNull());
    EXPECT_EQ(qAlpha(on.pixel(0, on.height() - 1)), 0);
    EXPECT_EQ(qAlpha(on.pixel(on.width() - 1, 0)), 0);
    int litPixels = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (qAlpha(on.pixel(x, y)) == 255 && qGreen(on.pixel(x, y)) > 200 && qRed(on.pixel(x, y)) < 120)
                ++litPixels;
    EXPECT_GT(litPixels, 100) << "the lit light of the green pictures is green";
}

}  // namespace

namespace {

// Where a key's light shows on the key: the opaque part of its picture, as the picture
// is drawn (scaled to fit with its proportions kept, centred), in key coordinates.
QRectF lightOnKey(const TJButton& key) {
    const TKeyPicture& image = *key.Image();
    const QImage picture = image.Picture().toImage();
    QRect opaque;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0) opaque |= QRect(x, y, 1, 1);
    if (opaque.isEmpty()) return {};
    const QSize shown = picture.size().scaled(image.size(), Qt::KeepAspectRatio);
    const double scale = double(shown.width()) / picture.width();
    const QPointF origin = QPointF(image.geometry().topLeft()) +
                           QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2);
    return QRectF(origin + QPointF(opaque.topLeft()) * scale, QSizeF(opaque.size()) * scale);
}

// Where a key's caption shows on the key: its text's rectangle, centred as the caption
// draws it.
QRectF captionOnKey(const TJButton& key) {
    const TJLabel& caption = *key.LCaption();
    const QRect text = QFontMetrics(caption.font()).boundingRect(caption.rect(), Qt::AlignCenter, caption.text());
    return QRectF(text.translated(caption.geometry().topLeft()));
}

}  // namespace

// At the default size and 100 %, no key's caption lies on its light.
TEST_F(PanelTest, EveryCaptionClearsItsKeysLight) {
    w->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->ClientSize(), QSize(TTRP::DesignClientW, TTRP::DesignClientH));
    ASSERT_EQ(w->Config().FontMagnification, 100);
    int checked = 0;
    for (const TJButton* key : w->Keys) {
        if (!key->Image()->isVisibleTo(key) || key->Caption().isEmpty()) continue;
        const QRectF light = lightOnKey(*key);
        ASSERT_FALSE(light.isEmpty()) << key->objectName().toStdString() << " shows a light";
        const QRectF caption = captionOnKey(*key);
        EXPECT_FALSE(caption.intersects(light))
            << key->objectName().toStdString() << " \"" << key->Caption().toStdString() << "\": caption at y "
            << caption.top() << ".." << caption.bottom() << ", light at y " << light.top() << ".." << light.bottom();
        ++checked;
    }
    EXPECT_EQ(checked, 24) << "the keys with a light and a caption";
}
