// The skin's labels keep their drawn text as a picture; what they show must still follow every change and
// look exactly as a label drawing itself afresh.

#include "base/CachedLabel.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QLabel>
#include <QtTest>

namespace {

// Both labels on one black panel, so that their transparent parts show the same ground.
struct Pair {
    QWidget panel;
    QLabel *plain;
    CachedLabel *cached;

    Pair()
    {
        QPalette black = panel.palette();
        black.setColor(QPalette::Window, Qt::black);
        panel.setPalette(black);
        panel.setAutoFillBackground(true);
        panel.resize(200, 60);
        plain = new QLabel(QStringLiteral("15"), &panel);
        cached = new CachedLabel(QStringLiteral("15"), &panel);
        for (QLabel *label : {static_cast<QLabel *>(plain), static_cast<QLabel *>(cached)}) {
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setMinimumWidth(40);
            QPalette red = label->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(red);
        }
        plain->move(0, 0);
        cached->move(0, 30);
        panel.show();
    }

    void apply(const std::function<void(QLabel *)> &change)
    {
        change(plain);
        change(cached);
    }

    // The pictures of the two labels, each over the panel's ground.
    QImage picture(QLabel *label) { return panel.grab(label->geometry()).toImage(); }
};

} // namespace

class CachedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsALabelAfterEachChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("as made") << 0;
        QTest::newRow("new text") << 1;
        QTest::newRow("longer text, resized") << 2;
        QTest::newRow("new colour") << 3;
        QTest::newRow("new font") << 4;
        QTest::newRow("right aligned") << 5;
        QTest::newRow("disabled") << 6;
        QTest::newRow("back to an earlier text") << 7;
    }

    void drawsAsALabelAfterEachChange()
    {
        QFETCH(int, change);
        Pair pair;
        // Drawn once before the change, so that a kept picture would be stale.
        const QImage before = pair.picture(pair.cached);
        QCOMPARE(before, pair.picture(pair.plain));

        pair.apply([change](QLabel *label) {
            switch (change) {
            case 1:
                label->setText(QStringLiteral("87"));
                break;
            case 2:
                label->setText(QStringLiteral("Output 100"));
                label->adjustSize();
                break;
            case 3: {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, Qt::green);
                label->setPalette(palette);
                break;
            }
            case 4: {
                QFont font = label->font();
                font.setBold(!font.bold());
                font.setPointSizeF(font.pointSizeF() + 3);
                label->setFont(font);
                label->adjustSize();
                break;
            }
            case 5:
                label->resize(80, label->height());
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case 6: {
                QPalette palette = label->palette();
                palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
                label->setPalette(palette);
                label->setEnabled(false);
                break;
            }
            case 7:
                label->setText(QStringLiteral("87"));
                break;
            }
        });
        const QImage after = pair.picture(pair.cached);
        QCOMPARE(after, pair.picture(pair.plain));
        if (change == 7) {
            // Shown in between, then the first text again: its kept picture, still the right one.
            QVERIFY(after != before);
            pair.apply([](QLabel *label) { label->setText(QStringLiteral("15")); });
            QCOMPARE(pair.picture(pair.cached), before);
            QCOMPARE(pair.picture(pair.cached), pair.picture(pair.plain));
            return;
        }
        if (change != 0) {
            QVERIFY(after != before);
        }
    }

    // Over a still ground the label is opaque and its pictures carry the ground: it looks as a label that lets its
    // window show through, after each new text, and after it moved to another part of the ground.
    void overAStillGroundDrawsAsALabelOverIt()
    {
        // A ground that differs from column to column, the same in every row.
        class Ground : public QWidget
        {
        protected:
            void paintEvent(QPaintEvent *) override
            {
                QPainter painter(this);
                QLinearGradient gradient(0, 0, width(), 0);
                gradient.setColorAt(0, QColor(40, 0, 90));
                gradient.setColorAt(1, QColor(200, 180, 20));
                painter.fillRect(rect(), gradient);
            }
        };
        Ground window;
        window.resize(200, 60);
        auto *plain = new QLabel(QStringLiteral("15"), &window);
        auto *cached = new CachedLabel(QStringLiteral("15"), &window);
        plain->setAttribute(Qt::WA_TranslucentBackground);
        cached->setOverStillGround(true);
        QVERIFY(cached->testAttribute(Qt::WA_OpaquePaintEvent));
        for (QLabel *label : {static_cast<QLabel *>(plain), static_cast<QLabel *>(cached)}) {
            label->setMinimumWidth(40);
            label->adjustSize();
        }
        plain->move(20, 0);
        cached->move(20, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto same = [&] {
            return window.grab(cached->geometry()).toImage() == window.grab(plain->geometry()).toImage();
        };
        QVERIFY(same());
        for (const QString &text : {QStringLiteral("87"), QStringLiteral("100"), QStringLiteral("15")}) {
            plain->setText(text);
            cached->setText(text);
            QVERIFY2(same(), qPrintable(text));
        }
        plain->move(120, 0);
        cached->move(120, 30);
        QVERIFY(same());
    }
};

QTEST_MAIN(CachedLabelTest)
#include "tst_cachedlabel.moc"
